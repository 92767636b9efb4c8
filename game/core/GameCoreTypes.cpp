/*
 * Gives the core components, the configuration asset and the pool enum the names by which content
 * refers to them. A Register call ties a type to its name, and a Field call ties a key to a member
 * pointer. The compiler checks the member pointers but not the strings, so a C++ member can be
 * renamed without touching content as long as its key stays, while a changed key no longer matches
 * what content already uses.
 */
#include "game/core/GameCoreTypes.h"

#include "game/core/AutoHide.h"
#include "game/core/AutoReleaseFX.h"
#include "game/core/ControlPool.h"
#include "game/core/EventDispatcher.h"
#include "game/core/GameConfig.h"
#include "game/core/GameData.h"
#include "game/core/ObjectPool.h"
#include "game/core/PlayingSound.h"
#include "game/core/SafeArea.h"
#include "game/core/SceneButton.h"
#include "game/core/SortingLayerSetter.h"
#include "game/core/SoundManager.h"
#include "game/core/VibrationController.h"

#include "engine/reflect/TypeRegistry.h"

using engine::TypeRegistry;

void RegisterGameCoreTypes()
{
    // These strings are what a pool record's type holds, as in "type": "DOT"; a new POOL_TYPE
    // value needs a pair here before content can name it.
    TypeRegistry::RegisterEnum<POOL_TYPE>(
        "POOL_TYPE", {{"CRASH", POOL_TYPE::CRASH}, {"DOT", POOL_TYPE::DOT}, {"CRASH_EGG", POOL_TYPE::CRASH_EGG}});

    TypeRegistry::Register<SceneButton>("SceneButton").Field("scene", &SceneButton::scene);
    // All eleven data members of GameConfig are listed; a new one needs its own Field call before
    // the asset can name it.
    TypeRegistry::Register<GameConfig>("GameConfig")
        .Field("shopConfig", &GameConfig::shopConfig)
        .Field("timeCheckEndGame", &GameConfig::timeCheckEndGame)
        .Field("startMoney", &GameConfig::startMoney)
        .Field("winMoneyEachLevel", &GameConfig::winMoneyEachLevel)
        .Field("timeLaugh", &GameConfig::timeLaugh)
        .Field("timeWaitShowLose", &GameConfig::timeWaitShowLose)
        .Field("timeFadeLose", &GameConfig::timeFadeLose)
        .Field("timeShowLose", &GameConfig::timeShowLose)
        .Field("timeWaitShowWin", &GameConfig::timeWaitShowWin)
        .Field("timeWaitShowReward", &GameConfig::timeWaitShowReward)
        .Field("timeWaitHint", &GameConfig::timeWaitHint);
    // Only config is authored; the static data reference is set by GameData::Awake.
    TypeRegistry::Register<GameData>("GameData").Field("config", &GameData::config);

    // There are no fields to author: CreatePool, Spawn and Recycle fill the pool's maps at run
    // time.
    TypeRegistry::Register<ObjectPool>("ObjectPool");
    TypeRegistry::Register<ControlPool>("ControlPool").Field("listPool", &ControlPool::listPool);

    TypeRegistry::Register<SoundManager>("SoundManager").Field("poolTrans", &SoundManager::poolTrans);
    TypeRegistry::Register<PlayingSound>("PlayingSound").Field("audioSource", &PlayingSound::audioSource);

    TypeRegistry::Register<VibrationController>("VibrationController")
        .Field("superShortVibration", &VibrationController::superShortVibration)
        .Field("shortVibration", &VibrationController::shortVibration)
        .Field("longVibration", &VibrationController::longVibration);

    // The listener map has no key here, since RegisterListener fills it while the game runs.
    TypeRegistry::Register<EventDispatcher>("EventDispatcher");
    TypeRegistry::Register<AutoHide>("AutoHide");
    TypeRegistry::Register<AutoReleaseFX>("AutoReleaseFX");
    TypeRegistry::Register<SafeArea>("SafeArea")
        .Field("Panel", &SafeArea::Panel)
        .Field("LastSafeArea", &SafeArea::LastSafeArea);
    TypeRegistry::Register<SortingLayerSetter>("SortingLayerSetter")
        .Field("_layerName", &SortingLayerSetter::_layerName)
        .Field("_orderInLayer", &SortingLayerSetter::_orderInLayer)
        .Field("recursive", &SortingLayerSetter::recursive)
        .Field("waitForRenderer", &SortingLayerSetter::waitForRenderer);
}
