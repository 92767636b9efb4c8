#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace engine {

class Object;
class GameObject;

// What a field needs from the loader while it reads itself from JSON: the objects of the
// structure being loaded (for references inside it) and templates by resource path.
class FieldReadContext
{
public:
    virtual ~FieldReadContext() = default;
    // An object of the template or scene being loaded, by its path of names from the root
    // ("" is the root itself). Null with `error` filled when there is none.
    virtual GameObject* FindObject(std::string_view path, std::string& error) = 0;
    // The root of a template by resource path ("Fx/FX_Explosion"), loaded on demand.
    virtual GameObject* LoadTemplate(std::string_view path, std::string& error) = 0;
};

// What a field needs while it writes itself to JSON: how to name a referenced object.
class FieldWriteContext
{
public:
    virtual ~FieldWriteContext() = default;
    // {"ref": path} for an object of the structure being written, {"asset": path} for a
    // template root, null for null or anything that cannot be named.
    virtual nlohmann::json Reference(const Object* target) = 0;
};

// What a field needs while it is copied to a clone: the clone's counterpart of an object.
class CloneContext
{
public:
    virtual ~CloneContext() = default;
    // The clone of `original` when it belongs to the hierarchy being cloned; otherwise
    // `original` itself (references outside the clone stay as they are).
    virtual Object* Remap(Object* original) const = 0;
};

// A write context that names nothing; used for defaults and plain data.
class NullWriteContext final : public FieldWriteContext
{
public:
    nlohmann::json Reference(const Object*) override { return nullptr; }
};

// A clone context that keeps every reference as it is.
class IdentityCloneContext final : public CloneContext
{
public:
    Object* Remap(Object* original) const override { return original; }
};

} // namespace engine
