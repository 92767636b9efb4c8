#pragma once

#include "engine/reflect/EnumInfo.h"
#include "engine/reflect/TypeInfo.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

namespace engine {

template <typename T> class TypeBuilder;

// The one registry of component classes, data records and enums that content files name.
// Each module registers its types once, in one function (RegisterPhysics2DTypes() ...):
//
//   TypeRegistry::Register<EnemyView>("EnemyView")
//       .Field("speed", &EnemyView::speed)
//       .Property("mass", &Rigidbody2D::mass, &Rigidbody2D::SetMass);
//   TypeRegistry::RegisterEnum<RigidbodyType2D>("RigidbodyType2D", {{"Dynamic", RigidbodyType2D::Dynamic}});
//
// Registering a type again returns the same record; a field registered again under the
// same name replaces the old description. Registration happens at start-up, on one thread.
class TypeRegistry
{
public:
    template <typename T> static TypeBuilder<T> Register(std::string name);

    template <typename E>
    requires std::is_enum_v<E>
    static const EnumInfo& RegisterEnum(std::string name, std::initializer_list<std::pair<const char*, E>> values)
    {
        std::vector<std::pair<std::string, int64_t>> list;
        for (const auto& [valueName, value] : values)
            list.emplace_back(valueName, static_cast<int64_t>(value));
        return AddEnum(std::move(name), typeid(E), std::move(list));
    }

    static const TypeInfo* Find(std::type_index type);
    static const TypeInfo* Find(std::string_view name);
    static const EnumInfo* FindEnum(std::type_index type);
    static const EnumInfo* FindEnum(std::string_view name);
    // Every registered type, in registration order.
    static std::vector<const TypeInfo*> All();

    // The registered name of T, or `fallback` when T is not registered.
    template <typename T> static std::string NameOf(std::string_view fallback)
    {
        const TypeInfo* info = Find(typeid(T));
        return info ? info->name : std::string(fallback);
    }

    // Implementation hooks for TypeBuilder.
    static TypeInfo& Add(std::string name, std::type_index type);
    static void Touch(); // a field or base changed: flattened field lists are rebuilt
    static unsigned Generation();

private:
    static const EnumInfo& AddEnum(std::string name, std::type_index type,
                                   std::vector<std::pair<std::string, int64_t>> values);
};

} // namespace engine

#include "engine/reflect/TypeBuilder.h"

namespace engine {

template <typename T> TypeBuilder<T> TypeRegistry::Register(std::string name)
{
    return TypeBuilder<T>(Add(std::move(name), typeid(T)));
}

} // namespace engine
