#include "engine/core/Object.h"

namespace engine {

namespace {
int gNextInstanceId = 1;
}

Object::Object() : mSlot(std::make_shared<detail::RefSlot>()), mInstanceId(gNextInstanceId++)
{
    mSlot->target = this;
}

Object::~Object()
{
    mSlot->target = nullptr;
}

} // namespace engine
