#pragma once

#include "game/core/ShopItemData.h"

#include "engine/content/ConfigAsset.h"

#include <vector>

// The Tumbla mode's configuration asset ("Config/GameConfig"): the skins, the per-level end
// check and the result-screen timings. Times are seconds of game time.
class GameConfig final : public engine::ConfigAsset
{
public:
    std::vector<ShopItemData> shopConfig; // index = skin id - 1
    // Index = level - 1, levels 1..90: how long the level waits before judging the end.
    std::vector<float> timeCheckEndGame;
    int startMoney = 0;         // coins of a fresh install
    int winMoneyEachLevel = 50; // coins for a won level (doubled by a rewarded advertisement)
    float timeLaugh = 1.5f;     // between the result and its screen
    float timeWaitShowLose = 0.5f;
    float timeFadeLose = 0.4f;
    float timeShowLose = 1.0f;
    float timeWaitShowWin = 0.5f;
    float timeWaitShowReward = 1.0f;
    float timeWaitHint = 2.0f; // between two runs of the hint animation
};
