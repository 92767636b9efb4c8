#pragma once

#include "engine/core/MonoBehaviour.h"

// Maintenance over a row of level templates: every child of this object is a level whose
// grandchild named "Hint" becomes its level controller's hint.
class TestAnimPlayer final : public engine::MonoBehaviour
{
public:
    // How many hints were linked.
    int Test();
};
