#pragma once

#include "engine/reflect/FieldInfo.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace engine {

class Component;

// What the runtime knows of a registered class: the name content files use for it, how to
// make one, and its fields (its own and, through `bases`, those of registered base classes).
struct TypeInfo
{
    // Adjusts a pointer to this type into a pointer to one of its bases.
    using Cast = void* (*)(void*);
    struct BaseLink
    {
        std::type_index type;
        Cast cast;
    };

    std::string name;
    std::type_index type = typeid(void);
    // Components: a new, detached instance. Null for abstract classes and plain records.
    std::function<std::unique_ptr<Component>()> create;
    // Plain data records (configuration assets): a new instance, and the record base class
    // (T::ReflectRoot) the loader hands out. Null otherwise.
    std::function<std::shared_ptr<void>()> createRecord;
    std::type_index recordRoot = typeid(void);
    Cast toRecordRoot = nullptr;

    std::vector<FieldInfo> fields; // this class's own, in registration order
    std::vector<BaseLink> bases;

    // Base-class fields first (bases registered later are picked up too), then this class's.
    // Each returned thunk takes a pointer to this type.
    const std::vector<FieldInfo>& AllFields() const;
    const FieldInfo* FindField(std::string_view fieldName) const;

private:
    friend class TypeRegistry;
    mutable std::vector<FieldInfo> mAllFields;
    mutable unsigned mAllFieldsGeneration = 0;
};

} // namespace engine
