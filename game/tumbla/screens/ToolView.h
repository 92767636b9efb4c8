#pragma once

#include "engine/core/MonoBehaviour.h"

#include <string>
#include <vector>

// The authoring tool of the default level order: GenData after CreateListDefault gives
// "1,2,...,90", the default of the remote text "data".
class ToolView final : public engine::MonoBehaviour
{
public:
    void CreateListDefault();
    void GenData();

    std::vector<int> levels;
    std::string str;
};
