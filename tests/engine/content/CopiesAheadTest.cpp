/*
 * Makes copies of a template before they are needed and checks that Instantiate hands them out as
 * if they had been copied at that moment. Make fills a stock for one template, Waiting tells how
 * many are left, Instantiate takes from it, and KeepOnly drops the stocks of templates not listed.
 * The tests compare wake events, instance ids, update order and the active flag, since those could
 * betray that a copy was built earlier.
 */
#include "ContentTestTypes.h"

#include "engine/content/CopiesAhead.h"
#include "engine/content/Instantiate.h"

#include <gtest/gtest.h>

using namespace content_test;

namespace {

// Notes every Update, so the test sees the order the frame runs behaviours in.
class UpdateLog final : public MonoBehaviour
{
protected:
    void Update() override { Events().push_back("Update " + name()); }
};

// A template "Ticker" with an UpdateLog, and a child whose enemy points at the root's controller.
GameObject& Ticker(Runtime& runtime)
{
    // UpdateLog needs registering here because an unregistered component is left out of copies,
    // and nothing would then be made ahead of this template.
    TypeRegistry::Register<UpdateLog>("CopiesAheadUpdateLog");
    GameObject& root = runtime.CreateTemplateObject("Ticker", nullptr);
    root.AddComponent<UpdateLog>();
    auto& controller = root.AddComponent<TestController>();
    GameObject& child = runtime.CreateTemplateObject("Arm", &root.transform());
    child.AddComponent<TestEnemy>().controller = &controller;
    return root;
}

} // namespace

TEST(CopiesAhead, ATakenCopyJoinsAsIfCopiedWhenInstantiated)
{
    ContentFixture f;
    GameObject& ticker = Ticker(f.runtime);
    CopiesAhead::Make(ticker, 2);
    EXPECT_EQ(CopiesAhead::Waiting(ticker), 2u);
    EXPECT_TRUE(Events().empty()) << "nothing of a copy made ahead wakes";

    // Made after the copies, before the instantiation: in play it comes first.
    GameObject& between = GameObject::Create("Ticker(Clone)");
    between.AddComponent<UpdateLog>();
    Events().clear();
    GameObject* copy = Instantiate(&ticker);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(CopiesAhead::Waiting(ticker), 1u) << "the copy came from those waiting";
    // UpdateLog records only updates, so the four events come from the controller on the root and
    // the enemy on the arm, parent before child.
    EXPECT_EQ(Events(),
              (std::vector<std::string>{"Awake Ticker(Clone)", "OnEnable Ticker(Clone)", "Awake Arm", "OnEnable Arm"}));
    EXPECT_NE(copy->sceneHandle(), GameObject::kNoScene);
    // The copy was built before between, yet its id has to be the higher one, and its child's id
    // higher still. Ids kept from the time of Make would fail here.
    EXPECT_GT(copy->GetInstanceID(), between.GetInstanceID());
    EXPECT_GT(copy->transform().GetChild(0).GetInstanceID(), copy->GetInstanceID());
    EXPECT_EQ(GameObject::Find("Ticker(Clone)"), &between) << "the copy is last in the creation order";
    EXPECT_EQ(copy->transform().GetChild(0).GetComponent<TestEnemy>()->controller.Get(),
              copy->GetComponent<TestController>());

    // Both roots were called "Ticker(Clone)"; the new name lets the update events tell them apart.
    between.name = "Between";
    // The events of this first frame are thrown away, so the list below holds exactly one frame's
    // updates.
    f.RunFrame();
    Events().clear();
    f.RunFrame();
    EXPECT_EQ(Events(), (std::vector<std::string>{"Update Between", "Update Ticker(Clone)"}))
        << "the copy's behaviours run after those made before it was taken";
}

TEST(CopiesAhead, ATakenCopyHasTheOriginalsActiveFlagOfThatMoment)
{
    ContentFixture f;
    GameObject& ticker = Ticker(f.runtime);
    CopiesAhead::Make(ticker, 1);
    // A pool switches its template off while it fills.
    ticker.SetActive(false);
    // The waiting copy was made while the template was active. It has to take the flag the
    // template has now, so it arrives inactive and nothing in it wakes until SetActive(true).
    GameObject* copy = Instantiate(&ticker);
    ticker.SetActive(true);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(CopiesAhead::Waiting(ticker), 0u);
    EXPECT_FALSE(copy->activeSelf());
    EXPECT_TRUE(Events().empty());
    copy->SetActive(true);
    EXPECT_EQ(Events().front(), "Awake Ticker(Clone)");
}

TEST(CopiesAhead, NothingIsMadeAheadOfWhatACopyWouldLeaveOut)
{
    ContentFixture f;
    LogCapture log;
    GameObject& live = GameObject::Create("Live");
    GameObject& odd = f.runtime.CreateTemplateObject("Odd", nullptr);
    odd.AddComponent<TestController>();
    // The unregistered component sits on a child, so checking only the root of the template would
    // miss it.
    f.runtime.CreateTemplateObject("Inner", &odd.transform()).AddComponent<Unregistered>();
    CopiesAhead::Make(live, 1);
    CopiesAhead::Make(odd, 1);
    EXPECT_EQ(CopiesAhead::Waiting(live), 0u) << "only templates are copied ahead";
    EXPECT_EQ(CopiesAhead::Waiting(odd), 0u) << "a copy that tells of a problem tells it in play";
    EXPECT_TRUE(log.lines.empty());
}

TEST(CopiesAhead, KeepOnlyLetsGoOfTheCopiesOfEveryOtherTemplate)
{
    ContentFixture f;
    GameObject* level = Resources::Load<GameObject>("Level/Level 1");
    ASSERT_NE(level, nullptr);
    GameObject& ticker = Ticker(f.runtime);
    CopiesAhead::Make(*level, 1);
    CopiesAhead::Make(ticker, 3);
    const size_t objects = f.runtime.ObjectCount();
    CopiesAhead::KeepOnly({level});
    f.RunFrame();
    EXPECT_EQ(CopiesAhead::Waiting(*level), 1u);
    EXPECT_EQ(CopiesAhead::Waiting(ticker), 0u);
    // A ticker copy is two objects, the root and its arm, so dropping three copies removes 3 * 2 =
    // 6. The level's waiting copy stays in the count.
    EXPECT_EQ(f.runtime.ObjectCount(), objects - 3 * 2);
    GameObject* copy = Instantiate(&ticker);
    ASSERT_NE(copy, nullptr) << "one let go of is copied in play";
    EXPECT_EQ(copy->transform().childCount(), 1);
}
