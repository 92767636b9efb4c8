#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

class HintView;

// The parent of a hint's path markers. CreatePoint adds a new empty marker as the last child.
class ContentPoint final : public engine::MonoBehaviour
{
public:
    engine::Ref<HintView> hint;

    void CreatePoint();
};
