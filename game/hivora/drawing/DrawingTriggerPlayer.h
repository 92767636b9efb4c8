#pragma once

#include "engine/core/MonoBehaviour.h"

// A marker on pen and wall templates; it does nothing.
class DrawingTriggerPlayer final : public engine::MonoBehaviour
{};
