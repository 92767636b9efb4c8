#include "engine/reflect/TypeRegistry.h"

#include <deque>
#include <unordered_map>

namespace engine {

namespace {
struct Registry
{
    std::deque<TypeInfo> types; // stable addresses
    std::unordered_map<std::type_index, TypeInfo*> byType;
    std::unordered_map<std::string, TypeInfo*> byName;
};

Registry& Reg()
{
    static Registry registry;
    return registry;
}
} // namespace

TypeInfo& TypeRegistry::Add(std::string name, std::type_index type, std::function<std::unique_ptr<Component>()> create)
{
    Registry& r = Reg();
    if (auto it = r.byType.find(type); it != r.byType.end())
        return *it->second;
    TypeInfo& info = r.types.emplace_back(TypeInfo{std::move(name), type, std::move(create)});
    r.byType[type] = &info;
    r.byName[info.name] = &info;
    return info;
}

const TypeInfo* TypeRegistry::Find(std::type_index type)
{
    auto it = Reg().byType.find(type);
    return it == Reg().byType.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::string_view name)
{
    auto it = Reg().byName.find(std::string(name));
    return it == Reg().byName.end() ? nullptr : it->second;
}

} // namespace engine
