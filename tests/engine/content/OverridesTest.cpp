/*
 * Checks the overrides that an instance of a template may carry inside another template or a
 * scene. Resources or the loaders build the enclosing objects, and the tests then compare the
 * changed instance with its siblings and with the template it came from. An override must touch
 * its own instance only, and its references are looked up among the enclosing objects, so one
 * instance can point at another. A faulty override is reported with file, object and field and
 * leaves the instance as the template made it.
 */
#include "ContentTestTypes.h"

#include "engine/content/Instantiate.h"
#include "engine/content/SceneLoader.h"
#include "engine/content/TemplateLoader.h"

#include <gtest/gtest.h>

using namespace content_test;

namespace {

// The path starts below root and must exist, because the found transform is dereferenced.
GameObject& Child(GameObject& root, const char* path)
{
    Transform* t = root.transform().Find(path);
    EXPECT_NE(t, nullptr) << path;
    return t->gameObject();
}

// The pair level's sibling references, checked on the loaded template or on a copy of it.
void ExpectSiblingsWired(GameObject& pair)
{
    // The expected targets are looked up inside the object passed in. The same checks therefore
    // hold for the template and for a copy, and fail for a copy that still points into the
    // template.
    auto* e1 = Child(pair, "E1").GetComponent<TestEnemy>();
    auto* e2 = Child(pair, "E2").GetComponent<TestEnemy>();
    auto* e3 = Child(pair, "E3").GetComponent<TestEnemy>();
    ASSERT_TRUE(e1 && e2 && e3);
    EXPECT_EQ(e1->buddy.Get(), e2);
    ASSERT_EQ(e1->buddies.size(), 1u);
    EXPECT_EQ(e1->buddies[0].Get(), e2);
    EXPECT_EQ(e2->buddy.Get(), e1);
    EXPECT_EQ(e2->controller.Get(), pair.GetComponent<TestController>()) << "\"\" is the enclosing root";
    EXPECT_EQ(e1->controller.Get(), Child(pair, "E1/Body").GetComponent<TestController>())
        << "references the template makes inside itself still point into the copy";
    EXPECT_EQ(e3->controller.Get(), Child(pair, "E3/Body").GetComponent<TestController>());
    // This target reaches from an object inside one instance to an object inside another, so the
    // lookup cannot stop at the borders of the instance.
    EXPECT_EQ(Child(pair, "E1/Body").GetComponent<TestController>()->target.Get(), &Child(pair, "E2/Body"));
}

} // namespace

TEST(Overrides, ChangeOnlyTheirInstanceAndReachSiblingInstances)
{
    ContentFixture f("overrides");
    LogCapture log;
    GameObject* pair = Resources::Load<GameObject>("Level/Pair");
    ASSERT_NE(pair, nullptr);
    // The streamed text is evaluated only when the expectation fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(log.lines.empty()) << log.lines.front().message;
    ExpectSiblingsWired(*pair);

    // E1 carries the overrides: position, speed, and the title, active flag, tag and layer of its
    // child.
    GameObject& e1 = Child(*pair, "E1");
    EXPECT_EQ(e1.transform().localPosition(), Vector3(1, 0, 0));
    EXPECT_EQ(e1.GetComponent<TestEnemy>()->speed, 4.0f);
    GameObject& body1 = Child(*pair, "E1/Body");
    EXPECT_EQ(body1.GetComponent<TestController>()->title, "one");
    EXPECT_FALSE(body1.activeSelf());
    EXPECT_EQ(body1.tag, "Glow");
    EXPECT_EQ(body1.layer, 4);

    // E3 comes from the same template without these changes. Its default speed, empty buddy and
    // original body show that E1's overrides did not spread to a sibling.
    GameObject& body3 = Child(*pair, "E3/Body");
    EXPECT_EQ(Child(*pair, "E3").GetComponent<TestEnemy>()->speed, 1.0f);
    EXPECT_EQ(Child(*pair, "E3").GetComponent<TestEnemy>()->buddy.Get(), nullptr);
    EXPECT_EQ(body3.GetComponent<TestController>()->title, "body");
    EXPECT_TRUE(body3.activeSelf());
    EXPECT_EQ(body3.tag, "Body");

    // The template is examined after the pair was built from it. Overrides written into the shared
    // template instead of the instance would show up here as a changed speed, buddy or title.
    GameObject* enemy = Resources::Load<GameObject>("Enemy/Enemy");
    ASSERT_NE(enemy, nullptr);
    auto* original = enemy->GetComponent<TestEnemy>();
    EXPECT_EQ(original->speed, 1.0f);
    EXPECT_EQ(original->buddy.Get(), nullptr);
    EXPECT_TRUE(original->buddies.empty());
    EXPECT_EQ(original->controller.Get(), Child(*enemy, "Body").GetComponent<TestController>());
    EXPECT_EQ(Child(*enemy, "Body").GetComponent<TestController>()->title, "body");
    EXPECT_TRUE(Child(*enemy, "Body").activeSelf());
}

TEST(Overrides, CopyOfTheEnclosingTemplatePointsAtItsOwnInstances)
{
    ContentFixture f("overrides");
    GameObject* pair = Resources::Load<GameObject>("Level/Pair");
    ASSERT_NE(pair, nullptr);
    GameObject* copy = Instantiate(pair);
    ASSERT_NE(copy, nullptr);
    ExpectSiblingsWired(*copy);
    // The copy's buddy must not be the template's E2; the check above has already shown that it is
    // the copy's own.
    EXPECT_NE(Child(*copy, "E1").GetComponent<TestEnemy>()->buddy.Get(), Child(*pair, "E2").GetComponent<TestEnemy>());
    EXPECT_FALSE(Child(*copy, "E1/Body").activeSelf());
    EXPECT_EQ(Child(*copy, "E1/Body").tag, "Glow");
}

TEST(Overrides, SceneInstancesReachEachOtherFromTheSceneRoots)
{
    ContentFixture f("overrides");
    // E1 refers to E2, which stands later in the list, so the references can only be resolved once
    // both roots exist. In a scene the names in "ref" start at the roots, as in "E2/Body".
    const auto doc = nlohmann::json::parse(R"({"objects": [
        {"template": "Enemy/Enemy", "name": "E1", "overrides": [
            {"type": "TestEnemy", "fields": {"buddy": {"ref": "E2", "component": "TestEnemy"}}},
            {"path": "Body", "type": "TestController", "fields": {"target": {"ref": "E2/Body"}}}]},
        {"template": "Enemy/Enemy", "name": "E2"}]})");
    ContentErrors errors;
    const std::vector<GameObject*> roots = SceneLoader::Build(doc, "Scenes/Pair", true, errors);
    EXPECT_TRUE(errors.empty()) << errors.front().ToString();
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_EQ(roots[0]->GetComponent<TestEnemy>()->buddy.Get(), roots[1]->GetComponent<TestEnemy>());
    EXPECT_EQ(Child(*roots[0], "Body").GetComponent<TestController>()->target.Get(), &Child(*roots[1], "Body"));
    // E2 has no overrides and keeps an empty buddy: the link is made in one direction only.
    EXPECT_EQ(roots[1]->GetComponent<TestEnemy>()->buddy.Get(), nullptr);
}

TEST(Overrides, BadOverrideIsSkippedWithFileObjectAndField)
{
    ContentFixture f("overrides");
    // Each case pairs one faulty override with the start of its message. While the path is
    // unresolved the message names the instance, Root/E1; once the path leads to the child it
    // names Root/E1/Body.
    const struct
    {
        const char* overrides;
        const char* error;
    } cases[] = {
        {R"([{"path": "Wheel", "type": "TestEnemy", "fields": {"speed": 2}}])",
         "Level/Bad: Root/E1: overrides[0].path: no object 'Wheel' in the instance"},
        {R"([{"path": "Body", "type": "FanControler", "fields": {}}])",
         "Level/Bad: Root/E1/Body: overrides[0]: unknown component 'FanControler'"},
        {R"([{"path": "Body", "type": "TestEnemy", "fields": {"speed": 2}}])",
         "Level/Bad: Root/E1/Body: overrides[0]: object 'Body' has no TestEnemy"},
        {R"([{"type": "TestEnemy", "fields": {"sped": 2}}])",
         "Level/Bad: Root/E1: overrides[0] TestEnemy.sped: unknown field"},
        {R"([{"type": "TestEnemy", "fields": {"speed": "fast"}}])",
         R"(Level/Bad: Root/E1: overrides[0] TestEnemy.speed: expected a number, got "fast")"},
        {R"([{"type": "TestEnemy", "fields": {"buddy": {"ref": "E9", "component": "TestEnemy"}}}])",
         "Level/Bad: Root/E1: overrides[0] TestEnemy.buddy: no object 'E9' here"},
        {R"([{"type": "TestEnemy", "fields": [1]}])",
         "Level/Bad: Root/E1: overrides[0] TestEnemy.fields: expected an object, got an array of 1"},
        {R"([{"fields": {"speed": 2}}])",
         "Level/Bad: Root/E1: overrides[0]: fields need the \"type\" of the component they belong to"},
        {R"([{"type": "TestEnemy", "position": [1, 2]}])", "Level/Bad: Root/E1: overrides[0]: unknown key 'position'"},
        {R"([{"path": "Body", "layer": 40}])", "Level/Bad: Root/E1/Body: layer: expected a layer from 0 to 31, got 40"},
        {R"([{"path": 3}])",
         "Level/Bad: Root/E1: overrides[0].path: expected a path of names below the instance, got 3"},
        {R"([7])", "Level/Bad: Root/E1: overrides[0]: expected {\"path\": \"Child\""},
        {R"({"type": "TestEnemy"})", "Level/Bad: Root/E1: overrides: expected an array, got an object"},
    };
    for (const auto& c : cases) {
        const std::string text =
            R"({"name": "Root", "children": [{"template": "Enemy/Enemy", "name": "E1", "overrides": )" +
            std::string(c.overrides) + "}]}";
        // A new list for each case, so the count below covers this case alone.
        ContentErrors errors;
        GameObject* root = TemplateLoader::Load(text, "Level/Bad", errors);
        ASSERT_NE(root, nullptr) << c.overrides;
        // Exactly one error is expected: skipping the override must not cause further complaints,
        // and the enclosing template still loads.
        ASSERT_EQ(errors.size(), 1u) << c.overrides;
        // Only as many characters as the expected text has are compared, so a case may leave out
        // the end of a long message.
        EXPECT_EQ(errors.front().ToString().substr(0, std::string(c.error).size()), c.error) << c.overrides;
        GameObject& e1 = Child(*root, "E1");
        // Several cases try to set the speed to 2, so a value of 1 shows that nothing of the
        // refused override was applied.
        EXPECT_EQ(e1.GetComponent<TestEnemy>()->speed, 1.0f) << "the instance loads as the template made it";
        // The reference the template makes inside itself still has to lead to this instance's own
        // body after a refused override.
        EXPECT_EQ(e1.GetComponent<TestEnemy>()->controller.Get(), Child(e1, "Body").GetComponent<TestController>());
        // Layer 40 lies outside 0 to 31 and is refused, not clamped, so the body stays on layer 0.
        EXPECT_EQ(Child(e1, "Body").layer, 0);
    }
}
