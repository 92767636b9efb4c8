#pragma once

#include "game/core/GameConfig.h"

#include "engine/content/AssetRef.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

#include <memory>
#include <vector>

// Holds the Tumbla configuration asset in the GamePlay scene; the static accessors read the
// live instance's asset. Without a live instance (or without an asset) they answer with the
// asset's defaults and log one warning.
class GameData final : public engine::MonoBehaviour
{
public:
    engine::AssetRef<GameConfig> config; // authored: "Config/GameConfig"

    static inline engine::Ref<GameData> data;

    static const std::vector<ShopItemData>& ShopConfig();
    static const std::vector<float>& TimeCheckEndGame();
    static int StartMoney();
    static int WinMoneyEachLevel();
    static float TimeLaugh();
    static float TimeShowLose();
    static float TimeFadeLose();
    static float TimeWaitShowLose();
    static float TimeWaitShowWin();
    static float TimeWaitShowReward();
    static float TimeWaitHint();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static const GameConfig& Config();
};
