/*
 * Follows a bomb from the finished drawing through its countdown to the blast, and checks what can
 * stop or shorten that course. MakeBomb puts a bomb into a PropScene; a test then either calls
 * FinishDrawing to start the countdown or ExplosionBomb to skip it. The blast hits the pets a
 * little after it starts, unless a drawn wall shields one of them or touches the bomb. Landing on
 * an enemy ends the game without waiting for the countdown. The last test repeats the label check
 * with the real template.
 */
#include "game/hivora/props/PropScene.h"

#include "game/hivora/props/BombController.h"

#include "engine/content/Instantiate.h"
#include "engine/content/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTypes.h"

#include <gtest/gtest.h>

#include <string>

using engine::GameObject;
using engine::RigidbodyType2D;

namespace {

// A bomb at `at` with its picture and a label half a unit above it.
BombController& MakeBomb(PropScene& props, engine::Vector3 at, float gravity)
{
    GameObject& object = props.Build("Bomb", at);
    object.tag = "bomb";
    auto& body = object.AddComponent<engine::Rigidbody2D>();
    body.SetGravityScale(gravity);
    object.AddComponent<engine::CircleCollider2D>().SetRadius(0.5f);
    auto& bomb = object.AddComponent<BombController>();
    bomb.lvController = props.level;
    bomb.bomb = &GameObject::Create("Picture", &object.transform());
    // The label is not a child of the bomb, so it does not move along through the transform tree.
    // The controller has to carry it, keeping the half unit between them.
    GameObject& label = GameObject::Create("Label");
    label.transform().SetPosition(at + engine::Vector3{0.0f, 0.5f, 0.0f});
    bomb.text = &label.AddComponent<engine::Text>();
    // Wake comes last, when the level, the picture and the label are already linked.
    PropScene::Wake(object);
    return bomb;
}

// A static box tagged `tag` of 0.2 x 2 units.
void MakeWall(PropScene& props, engine::Vector3 at, const char* tag)
{
    GameObject& wall = props.Build("Wall", at);
    wall.tag = tag;
    props.Body(wall, RigidbodyType2D::Static);
    wall.GetComponent<engine::BoxCollider2D>()->SetSize({0.2f, 2.0f});
    PropScene::Wake(wall);
}

bool Hit(const Player& pet)
{
    // The worried face marks a pet that was hit, so a test can tell the pets apart without waiting
    // for the game to be lost.
    return pet._status == FaceStatus::worried;
}

} // namespace

TEST(HivoraBomb, CountsDownUnderALabelThatRidesOnItAndBlastsAfterFivePointOneSeconds)
{
    PropScene props;
    BombController& bomb = MakeBomb(props, {0.0f, 0.0f, 0.0f}, 0.3f);
    auto* body = bomb.GetComponent<engine::Rigidbody2D>();
    EXPECT_EQ(body->bodyType(), RigidbodyType2D::Static);
    props.scene.app.RunSeconds(1.0);
    // A second without a finished drawing must not start the countdown, and the body stays static
    // until then.
    EXPECT_FALSE(bomb.mIsCountdown);
    props.FinishDrawing();
    EXPECT_EQ(body->bodyType(), RigidbodyType2D::Dynamic);
    // The label drops to 4 at about 0.1 seconds and then by one each second, so 0 shows from about
    // 4.1 until the blast at 5.1. The reads sit 0.05 seconds on either side of the first two
    // changes.
    const struct
    {
        double at;
        const char* label;
    } reads[] = {{0.05, "5"}, {0.15, "4"}, {1.05, "4"}, {1.15, "3"},
                 {2.15, "2"}, {3.15, "1"}, {4.15, "0"}, {5.05, "0"}};
    double now = 0.0;
    for (const auto& read : reads) {
        // RunSeconds takes a duration, not a moment: going from 0.05 to 0.15 runs 0.1 seconds.
        props.scene.app.RunSeconds(read.at - now);
        now = read.at;
        EXPECT_EQ(bomb.text->text, read.label) << read.at;
        EXPECT_FALSE(bomb.IsExplosion()) << read.at;
        EXPECT_NEAR(bomb.text->transform().position().y, bomb.transform().position().y + 0.5f, 1e-4f);
    }
    // The bomb has really fallen, so the label checks above were made on a moving bomb.
    EXPECT_LT(bomb.transform().position().y, -1.0f);
    // Single frames find the moment of the blast to within a frame. The bound of 6 seconds ends
    // the loop if no blast comes.
    while (!bomb.IsExplosion() && now < 6.0) {
        props.scene.app.RunFrames(1);
        now += 1.0 / 60.0;
    }
    EXPECT_NEAR(now, 5.1, 2.5 / 60.0);
    EXPECT_FALSE(bomb.bomb->activeSelf());
    EXPECT_FALSE(bomb.text->gameObject().activeSelf());
    // A kinematic body is not moved by gravity, so the blast stays where it began.
    EXPECT_EQ(body->bodyType(), RigidbodyType2D::Kinematic);
    props.scene.app.RunSeconds(0.25);
    // IsExplosion is true only while the blast lasts; afterwards the collider is off too.
    EXPECT_FALSE(bomb.IsExplosion());
    EXPECT_FALSE(bomb.GetComponent<engine::CircleCollider2D>()->enabled());
}

TEST(HivoraBomb, OnlyTheDrawnWallOnTheLineToAnyPetSparesThemAll)
{
    enum class Wall { None, DrawnBeforeOnePet, OtherBeforeOnePet };
    // The wall stands at x = -1.5, between the bomb and the near pet at -3, and nothing shields
    // the far pet on the other side. A wall tagged drawingobject still spares both, while one with
    // another tag spares neither. A pet 25 units away is hit as well, so distance does not protect
    // it.
    const struct
    {
        Wall wall;
        float farX;
        bool hit;
    } cases[] = {
        {Wall::None, 3.0f, true},  {Wall::DrawnBeforeOnePet, 3.0f, false},  {Wall::OtherBeforeOnePet, 3.0f, true},
        {Wall::None, 25.0f, true}, {Wall::DrawnBeforeOnePet, 25.0f, false},
    };
    for (const auto& c : cases) {
        PropScene props;
        Player& near = props.Pet({-3.0f, 0.0f, 0.0f});
        Player& far = props.Pet({c.farX, 0.0f, 0.0f});
        if (c.wall != Wall::None)
            MakeWall(props, {-1.5f, 0.0f, 0.0f}, c.wall == Wall::DrawnBeforeOnePet ? "drawingobject" : "Wall");
        // Without gravity the bomb stays on one line with the pets and the wall.
        BombController& bomb = MakeBomb(props, {0.0f, 0.0f, 0.0f}, 0.0f);
        props.scene.app.RunFrames(2);
        bomb.ExplosionBomb();
        props.scene.app.RunSeconds(0.1);
        EXPECT_TRUE(bomb.IsExplosion());
        // After 0.1 seconds the blast is under way but has not hit a pet yet; the result is there
        // by 0.3 seconds.
        EXPECT_FALSE(Hit(near) || Hit(far));
        props.scene.app.RunSeconds(0.2);
        EXPECT_EQ(Hit(near), c.hit) << static_cast<int>(c.wall) << " " << c.farX;
        EXPECT_EQ(Hit(far), c.hit) << static_cast<int>(c.wall) << " " << c.farX;
    }
}

TEST(HivoraBomb, FallingOntoAnEnemyDestroysTheLevelBeforeTheCountdownEnds)
{
    PropScene props;
    Player& pet = props.Pet({4.0f, 0.0f, 0.0f});
    GameObject& enemy = props.Build("Enemy", {0.0f, -2.0f, 0.0f});
    enemy.tag = "enemy";
    props.Body(enemy, RigidbodyType2D::Static);
    PropScene::Wake(enemy);
    BombController& bomb = MakeBomb(props, {0.0f, 0.0f, 0.0f}, 1.0f);
    props.FinishDrawing();
    props.scene.app.RunSeconds(1.0);
    EXPECT_FALSE(bomb.mIsCountdown);
    // More than three seconds were left on the count, so the contact ended it and not the clock.
    EXPECT_GT(bomb.mTime, 3.0f);
    EXPECT_FALSE(bomb.bomb->activeSelf());
    EXPECT_FALSE(bomb.text->gameObject().activeSelf());
    EXPECT_FALSE(bomb.GetComponent<engine::CircleCollider2D>()->enabled());
    // The pet stands 4 units to the side of the fall, so it is switched off with the level and not
    // by touching the bomb.
    EXPECT_FALSE(pet.gameObject().activeSelf());
    props.scene.app.RunSeconds(0.6);
    EXPECT_EQ(props.scene.game->gameStage, Hivora::GameStage::lose);
}

TEST(HivoraBomb, TheWallTouchingTheBlastSmothersItAndLeavesOtherTweensRunning)
{
    PropScene props;
    Player& pet = props.Pet({3.0f, 0.0f, 0.0f});
    GameObject& wall = props.Build("Wall", {-1.2f, 0.0f, 0.0f});
    wall.tag = "drawingobject";
    auto& wallBody = props.Body(wall, RigidbodyType2D::Dynamic);
    PropScene::Wake(wall);
    GameObject& other = GameObject::Create("Other");
    // An unrelated tween of one second. Smothering the blast must stop the bomb's own growth
    // without ending this one.
    engine::DOMoveX(other.transform(), 4.0f, 1.0f).SetEase(engine::Ease::Linear);
    BombController& bomb = MakeBomb(props, {0.0f, 0.0f, 0.0f}, 0.0f);
    props.scene.app.RunFrames(2);
    bomb.ExplosionBomb();
    // The wall is thrown at the bomb only after the blast has begun, so they meet while it is
    // growing.
    wallBody.SetVelocity({10.0f, 0.0f});
    props.scene.app.RunSeconds(0.3);
    EXPECT_FALSE(bomb.IsExplosion());
    EXPECT_FALSE(bomb.GetComponent<engine::CircleCollider2D>()->enabled());
    // The scale stayed short of its full size, which shows that the growth was cut off.
    EXPECT_LT(bomb.transform().localScale().x, BombController::BLAST_SCALE - 0.01f);
    EXPECT_FALSE(Hit(pet));
    // This passes the other tween's full second: 0.3 + 0.8 = 1.1.
    props.scene.app.RunSeconds(0.8);
    EXPECT_NEAR(other.transform().position().x, 4.0f, 1e-3f);
}

// The shipped bomb in a level that the game then scales: its label is drawn just above the bomb
// as it falls, wherever the bomb is on the screen, and shows the seconds left.
TEST(HivoraBomb, TheTemplatesLabelIsDrawnRidingOnTheFallingBomb)
{
    // The content root and the UI types have to be in place before the template is loaded, because
    // the template holds a Text.
    engine::Resources::SetContentRoot(TUMBLA_CONTENT_DIR);
    engine::RegisterUiTypes();
    PropScene props;
    std::string error;
    GameObject* object =
        engine::Instantiate(engine::Resources::LoadTemplate("Hivora/Props/Bomb", error), &props.level->transform());
    ASSERT_TRUE(object) << error;
    auto* bomb = object->GetComponent<BombController>();
    ASSERT_TRUE(bomb && bomb->text) << "the template links its label";
    // The level is scaled after the bomb has been created in it, so a label offset worked out at
    // full size would no longer fit.
    props.level->transform().SetLocalScale({0.8f, 0.8f, 1.0f});
    props.scene.app.RunFrames(2);
    props.FinishDrawing();
    props.scene.app.RunSeconds(1.2);

    auto drawnBox = [&] {
        engine::Rect box;
        int drawn = 0;
        // The walk visits the graphics that are drawn and picks out the bomb's label. A count of
        // one rules out both a label that is not drawn and one drawn twice.
        engine::Runtime::Current().GetSystem<engine::CanvasSystem>()->ForEachGraphic(
            [&](engine::Graphic& graphic, const engine::RectTransform::Placement& placed, float) {
                if (&graphic == bomb->text.Get()) {
                    box = placed.rect;
                    ++drawn;
                }
            });
        EXPECT_EQ(drawn, 1);
        return box;
    };
    const engine::Vector3 at = object->transform().position();
    EXPECT_LT(at.y, -1.0f) << "the bomb falls";
    // The bomb's world position is turned into screen coordinates, since the label's box is
    // measured on the screen. The two may differ by one unit there.
    const engine::Vector3 seen = props.scene.camera->WorldToScreenPoint(at + engine::Vector3{0.0f, 0.64f, 0.0f});
    const engine::Rect box = drawnBox();
    EXPECT_NEAR(box.center().x, seen.x, 1.0f);
    EXPECT_NEAR(box.center().y, seen.y, 1.0f);
    EXPECT_GT(box.width, 0.0f);
    // At 1.2 seconds the countdown is past its second change, at about 1.1, so it shows 3.
    EXPECT_EQ(bomb->text->text, "3");
    EXPECT_FALSE(bomb->text->raycastTarget);
}
