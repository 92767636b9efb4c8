/*
 * Lists the levels from 1 to TOTAL_LEVEL and joins them with commas: {1, 2, 3} gives "1,2,3".
 */
#include "game/tumbla/screens/ToolView.h"

#include "game/core/CONFIG.h"

void ToolView::CreateListDefault()
{
    levels.clear();
    for (int level = 1; level <= CONFIG::TOTAL_LEVEL; ++level)
        levels.push_back(level);
}

void ToolView::GenData()
{
    str.clear();
    for (size_t i = 0; i < levels.size(); ++i)
        str += (i == 0 ? "" : ",") + std::to_string(levels[i]);
}
