#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <functional>
#include <vector>

namespace engine {
class GameObject;
class Transform;
} // namespace engine

namespace Hivora {
class DrawingManager;
}

class BeeSpawnerController;
class Player;

// The hub of one Hivora level template: its ink, bees per hive, pets, hives, hint and drawing
// manager. When the wall is finished it starts every hive, switches the drawing manager off,
// makes the pets dynamic and raises OnDrawComplete (pets and props first, the game manager,
// which subscribes last, after them).
//
// Bad level data is logged and skipped: a hive with fewer entry points than bees releases only
// as many bees as it has entry points; a level without pets releases no bees at all.
class LevelController final : public engine::MonoBehaviour
{
public:
    // ---- authored (template) -------------------------------------------------------------
    int countOfBeePerBeehive = 8;
    bool isPlayerFreezeAfterDraw = true;
    float LineLenghLimit = 0.0f; // the level's ink, world units
    std::vector<engine::Ref<BeeSpawnerController>> beeSpawnLst;
    engine::Ref<engine::GameObject> borderLeft;
    engine::Ref<engine::GameObject> borderRight;
    engine::Ref<engine::GameObject> hint;
    std::vector<engine::Ref<Player>> player;
    engine::Ref<Hivora::DrawingManager> draw;

    // ---- run-time state -------------------------------------------------------------------
    bool IsSpiderHit = false;
    bool isPlayerSound = false;

    // Subscribers of the level-wide draw-complete notice, in subscription order.
    void SubscribeDrawComplete(std::function<void()> callback);

    void SpawnBee();
    void FreezePlayer();
    void StopSpawnBee();
    void StopDraw();
    void ShowHint();
    void HideHint();
    void DesTroyAll();
    void HitFX(engine::GameObject* hitObj);
    void RotatePlayer();
    const std::vector<engine::Ref<Player>>& GetAllPlayer() const { return player; }
    float lenghProcess() const;
    void PlayerDeadSound();
    void Init() { isPlayerSound = true; }

protected:
    void Awake() override;
    void OnEnable() override;

private:
    void OnDrawCompleteHandler();
    void SetBorder();
    engine::Routine IE_FadeFX(engine::Ref<engine::GameObject> hitObj);
    engine::Routine IE_Explosion();

    std::vector<std::function<void()>> mOnDrawComplete;
    bool mEnabledOnce = false;
};
