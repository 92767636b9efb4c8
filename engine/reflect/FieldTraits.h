#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/reflect/FieldContext.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace engine {

// How one field type reads from JSON, writes to JSON and copies into a clone. Every type a
// registered field may have specialises this; an unsupported type fails to compile at the
// Field() call. A specialisation provides:
//
//   static std::string TypeName();
//   static bool FromJson(const nlohmann::json&, V& out, FieldReadContext&, std::string& error);
//   static nlohmann::json ToJson(const V&, FieldWriteContext&);
//   static void Copy(const V& src, V& dst, const CloneContext&);
//
// FromJson leaves `out` untouched on failure and says what it expected and what it got.
template <typename V, typename Enable = void> struct FieldTraits;

// `got "fast"`, `got an object`: the offending value, short enough for one log line.
std::string DescribeJson(const nlohmann::json& j);
// "expected a number, got \"fast\"".
std::string ExpectedGot(std::string_view expected, const nlohmann::json& j);

// Plain values copy by assignment.
template <typename V> struct PlainCopy
{
    static void Copy(const V& src, V& dst, const CloneContext&) { dst = src; }
};

template <> struct FieldTraits<bool> : PlainCopy<bool>
{
    static std::string TypeName() { return "bool"; }
    static bool FromJson(const nlohmann::json& j, bool& out, FieldReadContext&, std::string& error);
    static nlohmann::json ToJson(const bool& v, FieldWriteContext&) { return v; }
};

template <> struct FieldTraits<int> : PlainCopy<int>
{
    static std::string TypeName() { return "int"; }
    static bool FromJson(const nlohmann::json& j, int& out, FieldReadContext&, std::string& error);
    static nlohmann::json ToJson(const int& v, FieldWriteContext&) { return v; }
};

// A layer mask: its bits as a number, one layer's name, or a list of names
// (["Dot", "Blocking"]). A name no layer has is an error.
template <> struct FieldTraits<LayerMask> : PlainCopy<LayerMask>
{
    static std::string TypeName() { return "layer mask"; }
    static bool FromJson(const nlohmann::json& j, LayerMask& out, FieldReadContext&, std::string& error);
    static nlohmann::json ToJson(const LayerMask& v, FieldWriteContext&) { return v.value; }
};

template <> struct FieldTraits<float> : PlainCopy<float>
{
    static std::string TypeName() { return "float"; }
    static bool FromJson(const nlohmann::json& j, float& out, FieldReadContext&, std::string& error);
    static nlohmann::json ToJson(const float& v, FieldWriteContext&) { return v; }
};

template <> struct FieldTraits<double> : PlainCopy<double>
{
    static std::string TypeName() { return "double"; }
    static bool FromJson(const nlohmann::json& j, double& out, FieldReadContext&, std::string& error);
    static nlohmann::json ToJson(const double& v, FieldWriteContext&) { return v; }
};

template <> struct FieldTraits<std::string> : PlainCopy<std::string>
{
    static std::string TypeName() { return "string"; }
    static bool FromJson(const nlohmann::json& j, std::string& out, FieldReadContext&, std::string& error);
    static nlohmann::json ToJson(const std::string& v, FieldWriteContext&) { return v; }
};

// [x, y]
template <> struct FieldTraits<Vector2> : PlainCopy<Vector2>
{
    static std::string TypeName() { return "Vector2"; }
    static bool FromJson(const nlohmann::json& j, Vector2& out, FieldReadContext&, std::string& error);
    static nlohmann::json ToJson(const Vector2& v, FieldWriteContext&) { return {v.x, v.y}; }
};

// [x, y, z]; [x, y] leaves z at 0.
template <> struct FieldTraits<Vector3> : PlainCopy<Vector3>
{
    static std::string TypeName() { return "Vector3"; }
    static bool FromJson(const nlohmann::json& j, Vector3& out, FieldReadContext&, std::string& error);
    static nlohmann::json ToJson(const Vector3& v, FieldWriteContext&) { return {v.x, v.y, v.z}; }
};

// Euler angles in degrees, [x, y, z], as the inspector shows rotations.
template <> struct FieldTraits<Quaternion> : PlainCopy<Quaternion>
{
    static std::string TypeName() { return "Quaternion"; }
    static bool FromJson(const nlohmann::json& j, Quaternion& out, FieldReadContext&, std::string& error);
    static nlohmann::json ToJson(const Quaternion& v, FieldWriteContext&);
};

// [r, g, b, a] or [r, g, b] with components in 0..1, or "#rrggbb" / "#rrggbbaa".
template <> struct FieldTraits<Color> : PlainCopy<Color>
{
    static std::string TypeName() { return "Color"; }
    static bool FromJson(const nlohmann::json& j, Color& out, FieldReadContext&, std::string& error);
    static nlohmann::json ToJson(const Color& v, FieldWriteContext&) { return {v.r, v.g, v.b, v.a}; }
};

// [x, y, width, height]
template <> struct FieldTraits<Rect> : PlainCopy<Rect>
{
    static std::string TypeName() { return "Rect"; }
    static bool FromJson(const nlohmann::json& j, Rect& out, FieldReadContext&, std::string& error);
    static nlohmann::json ToJson(const Rect& v, FieldWriteContext&) { return {v.x, v.y, v.width, v.height}; }
};

// Enums registered with TypeRegistry::RegisterEnum, written by value name ("Dynamic").
bool ReadEnumValue(std::type_index type, const nlohmann::json& j, int64_t& out, std::string& error);
nlohmann::json WriteEnumValue(std::type_index type, int64_t value);
std::string EnumTypeName(std::type_index type);
// The registered name of a class, or `fallback`.
std::string RegisteredTypeName(std::type_index type, std::string_view fallback);

template <typename E> struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> : PlainCopy<E>
{
    static std::string TypeName() { return EnumTypeName(typeid(E)); }
    static bool FromJson(const nlohmann::json& j, E& out, FieldReadContext&, std::string& error)
    {
        int64_t value = 0;
        if (!ReadEnumValue(typeid(E), j, value, error))
            return false;
        out = static_cast<E>(value);
        return true;
    }
    static nlohmann::json ToJson(const E& v, FieldWriteContext&)
    {
        return WriteEnumValue(typeid(E), static_cast<int64_t>(v));
    }
};

// A JSON array of the element type; an error names the element: "[2]: expected a number".
template <typename V> struct FieldTraits<std::vector<V>>
{
    using Element = FieldTraits<V>;
    static std::string TypeName() { return "vector<" + Element::TypeName() + ">"; }
    static bool FromJson(const nlohmann::json& j, std::vector<V>& out, FieldReadContext& ctx, std::string& error)
    {
        if (!j.is_array()) {
            error = ExpectedGot("an array", j);
            return false;
        }
        std::vector<V> values(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            if (!Element::FromJson(j[i], values[i], ctx, error)) {
                error = "[" + std::to_string(i) + "]: " + error;
                return false;
            }
        }
        out = std::move(values);
        return true;
    }
    static nlohmann::json ToJson(const std::vector<V>& v, FieldWriteContext& ctx)
    {
        nlohmann::json out = nlohmann::json::array();
        for (const V& element : v)
            out.push_back(Element::ToJson(element, ctx));
        return out;
    }
    static void Copy(const std::vector<V>& src, std::vector<V>& dst, const CloneContext& ctx)
    {
        std::vector<V> values(src.size());
        for (size_t i = 0; i < src.size(); ++i)
            Element::Copy(src[i], values[i], ctx);
        dst = std::move(values);
    }
};

// The object a reference names: {"ref": "Body/Wheel"} inside the structure being loaded, or
// {"asset": "Fx/FX_Explosion"} for a template root. Null on failure, with `error` filled.
GameObject* ResolveReferencedObject(const nlohmann::json& j, FieldReadContext& ctx, std::string& error);
// The component of `object` a reference names: the first one that `accepts` (a cast to the
// field's type) and, when "component" is given, whose registered class is that name.
Component* ResolveReferencedComponent(GameObject& object, const nlohmann::json& j, bool (*accepts)(Component*),
                                      std::string& error);

// References to objects and components: null, or a reference object as described above
// (components add "component": "Rigidbody" to pick one by class). Cloning points references
// inside the cloned hierarchy at the clone's own objects.
template <typename T>
requires std::is_base_of_v<Object, T>
struct FieldTraits<Ref<T>>
{
    static std::string TypeName()
    {
        if constexpr (std::is_same_v<T, GameObject>)
            return "Ref<GameObject>";
        else if constexpr (std::is_same_v<T, Transform>)
            return "Ref<Transform>";
        else
            return "Ref<" + RegisteredTypeName(typeid(T), "Component") + ">";
    }
    static bool FromJson(const nlohmann::json& j, Ref<T>& out, FieldReadContext& ctx, std::string& error)
    {
        if (j.is_null()) {
            out = nullptr;
            return true;
        }
        GameObject* object = ResolveReferencedObject(j, ctx, error);
        if (!object)
            return false;
        if constexpr (std::is_same_v<T, GameObject>) {
            out = object;
        } else if constexpr (std::is_same_v<T, Transform>) {
            out = &object->transform();
        } else {
            Component* c = ResolveReferencedComponent(
                *object, j, [](Component* candidate) { return dynamic_cast<T*>(candidate) != nullptr; }, error);
            if (!c)
                return false;
            out = dynamic_cast<T*>(c);
        }
        return true;
    }
    static nlohmann::json ToJson(const Ref<T>& v, FieldWriteContext& ctx) { return ctx.Reference(v.Get()); }
    static void Copy(const Ref<T>& src, Ref<T>& dst, const CloneContext& ctx)
    {
        dst = static_cast<T*>(ctx.Remap(src.Get()));
    }
};

} // namespace engine
