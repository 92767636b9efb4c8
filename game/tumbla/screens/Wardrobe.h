#pragma once

#include <vector>

// The owned skins, stored in "WM_WARDROBE" as ids joined by ",". The text is read robustly:
// anything that is not a skin id 1..TOTAL_SKIN is skipped (with a log line) and each id counts
// once; skin 1 is always owned.
namespace Wardrobe {

std::vector<int> Owned();
bool Owns(int skinId);
// Appends `skinId` (1..TOTAL_SKIN, not yet owned) and traces "skin" {id, owned}.
void Add(int skinId);
// The skins not owned, in id order.
std::vector<int> Locked();
// "WM_SKIN_UNLOCK" clamped into 2..TOTAL_SKIN (2 for anything else): where the reward screen
// starts looking.
int SkinUnlock();

} // namespace Wardrobe
