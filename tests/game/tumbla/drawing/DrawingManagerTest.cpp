/*
 * Checks strokes drawn with a simulated finger: sampling, cutting at obstacles, forbidden areas,
 * callbacks and the body built on release. A press makes a clone, dragging adds samples to it, and
 * the release either discards it as a tap or completes it. Two lists matter throughout:
 * newVerticies_ is the visible track, while newVerticies holds the points for the collider and can
 * stop earlier. With hasEventEnd set, the release also turns the drawing into a dynamic body. Each
 * test or case makes a fresh rig, since the clone counter is static.
 */
#include "drawing/DrawingTestRig.h"

#include "game/tumbla/drawing/FreezeMoving.h"

#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/Physics2D.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;
using Tumbla::DrawingManager;

namespace {

// A static box on layer 8 centred at `at`.
GameObject& Box(Vector2 at, const std::string& tag, Vector2 size = {1.0f, 1.0f})
{
    auto& box = GameObject::Create("Box");
    box.tag = tag;
    // The tests select this layer with the mask 1 << 8, and a box without a Rigidbody2D stays
    // static.
    box.layer = 8;
    box.transform().SetPosition({at.x, at.y, 0.0f});
    box.AddComponent<BoxCollider2D>().SetSize(size);
    return box;
}

struct Counts
{
    int start = 0, onePoint = 0, complete = 0;
};

// The callbacks keep a reference to counts, so it has to stay alive for as long as strokes are
// made.
void Count(DrawingManager& drawing, Counts& counts)
{
    drawing.SetCallbackDrawStart([&counts] { ++counts.start; });
    drawing.SetCallbackDrawOnePoint([&counts] { ++counts.onePoint; });
    drawing.SetCallbackDrawcomplete([&counts] { ++counts.complete; });
}

} // namespace

TEST(DrawingManager, TapDiscardsTheStrokeAndItsDrawing)
{
    DrawingTestRig rig;
    Counts counts;
    Count(*rig.drawing, counts);
    Ref<GameObject> drawing;
    std::string nameWhenDiscarded;
    // Added beside the counting callback, not in its place: both run on the tap. The drawing is
    // caught here because it is discarded right afterwards.
    rig.drawing->SetCallbackDrawOnePoint([&] {
        drawing = rig.drawing->clone;
        nameWhenDiscarded = drawing ? drawing->name : "";
    });
    rig.Tap({1.0f, 1.0f});
    EXPECT_EQ(nameWhenDiscarded, "Drawing0"); // still there while the callbacks run
    EXPECT_FALSE(drawing);                    // gone at the end of the frame
    EXPECT_EQ(DrawingManager::cloneNumber, 0);
    EXPECT_EQ(counts.start, 1);
    EXPECT_EQ(counts.onePoint, 1);
    EXPECT_EQ(counts.complete, 0);
    ASSERT_EQ(rig.added.size(), 1u); // the first point only
    EXPECT_NEAR(rig.added[0].x, 1.0f, 1e-4f);
    EXPECT_NEAR(rig.added[0].z, 0.0f, 1e-4f); // the finger lies on the camera plane: pointer z - camera z
    EXPECT_TRUE(rig.drawing->newVerticies.empty());
}

TEST(DrawingManager, SamplesAreAtLeastVerticesDistanceApartAndReachEveryList)
{
    DrawingTestRig rig;
    rig.drawing->colliderType = ColliderTypeChoices::Edge_Collider;
    rig.Press({0.0f, 0.0f});
    rig.DragTo({2.0f, 0.0f}, 20);
    const auto& track = rig.drawing->newVerticies_;
    // Makes sure the loop below has enough samples to compare; with one point it would pass
    // without checking anything.
    ASSERT_GE(track.size(), 10u);
    for (size_t i = 1; i < track.size(); ++i) {
        EXPECT_GT(Vector2::Distance(track[i - 1], track[i]), rig.drawing->verticesDistance) << i;
        // Relative to a drawing that sits at the origin from its first frame on.
        EXPECT_NEAR(track[i].y, 0.0f, 0.01f) << i;
        EXPECT_GT(track[i].x, track[i - 1].x) << i;
    }
    EXPECT_EQ(rig.drawing->newVerticies.size(), track.size());
    EXPECT_EQ(rig.added.size(), track.size());
    EXPECT_EQ(rig.drawing->pathLineRenderer->positionCount(), static_cast<int>(track.size()));
    EXPECT_EQ(rig.drawing->pathEdgeCollider->pointCount(), static_cast<int>(track.size()));
    // The last sample can trail the finger by up to the sampling distance, hence the wide
    // tolerance.
    EXPECT_NEAR(rig.drawing->LineLengh(), 2.0f, 0.15f);
}

TEST(DrawingManager, CutAfterCollisionKeepsTheColliderAtOnePointAndReleaseIsATap)
{
    DrawingTestRig rig;
    // The box covers x from 0.7 to 1.3, so the press at 0.8 starts inside it.
    Box({1.0f, 0.0f}, "Untagged", {0.6f, 2.0f});
    rig.drawing->overlapHandling = overlapHandlingChoices::Cut_After_Collision;
    rig.drawing->layerMask = 1 << 8;
    Counts counts;
    Count(*rig.drawing, counts);
    rig.Press({0.8f, 0.0f}); // inside the box: cut before the second sample
    rig.DragTo({3.0f, 0.0f}, 10);
    EXPECT_TRUE(rig.drawing->mouseHit);
    EXPECT_EQ(rig.drawing->newVerticies.size(), 1u);
    EXPECT_GT(rig.drawing->newVerticies_.size(), 5u); // the visible track still grows
    EXPECT_EQ(rig.added.size(), rig.drawing->newVerticies_.size());
    rig.Release();
    // The release goes by the collider's list: with a single point there, a long visible line
    // still counts as a tap.
    EXPECT_EQ(counts.onePoint, 1);
    EXPECT_EQ(counts.complete, 0);
}

TEST(DrawingManager, CutAfterCollisionStopsTheColliderWhereTheCutHappened)
{
    DrawingTestRig rig;
    // The box covers x from 1.75 to 2.25. The limit of 1.9 below allows for a cut that is noticed
    // slightly after the edge.
    Box({2.0f, 0.0f}, "Untagged", {0.5f, 2.0f});
    rig.drawing->overlapHandling = overlapHandlingChoices::Cut_After_Collision;
    rig.drawing->colliderType = ColliderTypeChoices::Edge_Collider;
    rig.drawing->layerMask = 1 << 8;
    rig.Press({0.0f, 0.0f});
    rig.DragTo({4.0f, 0.0f}, 40);
    for (const Vector2& p : rig.drawing->newVerticies)
        EXPECT_LT(p.x, 1.9f);
    EXPECT_GT(rig.drawing->newVerticies_.back().x, 3.5f);
}

TEST(DrawingManager, ForbiddenTagBlocksThePressOnceAStrokeHasStarted)
{
    DrawingTestRig rig;
    Box({3.0f, 3.0f}, "Enemy");
    // Enemy is the second entry, so the comma-separated list has to be split for the box to be
    // recognised.
    rig.drawing->tagCantDraw = "Wall,Enemy";
    rig.drawing->layerMask = 1 << 8;
    Counts counts;
    Count(*rig.drawing, counts);
    // This tap sets StartedDrawing, which is what makes the later refusal last for the whole
    // press. The test after this one shows the other behaviour.
    rig.Tap({0.0f, 0.0f}); // the first stroke ever
    ASSERT_TRUE(rig.drawing->StartedDrawing());
    rig.Press({3.0f, 3.0f});
    EXPECT_FALSE(rig.drawing->canDraw);
    EXPECT_FALSE(rig.drawing->MouseCanMove());
    // A refused press must not leave the static freeze switch on, or older drawings would stay
    // still with no stroke under way.
    EXPECT_FALSE(Tumbla::FreezeMoving::freeze);
    rig.DragTo({0.0f, 3.0f}, 5); // leaving the forbidden box does not start one either
    EXPECT_EQ(counts.start, 1);
    rig.Release();
    // The single count comes from the opening tap; releasing a refused press reports nothing.
    EXPECT_EQ(counts.onePoint, 1);
}

TEST(DrawingManager, BeforeTheFirstStrokeDraggingOffAForbiddenTagStartsIt)
{
    DrawingTestRig rig;
    Box({0.0f, 0.0f}, "Wall");
    rig.drawing->tagCantDraw = "Wall";
    rig.drawing->layerMask = 1 << 8;
    Counts counts;
    Count(*rig.drawing, counts);
    rig.Press({0.0f, 0.0f});
    EXPECT_EQ(counts.start, 0);
    // The box reaches x 0.5, so the drag leaves it. No stroke has been made yet, so leaving is
    // enough to start one without a new press.
    rig.DragTo({2.0f, 0.0f}, 4);
    EXPECT_EQ(counts.start, 1);
    EXPECT_TRUE(rig.drawing->StartedDrawing());
}

TEST(DrawingManager, AForbiddenBoxOverAnAllowedColliderBlocksTheStartInEitherOrder)
{
    // Two colliders lie under the finger and creation order may decide which is found first.
    // Trying both orders shows that the forbidden one counts even when an allowed one precedes it.
    for (const bool wallFirst : {true, false}) {
        DrawingTestRig rig;
        if (wallFirst)
            Box({0.0f, 0.0f}, "Wall", {2.0f, 2.0f});
        Box({0.0f, 0.0f}, "Enemy");
        if (!wallFirst)
            Box({0.0f, 0.0f}, "Wall", {2.0f, 2.0f});
        rig.drawing->tagCantDraw = "Wall";
        rig.drawing->layerMask = 1 << 8;
        Counts counts;
        Count(*rig.drawing, counts);
        rig.Press({0.0f, 0.0f});
        EXPECT_EQ(counts.start, 0) << (wallFirst ? "wall made first" : "enemy made first");
    }
}

TEST(DrawingManager, CombinedClickSamplesOnlyWhileTheKeyIsHeldButThePointerAlwaysFollows)
{
    DrawingTestRig rig;
    rig.drawing->useCombinedClick = true;
    rig.drawing->combinedKey = KeyCode::LeftShift;
    rig.Press({0.0f, 0.0f});
    rig.DragTo({2.0f, 0.0f}, 10);
    // The press gives the first point; without the key, the drag adds none.
    EXPECT_EQ(rig.drawing->newVerticies_.size(), 1u);
    EXPECT_NEAR(rig.pointer->transform().position().x, 2.0f, 0.05f);
    rig.HoldKey(KeyCode::LeftShift);
    rig.DragTo({2.0f, 2.0f}, 10);
    EXPECT_GT(rig.drawing->newVerticies_.size(), 5u);
}

TEST(DrawingManager, WithoutEventEndReleaseOnlyReportsAndKeepsTheKinematicDrawing)
{
    DrawingTestRig rig;
    rig.drawing->hasEventEnd = false;
    Counts counts;
    Count(*rig.drawing, counts);
    rig.Press({0.0f, 0.0f});
    rig.DragTo({1.0f, 1.0f}, 10);
    // Kept for comparison after the release, which must leave the points alone when hasEventEnd is
    // off.
    const size_t points = rig.drawing->newVerticies.size();
    rig.Release();
    rig.app.RunFrames(2);
    EXPECT_EQ(counts.complete, 1);
    ASSERT_TRUE(rig.drawing->clone);
    EXPECT_EQ(rig.drawing->pathRigidbody->bodyType(), RigidbodyType2D::Kinematic);
    EXPECT_EQ(rig.drawing->newVerticies.size(), points);
    EXPECT_EQ(rig.drawing->clone->GetComponent<Tumbla::FreezeMoving>(), nullptr);
}

TEST(DrawingManager, EventEndBuildsADynamicBodyWithOutlineMassAndCentre)
{
    DrawingTestRig rig;
    rig.drawing->hasEventEnd = true;
    rig.drawing->dynamicMass = true;
    rig.drawing->massScale = 2.0f;
    rig.Press({0.0f, 0.0f});
    rig.DragTo({2.0f, 0.0f}, 20);
    // A copy, because the release empties newVerticies and the checks below need the points.
    const std::vector<Vector2> line = rig.drawing->newVerticies;
    rig.Release();
    ASSERT_TRUE(rig.drawing->clone);
    Rigidbody2D& body = *rig.drawing->pathRigidbody;
    EXPECT_EQ(body.bodyType(), RigidbodyType2D::Dynamic);
    // (default mass 1 + one per point before the release) x massScale.
    EXPECT_NEAR(body.mass(), (1.0f + static_cast<float>(line.size())) * 2.0f, 1e-3f);
    // On a straight, evenly sampled stroke the centre is the midpoint between the ends.
    EXPECT_NEAR(rig.drawing->centerOfMass.x, (line.front().x + line.back().x) * 0.5f, 0.1f);
    EXPECT_NEAR(rig.drawing->centerOfMass.y, 0.0f, 1e-3f);
    EXPECT_NEAR(body.centerOfMass().x, rig.drawing->centerOfMass.x, 1e-4f);
    // A horizontal stroke's outline lies 0.1 (half the width) above and below the line.
    const std::vector<Vector2> outline = rig.drawing->pathPolygonCollider->points();
    // Each sample gives two outline points, one on either side of the line.
    ASSERT_EQ(outline.size(), 2 * (line.size()));
    for (const Vector2& p : outline)
        EXPECT_NEAR(std::abs(p.y), 0.1f, 1e-3f);
    EXPECT_NE(rig.drawing->clone->GetComponent<Tumbla::FreezeMoving>(), nullptr);
    EXPECT_TRUE(rig.drawing->newVerticies.empty());
    EXPECT_EQ(rig.drawing->pathLineRenderer->positionCount(), static_cast<int>(line.size()));
}

TEST(DrawingManager, ZeroWidthsDestroyTheDrawingAtTheEndOfTheFrame)
{
    DrawingTestRig rig;
    rig.drawing->hasEventEnd = true;
    // With both widths zero the outline has no area to build a body from, so the release throws
    // the drawing away.
    rig.drawing->widthStart = 0.0f;
    rig.drawing->widthEnd = 0.0f;
    bool aliveInCallback = false;
    rig.drawing->SetCallbackDrawcomplete([&] { aliveInCallback = static_cast<bool>(rig.drawing->clone); });
    rig.Press({0.0f, 0.0f});
    rig.DragTo({1.0f, 0.0f}, 10);
    ASSERT_EQ(DrawingManager::cloneNumber, 1);
    // A reference of its own, so the destruction can be checked whatever the manager does with its
    // clone field.
    Ref<GameObject> drawing = rig.drawing->clone;
    rig.Release();
    EXPECT_TRUE(aliveInCallback);
    EXPECT_EQ(DrawingManager::cloneNumber, 0);
    // Either the body reference is already empty or its centre of mass was left at zero; both show
    // that no body was finished.
    EXPECT_EQ(rig.drawing->pathRigidbody.Get() == nullptr || rig.drawing->pathRigidbody->centerOfMass().x == 0.0f,
              true);
    rig.app.RunFrames(1);
    EXPECT_FALSE(drawing);
}

TEST(DrawingManager, CallbacksFireInRegistrationOrderAndTwiceWhenRegisteredTwice)
{
    DrawingTestRig rig;
    rig.drawing->hasEventEnd = true;
    std::vector<std::string> log;
    const auto a = [&log] { log.push_back("a"); };
    rig.drawing->SetCallbackDrawcomplete(a);
    rig.drawing->SetCallbackDrawcomplete([&log] { log.push_back("b"); });
    rig.drawing->SetCallbackDrawcomplete(a);
    // An empty callback must be ignored: it adds no entry, and calling it would fail.
    rig.drawing->SetCallbackDrawcomplete(nullptr);
    rig.Press({0.0f, 0.0f});
    rig.DragTo({1.0f, 0.0f}, 5);
    rig.Release();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "a"}));
}

TEST(DrawingManager, APressOverTheInterfaceNeitherDrawsNorRemovesTheFinishedDrawing)
{
    DrawingTestRig rig;
    rig.drawing->hasEventEnd = true;
    Counts counts;
    Count(*rig.drawing, counts);
    rig.Press({0.0f, 0.0f});
    rig.DragTo({1.0f, 0.0f}, 5);
    rig.Release();
    Ref<GameObject> finished = rig.drawing->clone;
    // While this flag is false the tap below is refused, so the start count stays at 1.
    CONFIG::isOverUI = false;
    rig.Tap({3.0f, 3.0f});
    rig.app.RunFrames(1);
    EXPECT_TRUE(finished);
    EXPECT_EQ(counts.onePoint, 0);
    EXPECT_EQ(counts.start, 1);
}

TEST(DrawingManager, FreezeMovingHoldsOldDrawingsStillDuringANewStroke)
{
    DrawingTestRig rig;
    rig.drawing->hasEventEnd = true;
    rig.drawing->freezeWhileDrawing = true;
    rig.Press({0.0f, 0.0f});
    rig.DragTo({1.0f, 0.0f}, 5);
    rig.Release();
    // Kept separately, because the next press points pathRigidbody at the new drawing.
    Ref<Rigidbody2D> first = rig.drawing->pathRigidbody;
    rig.Press({0.0f, 3.0f});
    // The old body must be static as soon as the press is made, and become dynamic again only
    // after the release.
    EXPECT_EQ(first->bodyType(), RigidbodyType2D::Static);
    rig.DragTo({1.0f, 3.0f}, 5);
    rig.Release();
    rig.app.RunFrames(1);
    EXPECT_EQ(first->bodyType(), RigidbodyType2D::Dynamic);
}

// The pointer's own collider and the drawing being made never cut a stroke, even with a layer
// mask that sees them; an obstacle does, even one the pointer jumps over between two frames.
TEST(DrawingManager, CutAfterCollisionCutsAtObstaclesOnly)
{
    // The wall covers x from 1.475 to 1.525. In the last case a single move takes the finger from
    // 0 to 3, so neither end lies in the wall and only a test along the path between them can find
    // it.
    const struct
    {
        const char* name;
        bool wall;
        ColliderTypeChoices collider;
        int moves;
        bool cut;
    } cases[] = {
        {"open space, polygon", false, ColliderTypeChoices::Polygon_Collider, 20, false},
        {"open space, edge", false, ColliderTypeChoices::Edge_Collider, 20, false},
        {"a thin wall crossed slowly", true, ColliderTypeChoices::Edge_Collider, 40, true},
        {"a thin wall jumped in one move", true, ColliderTypeChoices::Edge_Collider, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DrawingTestRig rig;
        if (c.wall)
            Box({1.5f, 0.0f}, "Untagged", {0.05f, 2.0f});
        rig.drawing->overlapHandling = overlapHandlingChoices::Cut_After_Collision;
        // Includes the layers of the pointer and of the drawing itself, so the open-space cases
        // would be cut if those weren't left out.
        rig.drawing->layerMask = Physics2D::AllLayers;
        rig.drawing->colliderType = c.collider;
        rig.Press({0.0f, 0.0f});
        rig.DragTo({3.0f, 0.0f}, c.moves);
        EXPECT_EQ(rig.drawing->mouseHit, c.cut);
        // The collider's list falls behind the visible track exactly when the stroke was cut.
        EXPECT_EQ(rig.drawing->newVerticies.size() < rig.drawing->newVerticies_.size(), c.cut);
    }
}

// A finger far outside the world is held inside the playable area (the camera's view): the
// pointer and every reported point stay there.
TEST(DrawingManager, AFingerFarOutsideTheWorldIsHeldInsideThePlayableArea)
{
    DrawingTestRig rig;
    const Rect area = DrawingManager::PlayableArea();
    EXPECT_NEAR(area.yMax(), 8.0f, 1e-3f);
    // Starts far beyond the lower right corner; the drag then goes past the upper left one, so all
    // four edges come into play.
    rig.Press({1.0e6f, -1.0e6f});
    rig.DragTo({-1.0e7f, 1.0e7f}, 3);
    ASSERT_FALSE(rig.added.empty());
    for (const Vector3& p : rig.added) {
        EXPECT_GE(p.x, area.x - 1e-3f);
        EXPECT_LE(p.x, area.xMax() + 1e-3f);
        EXPECT_GE(p.y, area.y - 1e-3f);
        EXPECT_LE(p.y, area.yMax() + 1e-3f);
    }
    // The finger ends far to the left and above, so the pointer must rest in the corner of least x
    // and greatest y.
    EXPECT_NEAR(rig.pointer->transform().position().x, area.x, 0.05f);
    EXPECT_NEAR(rig.pointer->transform().position().y, area.yMax(), 0.05f);
}
