/*
 * Publishes the GameData that woke last through the static data reference, and answers the static
 * accessors from its asset. They all go through Config, which falls back to a default-built
 * GameConfig, so callers get a value even before Awake has run.
 */
#include "game/core/GameData.h"

#include "engine/core/GameObject.h"
#include "engine/services/Log.h"

namespace {
bool sWarnedMissing = false;
}

void GameData::Awake()
{
    data = this;
    if (!config)
        engine::Debug::LogWarningf("GameData on '{}': no config asset; using the built-in defaults", gameObject().name);
}

void GameData::OnDestroy()
{
    // If another GameData has woken since, data points at that one and must survive this object's
    // end.
    if (data.Get() == this)
        data = nullptr;
}

const GameConfig& GameData::Config()
{
    if (data && data->config)
        return *data->config;
    // Static, because ShopConfig and TimeCheckEndGame return references into it that outlive the
    // call.
    static const GameConfig fallback;
    // A live instance without an asset has already warned in Awake; this covers the case of no
    // instance, once per run.
    if (!data && !sWarnedMissing) {
        sWarnedMissing = true;
        engine::Debug::LogWarning("GameData: read before any GameData woke; using the built-in defaults");
    }
    return fallback;
}

const std::vector<ShopItemData>& GameData::ShopConfig()
{
    return Config().shopConfig;
}
const std::vector<float>& GameData::TimeCheckEndGame()
{
    return Config().timeCheckEndGame;
}
int GameData::StartMoney()
{
    return Config().startMoney;
}
int GameData::WinMoneyEachLevel()
{
    return Config().winMoneyEachLevel;
}
float GameData::TimeLaugh()
{
    return Config().timeLaugh;
}
float GameData::TimeShowLose()
{
    return Config().timeShowLose;
}
float GameData::TimeFadeLose()
{
    return Config().timeFadeLose;
}
float GameData::TimeWaitShowLose()
{
    return Config().timeWaitShowLose;
}
float GameData::TimeWaitShowWin()
{
    return Config().timeWaitShowWin;
}
float GameData::TimeWaitShowReward()
{
    return Config().timeWaitShowReward;
}
float GameData::TimeWaitHint()
{
    return Config().timeWaitHint;
}
