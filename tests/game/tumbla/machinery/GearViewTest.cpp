/*
 * Tests how a gear takes hold of a drawn body and carries it once the stroke ends. While drawing,
 * the gear notices a bead inside it and sets isSetJoin. OnDrawComplete() then either attaches the
 * whole body or, if nothing is held, drops the hinge. The tests follow the same order: create the
 * beads, run frames so the gear sees them, give the body its physics with EndStroke(), then
 * complete the stroke.
 */
#include "game/tumbla/machinery/GearView.h"

#include "game/tumbla/actors/ActorTestScene.h"

#include "game/tumbla/actors/DotView.h"

#include "engine/core/ObjectApi.h"
#include "engine/physics3d/HingeJoint.h"
#include "engine/render/MeshRenderer.h"

using engine::Vector3;

namespace {

class GearViewTest : public ActorTestScene
{
protected:
    // A dot body like the game manager's: a root bead with a child bead, on the "Dot" layer.
    engine::GameObject& Body(Vector3 at)
    {
        engine::GameObject& root = engine::GameObject::Create("Start Dot");
        root.tag = "Dot";
        root.layer = engine::LayerMask::NameToLayer("Dot");
        root.transform().SetPosition(at);
        root.AddComponent<engine::SphereCollider>().SetRadius(0.15f);
        engine::GameObject& bead = engine::GameObject::Create("Dot", &root.transform());
        bead.layer = root.layer;
        // The child sits 0.3 to the right of the root. Tests place the root 0.3 left of the gear,
        // so it is the child bead that lies at the gear's centre.
        bead.transform().SetPosition(at + Vector3{0.3f, 0, 0});
        bead.AddComponent<engine::SphereCollider>().SetRadius(0.15f);
        return root;
    }
    void EndStroke(engine::GameObject& root)
    {
        // The body has only colliders while it is drawn. Its view and rigidbody come at the end of
        // the stroke and must be there before OnDrawComplete() hangs it on the gear.
        root.AddComponent<DotView>();
        root.AddComponent<engine::Rigidbody>().SetConstraints(56);
    }
};

} // namespace

TEST_F(GearViewTest, ASwingingGearTakesTheBodyItsStrokeCrossedAndHangsItOnItsHinge)
{
    GearView& gear = Place<GearView>("Machinery/Gear", {0, 0, 0}, "Gear");
    engine::GameObject& root = Body({-0.3f, 0, 0});
    app.RunFrames(2);
    ASSERT_TRUE(gear.isSetJoin) << "a bead drawn through the gear is held";
    EndStroke(root);
    gear.OnDrawComplete();
    EXPECT_TRUE(gear.isEndDraw);
    EXPECT_EQ(gear.dot.Get(), &root.transform()) << "the held bead stands for its body";
    EXPECT_EQ(root.transform().parent(), &gear.transform());
    EXPECT_TRUE(gear.spinBar->gameObject().activeSelf());
    EXPECT_FALSE(gear.mesh->enabled());
    auto* rig = root.GetComponent<engine::Rigidbody>();
    // The body is held still at first and released 0.05 s later, so the check after 0.1 s finds it
    // swinging freely.
    EXPECT_TRUE(rig->isKinematic());
    app.RunSeconds(0.1);
    EXPECT_FALSE(rig->isKinematic()) << "let go 0.05 s later, on the hinge";
    EXPECT_EQ(gear.GetComponent<engine::HingeJoint>()->connectedBody(), rig);
    EXPECT_EQ(Events("gear_take").size(), 1u);
}

TEST_F(GearViewTest, AGearNoStrokeCrossedDropsItsHingeAndTapsResetIt)
{
    GearView& gear = Place<GearView>("Machinery/Gear", {0, 0, 0}, "Gear");
    engine::GameObject& root = Body({-0.3f, 0, 0});
    app.RunFrames(2);
    // A new point being drawn clears the hold. The body is then destroyed, so the gear has nothing
    // to take when the stroke completes.
    gear.OnDrawOnePoint();
    EXPECT_FALSE(gear.isSetJoin);
    engine::DestroyImmediate(&root);
    gear.OnDrawComplete();
    app.RunFrames(1);
    EXPECT_EQ(gear.GetComponent<engine::HingeJoint>(), nullptr);
    // A body in the same place was held earlier in this test, so the only difference now is that
    // the stroke has ended.
    Body({-0.3f, 0, 0});
    app.RunFrames(2);
    EXPECT_FALSE(gear.isSetJoin) << "after the stroke ends it holds nothing more";
}

TEST_F(GearViewTest, ASpinningGearTakesTheBodyUnderItAndStaysWhereItStands)
{
    GearView& gear = Place<GearView>("Machinery/GearSpin", {1, 2, 0}, "Gear");
    engine::GameObject& root = Body({0.7f, 2, 0});
    app.RunFrames(2);
    ASSERT_TRUE(gear.isSetJoin);
    EndStroke(root);
    gear.OnDrawComplete();
    EXPECT_EQ(root.transform().parent(), &gear.transform());
    app.RunSeconds(0.5);
    // The gear must turn about its own position, although it stands away from the origin and an
    // animator drives it.
    EXPECT_NEAR(gear.transform().position().x, 1.0f, 1e-5f);
    EXPECT_NEAR(gear.transform().position().y, 2.0f, 1e-5f);
    // The absolute value lets the gear turn either way.
    EXPECT_GT(std::abs(gear.transform().localEulerAngles().z), 10.0f) << "its animator turns it";
}
