#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Component.h"
#include "engine/reflect/FieldTraits.h"
#include "engine/reflect/TypeRegistry.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

namespace engine {

// Describes the fields of T; returned by TypeRegistry::Register<T>. Chain the calls:
//
//   .Field("speed", &EnemyView::speed)                          authored data member
//   .Property("mass", &Rigidbody2D::mass, &Rigidbody2D::SetMass) getter + setter
//   .Base<Collider2D>()                                          the fields of a registered base
//
// Behaviours get the built-in "enabled" property. Defaults are read from a default-constructed
// T. A plain data record (not a component) that declares `using ReflectRoot = SomeBase;` can
// be created by name and handed out as SomeBase (configuration assets do this).
template <typename T> class TypeBuilder
{
public:
    explicit TypeBuilder(TypeInfo& info) : mInfo(info)
    {
        if constexpr (std::is_base_of_v<Component, T> && !std::is_abstract_v<T> && std::is_default_constructible_v<T>)
            mInfo.create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
        if constexpr (requires { typename T::ReflectRoot; }) {
            static_assert(std::is_base_of_v<typename T::ReflectRoot, T>);
            if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
                mInfo.createRecord = [] { return std::shared_ptr<void>(std::make_shared<T>()); };
            mInfo.recordRoot = typeid(typename T::ReflectRoot);
            mInfo.toRecordRoot = [](void* p) -> void* {
                return static_cast<typename T::ReflectRoot*>(static_cast<T*>(p));
            };
        }
        if constexpr (std::is_base_of_v<Behaviour, T>)
            Property("enabled", &Behaviour::enabled, &Behaviour::SetEnabled);
    }

    // A data member `V T::*` (members of base classes work too).
    template <typename M, typename V> TypeBuilder& Field(std::string name, V M::*member)
    {
        static_assert(std::is_base_of_v<M, T>, "the member belongs to another class");
        using Traits = FieldTraits<V>;
        FieldInfo field;
        field.name = std::move(name);
        field.typeName = [] { return Traits::TypeName(); };
        field.defaultValue = [member]() -> nlohmann::json {
            if constexpr (std::is_abstract_v<T> || !std::is_default_constructible_v<T>) {
                return nullptr;
            } else {
                auto probe = std::make_unique<T>();
                NullWriteContext ctx;
                return Traits::ToJson(probe.get()->*member, ctx);
            }
        };
        field.copy = [member](const void* src, void* dst, const CloneContext& ctx) {
            Traits::Copy(Self(src)->*member, Self(dst)->*member, ctx);
        };
        field.read = [member](void* self, const nlohmann::json& j, FieldReadContext& ctx, std::string& error) {
            return Traits::FromJson(j, Self(self)->*member, ctx, error);
        };
        field.write = [member](const void* self, FieldWriteContext& ctx) {
            return Traits::ToJson(Self(self)->*member, ctx);
        };
        return Add(std::move(field));
    }

    // A value read through `getter` (a const member function or data member) and written
    // through `setter` (a member function taking the value).
    template <typename G, typename S> TypeBuilder& Property(std::string name, G getter, S setter)
    {
        using V = std::decay_t<std::invoke_result_t<G, const T&>>;
        static_assert(std::is_invocable_v<S, T&, V>, "the setter does not take the getter's type");
        using Traits = FieldTraits<V>;
        FieldInfo field;
        field.name = std::move(name);
        field.typeName = [] { return Traits::TypeName(); };
        field.defaultValue = [getter]() -> nlohmann::json {
            if constexpr (std::is_abstract_v<T> || !std::is_default_constructible_v<T>) {
                return nullptr;
            } else {
                auto probe = std::make_unique<T>();
                NullWriteContext ctx;
                return Traits::ToJson(std::invoke(getter, std::as_const(*probe)), ctx);
            }
        };
        field.copy = [getter, setter](const void* src, void* dst, const CloneContext& ctx) {
            V value{};
            Traits::Copy(std::invoke(getter, *Self(src)), value, ctx);
            std::invoke(setter, *Self(dst), std::move(value));
        };
        field.read = [getter, setter](void* self, const nlohmann::json& j, FieldReadContext& ctx, std::string& error) {
            V value = std::invoke(getter, std::as_const(*Self(self)));
            if (!Traits::FromJson(j, value, ctx, error))
                return false;
            std::invoke(setter, *Self(self), std::move(value));
            return true;
        };
        field.write = [getter](const void* self, FieldWriteContext& ctx) {
            return Traits::ToJson(std::invoke(getter, *Self(self)), ctx);
        };
        return Add(std::move(field));
    }

    // Inherit the fields registered for base class B (now or later).
    template <typename B> TypeBuilder& Base()
    {
        static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, T>);
        for (const auto& link : mInfo.bases)
            if (link.type == std::type_index(typeid(B)))
                return *this;
        mInfo.bases.push_back({typeid(B), [](void* p) -> void* { return static_cast<B*>(static_cast<T*>(p)); }});
        TypeRegistry::Touch();
        return *this;
    }

    const TypeInfo& info() const { return mInfo; }

private:
    static T* Self(void* p) { return static_cast<T*>(p); }
    static const T* Self(const void* p) { return static_cast<const T*>(p); }

    TypeBuilder& Add(FieldInfo field)
    {
        auto& list = mInfo.fields;
        auto it = std::find_if(list.begin(), list.end(), [&](const FieldInfo& f) { return f.name == field.name; });
        if (it != list.end())
            *it = std::move(field);
        else
            list.push_back(std::move(field));
        TypeRegistry::Touch();
        return *this;
    }

    TypeInfo& mInfo;
};

} // namespace engine
