#pragma once

#include "engine/core/MonoBehaviour.h"

// A marker of a hint path (a child of the hint's contentPos); its position is all it carries.
class PointHint final : public engine::MonoBehaviour
{};
