/*
 * Turns a "player" collider entering the trigger into a recorded hit and a loss, but only while
 * the game manager's stage is playing.
 */
#include "game/hivora/drawing/DrawingTrigger.h"

#include "game/hivora/flow/GameManager.h"

#include "game/core/Tag.h"

#include "engine/core/GameObject.h"
#include "engine/physics2d/Collider2D.h"

void DrawingTrigger::OnTriggerEnter2D(engine::Collider2D& other)
{
    if (!isTriggerWithPlayer || !other.gameObject().CompareTag(Tag::PLAYER))
        return;
    Hivora::GameManager* game = Hivora::GameManager::Instance.Get();
    if (!game || game->gameStage != Hivora::GameStage::playing)
        return;
    // Must precede Lose: RecordPetHit ignores calls once the stage has left playing.
    game->RecordPetHit(other.gameObject().name, "drawing");
    game->Lose();
}
