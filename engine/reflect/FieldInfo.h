#pragma once

#include "engine/reflect/FieldContext.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <string>

namespace engine {

// One registered field of a component or data record. `self`, `src` and `dst` point at the
// object whose type registered the field (inherited fields are cast by the owning TypeInfo).
struct FieldInfo
{
    std::string name;
    // "float", "Vector3", "Ref<GameObject>", "vector<Ref<EnemyView>>", an enum's name ...
    std::function<std::string()> typeName;
    // The value of a default-constructed instance, as JSON (null for abstract types).
    std::function<nlohmann::json()> defaultValue;
    // Copies src's value to dst, remapping references through the context.
    std::function<void(const void* src, void* dst, const CloneContext&)> copy;
    // Reads the value; on failure leaves the field as it was and fills `error`.
    std::function<bool(void* self, const nlohmann::json&, FieldReadContext&, std::string& error)> read;
    std::function<nlohmann::json(const void* self, FieldWriteContext&)> write;
};

} // namespace engine
