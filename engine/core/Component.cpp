/*
 * Answers transform, name and tag from the owning object, so mGameObject must be set first.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

Transform& Component::transform() const
{
    return mGameObject->transform();
}
const std::string& Component::name() const
{
    return mGameObject->name;
}
const std::string& Component::tag() const
{
    return mGameObject->tag;
}
bool Component::CompareTag(std::string_view t) const
{
    return mGameObject->tag == t;
}

const char* Component::TypeName() const
{
    // typeid of the dereferenced pointer gives the most derived class, so subclasses need no
    // override.
    if (const TypeInfo* info = TypeRegistry::Find(typeid(*this)))
        return info->name.c_str();
    return "Component";
}

} // namespace engine
