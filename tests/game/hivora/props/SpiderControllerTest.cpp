/*
 * Follows a spider from its hanging place down its thread and back up, alone, with pets in its
 * way, and in a scaled level. MakeSpider wakes it as a static body with its thread already drawn,
 * and FinishDrawing starts the drop. The timings in all three tests come from the same motion:
 * about 1.2 s down and home by 2.3 s.
 */
#include "game/hivora/props/PropScene.h"

#include "game/hivora/props/SpiderController.h"

#include "engine/render/LineRenderer.h"

#include <gtest/gtest.h>

using engine::GameObject;
using engine::RigidbodyType2D;

namespace {

SpiderController& MakeSpider(PropScene& props, float x)
{
    GameObject& top = GameObject::Create("ThreadTop");
    top.transform().SetPosition({x, 6.0f, 0.0f});
    GameObject& object = props.Build("Spider", {x, 3.0f, 0.0f});
    object.tag = "spider";
    props.Body(object, RigidbodyType2D::Dynamic);
    auto& spider = object.AddComponent<SpiderController>();
    spider.lvController = props.level;
    spider.lineRenderer = &object.AddComponent<engine::LineRenderer>();
    spider.startPoint = &top.transform();
    // The level, the line and the thread's top are all set by now, because the first test expects
    // two line points right after the wake, with no frame in between.
    PropScene::Wake(object);
    return spider;
}

} // namespace

TEST(HivoraSpider, DropsFiveUnitsOnItsThreadAndClimbsBack)
{
    PropScene props;
    SpiderController& spider = MakeSpider(props, 0.0f);
    auto* body = spider.GetComponent<engine::Rigidbody2D>();
    EXPECT_EQ(body->bodyType(), RigidbodyType2D::Static);
    ASSERT_EQ(spider.lineRenderer->positionCount(), 2);
    props.FinishDrawing();
    EXPECT_EQ(body->bodyType(), RigidbodyType2D::Dynamic);
    // From 3 the spider drops 5 units to -2 in 1.2 s, passing 0.5 halfway at 0.6 s, and is home at
    // 2.3 s.
    const struct
    {
        double until;
        float y;
    } path[] = {{0.6, 0.5f}, {1.2, -2.0f}, {2.3, 3.0f}};
    double now = 0.0;
    for (const auto& step : path) {
        // RunSeconds counts from the present moment, so the table's absolute times become runs of
        // 0.6, 0.6 and 1.1 s.
        props.scene.app.RunSeconds(step.until - now);
        now = step.until;
        EXPECT_NEAR(spider.transform().position().y, step.y, 0.1f) << step.until;
        EXPECT_FLOAT_EQ(spider.lineRenderer->GetPosition(0).y, 6.0f);
        EXPECT_FLOAT_EQ(spider.lineRenderer->GetPosition(1).y, spider.transform().position().y);
    }
    EXPECT_EQ(body->bodyType(), RigidbodyType2D::Static);
}

TEST(HivoraSpider, OnlyTheLevelsFirstCatchIsCarriedUp)
{
    PropScene props;
    Player& left = props.Pet({-2.0f, -0.5f, 0.0f});
    Player& right = props.Pet({2.0f, -0.5f, 0.0f});
    SpiderController& first = MakeSpider(props, -2.0f);
    SpiderController& second = MakeSpider(props, 2.0f);
    props.FinishDrawing();
    // By 0.9 s both spiders have come down to their pets, which sit 3.5 units below them. Both
    // pets are frozen as static bodies, though only one is picked up.
    props.scene.app.RunSeconds(0.9);
    for (Player* pet : {&left, &right})
        EXPECT_EQ(pet->GetComponent<engine::Rigidbody2D>()->bodyType(), RigidbodyType2D::Static)
            << pet->gameObject().name;
    EXPECT_TRUE(props.level->IsSpiderHit);
    const bool leftCarried = left.transform().parent() == &first.transform();
    const bool rightCarried = right.transform().parent() == &second.transform();
    // Either spider may be the first to catch, as both drop side by side, so the test asks only
    // that exactly one pet is carried.
    EXPECT_NE(leftCarried, rightCarried);
    // This makes 2.4 s in all, just past the 2.3 s round trip, so both spiders should be home
    // whether or not they carry anything.
    props.scene.app.RunSeconds(1.5);
    Player& carried = leftCarried ? left : right;
    Player& frozen = leftCarried ? right : left;
    EXPECT_GT(carried.transform().position().y, 1.0f);
    EXPECT_NEAR(frozen.transform().position().y, -0.5f, 0.1f);
    EXPECT_NEAR(first.transform().position().y, 3.0f, 0.05f);
    EXPECT_NEAR(second.transform().position().y, 3.0f, 0.05f);
}

// The game scales the level once its props are awake: the spider drops from, and climbs back
// to, where it hangs in the placed level.
TEST(HivoraSpider, HangsAndReturnsWhereTheScaledLevelPutsIt)
{
    PropScene props;
    SpiderController& spider = MakeSpider(props, 0.0f);
    GameObject& level = GameObject::Create("Level");
    spider.transform().SetParent(&level.transform());
    level.transform().SetLocalScale({0.8f, 0.8f, 1.0f});
    ASSERT_NEAR(spider.transform().position().y, 2.4f, 1e-4f);
    props.FinishDrawing();
    props.scene.app.RunSeconds(1.2);
    // Scaling moves the hanging place to 3 * 0.8 = 2.4, but the drop keeps its full length in
    // world units, so the lowest point is near -2.6 and not -1.6.
    EXPECT_NEAR(spider.transform().position().y, 2.4f - SpiderController::DROP, 0.1f);
    props.scene.app.RunSeconds(1.1);
    EXPECT_NEAR(spider.transform().position().y, 2.4f, 0.05f);
}
