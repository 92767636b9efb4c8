#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace engine {

class Component;

// What the runtime knows of a component class: the name content files use for it and how
// to make one. Field descriptions hang off the same record.
struct TypeInfo
{
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create;
};

class TypeRegistry
{
public:
    template <typename T>
    static TypeInfo& Register(std::string name)
    {
        return Add(std::move(name), typeid(T), [] { return std::unique_ptr<Component>(std::make_unique<T>()); });
    }
    static const TypeInfo* Find(std::type_index type);
    static const TypeInfo* Find(std::string_view name);

private:
    static TypeInfo& Add(std::string name, std::type_index type, std::function<std::unique_ptr<Component>()> create);
};

} // namespace engine
