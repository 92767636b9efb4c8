/*
 * Feeds template JSON to the loader, either from files through Resources or as text straight into
 * TemplateLoader::Load, and checks the sleeping objects and the errors that come back. The direct
 * route collects errors in a ContentErrors list; the Resources route writes them to the log,
 * caches the template and knows it by its path. A faulty field, component or child is left out
 * with an error and the rest is kept, while unreadable text or too many objects give a null root.
 */
#include "ContentTestTypes.h"

#include "engine/content/JsonReader.h"
#include "engine/content/TemplateLoader.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace content_test;

namespace {

// The path must exist: the result is dereferenced even after a failed check. EXPECT only prints
// the path first, as ASSERT cannot be used in a function that returns a value.
GameObject& Child(GameObject& root, const char* path)
{
    Transform* t = root.transform().Find(path);
    EXPECT_NE(t, nullptr) << path;
    return t->gameObject();
}

std::vector<std::string> Strings(const ContentErrors& errors)
{
    std::vector<std::string> out;
    for (const ContentError& e : errors)
        out.push_back(e.ToString());
    return out;
}

} // namespace

TEST(TemplateLoader, LoadsObjectsComponentsAndReferencesAsSleepingTemplateObjects)
{
    ContentFixture f;
    LogCapture log;
    GameObject* level = Resources::Load<GameObject>("Level/Level 1");
    ASSERT_NE(level, nullptr);
    // The text after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(log.lines.empty()) << log.lines.front().message;
    EXPECT_EQ(level->name, "Level 1") << "the root takes the file's name";
    EXPECT_EQ(level->tag, "Level");
    EXPECT_EQ(level->layer, 3);
    EXPECT_EQ(level->transform().localPosition(), Vector3(1, 2, 0));
    EXPECT_EQ(level->sceneHandle(), GameObject::kNoScene);

    GameObject& one = Child(*level, "Enemies/Enemy (1)");
    GameObject& two = Child(*level, "Enemies/Enemy (2)");
    EXPECT_EQ(one.transform().localRotation(), Quaternion::Euler(0, 0, 90));
    EXPECT_FALSE(two.activeSelf());
    EXPECT_EQ(two.transform().localScale(), Vector3(2, 2, 2));

    auto* controller = level->GetComponent<TestController>();
    auto* e1 = one.GetComponent<TestEnemy>();
    auto* e2 = two.GetComponent<TestEnemy>();
    ASSERT_TRUE(controller && e1 && e2);
    EXPECT_FALSE(controller->IsAwake()) << "templates never wake";
    EXPECT_EQ(controller->title, "First");
    ASSERT_NE(controller->config, nullptr);
    EXPECT_EQ(controller->config->startLives, 5);
    EXPECT_EQ(controller->spark.Get(), Resources::Load<GameObject>("Fx/Spark"));
    EXPECT_EQ(e1->speed, 1.5f);
    EXPECT_EQ(e1->mood, Mood::Angry);
    EXPECT_EQ(e1->tint, Color::red());
    EXPECT_EQ(e1->controller.Get(), controller);
    EXPECT_EQ(e1->buddy.Get(), e2) << "a reference may name an object written after it";
    EXPECT_EQ(e2->buddy.Get(), e1);
    ASSERT_EQ(e1->buddies.size(), 1u);
    EXPECT_EQ(e1->buddies[0].Get(), e2);
    EXPECT_EQ(e1->home.Get(), &Child(*level, "Enemies").transform());
    EXPECT_FALSE(e2->enabled());

    GameObject& trail = Child(*level, "Trail");
    EXPECT_EQ(trail.transform().localPosition(), Vector3(0, 5, 0));
    auto* trailEnemy = trail.GetComponent<TestEnemy>();
    ASSERT_NE(trailEnemy, nullptr);
    EXPECT_EQ(trailEnemy->speed, 9.0f);
    EXPECT_EQ(trailEnemy->controller.Get(), Child(trail, "Glow").GetComponent<TestController>())
        << "an embedded template's own references point into the embedded copy";

    EXPECT_EQ(Resources::Load<GameObject>("Level/Level 1"), level) << "cached";
    EXPECT_EQ(Resources::Load<TestController>("Level/Level 1"), controller);
    EXPECT_EQ(Resources::PathOf(level), "Level/Level 1");
}

TEST(TemplateLoader, BrokenInputNamesFileObjectAndFieldAndTheRestStillLoads)
{
    ContentFixture f;
    // Each text holds one mistake, and error is how its message must begin: file, path of the
    // object, place in it, problem. Indexes count from zero, so the TestEnemy after a
    // TestController is components[1]; an object without a name is shown by its index, as in
    // Root/children[0]. The cut-off text is 17 characters long, so parsing fails at column 18.
    // 1e999 is beyond the range of a double, about 1.8e308, so it fails while parsing, before any
    // check of the layer.
    const struct
    {
        const char* text;
        const char* error;
    } cases[] = {
        {R"j({"name": "Root", "children": [{"name": "Enemy (3)", "components": [{"type": "TestController"},
            {"type": "TestEnemy", "fields": {"speed": "fast"}}]}]})j",
         R"j(Level/Level 12: Root/Enemy (3): components[1] TestEnemy.speed: expected a number, got "fast")j"},
        {R"({"name": "Root", "components": [{"type": "FanControler"}]})",
         "Level/Level 12: Root: components[0]: unknown component 'FanControler'"},
        {R"({"name": "Root", "components": [{"type": "TestEnemy", "fields": {"sped": 2}}]})",
         "Level/Level 12: Root: components[0] TestEnemy.sped: unknown field"},
        {R"({"name": "Root", "components": [{"type": "TestEnemy", "fields": {"buddy": {"ref": "Ghost"}}}]})",
         "Level/Level 12: Root: components[0] TestEnemy.buddy: no object 'Ghost' here"},
        {R"({"name": "Root", "components": [{"type": "TestEnemy", "fields": {"controller": {"ref": ""}}}]})",
         "Level/Level 12: Root: components[0] TestEnemy.controller: object 'Root' has no component of the field's "
         "type"},
        {R"({"name": "Root", "components": [{"type": "TestController", "fields": {"spark": {"asset": "Fx/Nope"}}}]})",
         "Level/Level 12: Root: components[0] TestController.spark: missing template 'Fx/Nope'"},
        {R"({"name": "Root", "components": [{"type": "TestController", "fields": {"config": "Config/Nope"}}]})",
         "Level/Level 12: Root: components[0] TestController.config: missing configuration 'Config/Nope'"},
        {R"({"name": "Root", "components": [{"type": "TestEnemy", "fields": {"mood": "Sleepy"}}]})",
         R"(Level/Level 12: Root: components[0] TestEnemy.mood: expected one of Calm, Angry (TestMood), got "Sleepy")"},
        {R"({"name": "Root", "positon": [1, 2]})", "Level/Level 12: Root: unknown key 'positon'"},
        {R"({"name": "Root", "layer": 40})", "Level/Level 12: Root: layer: expected a layer from 0 to 31, got 40"},
        {R"({"name": "Root", "layer": "Lava"})", R"(Level/Level 12: Root: layer: no layer is named "Lava")"},
        {R"({"name": "Root", "components": [{"type": "TestEnemy", "fields": {"sees": ["Default", "Lava"]}}]})",
         R"(Level/Level 12: Root: components[0] TestEnemy.sees: no layer is named "Lava")"},
        {R"({"name": "Root", "children": [{"template": "Fx/Spark", "children": []}]})",
         "Level/Level 12: Root/children[0]: a template instance takes no 'children'; change the template instead"},
        {R"({"name": "Root", "children": [{"template": "../secret"}]})",
         "Level/Level 12: Root/children[0]: template: '../secret' is not a resource path"},
        {R"({"name": "Root", "children": [7]})", "Level/Level 12: Root: children[0]: expected an object, got 7"},
        {R"([1, 2])", "Level/Level 12: expected a template object, got an array of 2"},
        {R"({"name": "Root", )", "Level/Level 12: not valid JSON: line 1, column 18"},
        {R"({"name": "Root", "layer": 1e999})", "Level/Level 12: not valid JSON: number overflow parsing '1e999'"},
    };
    for (const auto& c : cases) {
        ContentErrors errors;
        GameObject* root = TemplateLoader::Load(c.text, "Level/Level 12", errors);
        ASSERT_FALSE(errors.empty()) << c.text;
        // Only the beginning is compared, which leaves room for further detail after it, such as
        // the rest of a JSON parser's message.
        EXPECT_EQ(errors.front().ToString().substr(0, std::string(c.error).size()), c.error) << c.text;
        // When a root comes back, the one mistake must have led to exactly one error, with no
        // follow-up complaints. Without a root there is nothing more to check.
        if (root) {
            EXPECT_EQ(root->name, "Root") << c.text;
            EXPECT_EQ(errors.size(), 1u) << testing::PrintToString(Strings(errors));
        }
    }
}

TEST(TemplateLoader, BrokenComponentFieldKeepsItsDefaultAndTheRestLoads)
{
    ContentFixture f;
    ContentErrors errors;
    GameObject* root = TemplateLoader::Load(
        R"({"name": "Root", "components": [{"type": "FanControler"}, {"type": "TestEnemy",
            "fields": {"speed": "fast", "mood": "Angry"}}], "children": [{"name": "Next"}]})",
        "Level/Level 12", errors);
    ASSERT_NE(root, nullptr);
    // One for the unknown component and one for speed. Neither stops the loader: it goes on to the
    // next component, to mood after speed, and to the child.
    EXPECT_EQ(errors.size(), 2u);
    auto* enemy = root->GetComponent<TestEnemy>();
    ASSERT_NE(enemy, nullptr);
    EXPECT_EQ(enemy->speed, 1.0f);
    EXPECT_EQ(enemy->mood, Mood::Angry);
    EXPECT_NE(root->transform().Find("Next"), nullptr);
}

TEST(TemplateLoader, MissingOrBrokenTemplateLogsAndReturnsNull)
{
    ContentFixture f;
    LogCapture log;
    EXPECT_EQ(Resources::Load<GameObject>("Level/Level 99"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Resources.Load('Level/Level 99'): missing template 'Level/Level 99'"));
}

TEST(TemplateLoader, TemplateExistsLooksUnderTheContentRootOnly)
{
    ContentFixture f;
    // Level is a folder, since Level/Level 1 lies in it, and a folder is not a template.
    const struct
    {
        const char* path;
        bool exists;
    } cases[] = {
        {"Level/Level 1", true},     {"Fx/Spark", true}, {"Level/Level 2", false}, {"Level", false},
        {"../good/Fx/Spark", false}, // never outside the root
        {"/etc/passwd", false},      {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Resources::TemplateExists(c.path), c.exists) << c.path;
    // Comes last, because the table needs the old root. Level/Level 1 was just found there, so a
    // remembered answer would show up as true.
    Resources::SetContentRoot(Fixtures("broken"));
    EXPECT_FALSE(Resources::TemplateExists("Level/Level 1")) << "a new root forgets the old one's templates";
}

TEST(TemplateLoader, DeepInputIsRejectedWithoutExhaustingTheStack)
{
    ContentFixture f;
    // A reader that calls itself for each bracket would go 100000 calls deep. The limit of 160
    // levels has to stop it before that, with one error and no object.
    const std::string brackets(100000, '[');
    ContentErrors errors;
    EXPECT_EQ(TemplateLoader::Load(brackets, "Deep", errors), nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].ToString(), "Deep: nested deeper than 160 levels; not read");

    // Brackets inside strings and comments are not nesting.
    EXPECT_EQ(JsonReader::Depth(R"({"a": "[[[[", /* {{{{ */ "b": [1]} // [[[)", 100), 2);

    // 70 objects, each the only child of the one before: the JSON is shallow enough to read,
    // the objects below level 64 are left out.
    std::string text;
    // An object and its children array are two JSON levels, so 70 objects make 140, under the
    // limit of 160. That lets the separate limit of 64 objects be the one that is hit.
    for (int i = 0; i < 70; ++i)
        text += R"({"name": "L)" + std::to_string(i + 1) + R"(", "children": [)";
    for (int i = 0; i < 70; ++i)
        text += "]}";
    errors.clear();
    GameObject* root = TemplateLoader::Load(text, "Deep", errors);
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(errors.size(), 1u);
    // L65 is the first object past the limit. The six from L65 to L70 go together with one error.
    EXPECT_NE(errors[0].ToString().find("/L65: objects nested deeper than 64 levels"), std::string::npos)
        << errors[0].ToString();
    int depth = 1;
    for (Transform* t = &root->transform(); t->childCount() > 0; t = &t->GetChild(0))
        ++depth;
    EXPECT_EQ(depth, 64);
}

TEST(TemplateLoader, TemplateThatIncludesItselfIsReportedNotFollowed)
{
    ContentFixture f;
    const auto dir = std::filesystem::temp_directory_path() / "tumbla-content-cycle";
    std::filesystem::create_directories(dir / "Fx");
    {
        // The file names itself twice. As a child it would have to be copied into itself without
        // end, so that child is refused; as an asset field it is only a pointer, which can be set
        // to the template being loaded.
        std::ofstream(dir / "Fx" / "Loop.json") << R"({"children": [{"template": "Fx/Loop"}],
            "components": [{"type": "TestController", "fields": {"spark": {"asset": "Fx/Loop"}}}]})";
    }
    Resources::SetContentRoot(dir);
    LogCapture log;
    GameObject* loop = Resources::Load<GameObject>("Fx/Loop");
    ASSERT_NE(loop, nullptr);
    EXPECT_TRUE(log.Contains("Fx/Loop: Loop/children[0]: template: template 'Fx/Loop' includes itself"));
    EXPECT_EQ(loop->GetComponent<TestController>()->spark.Get(), loop) << "a template may name itself by path";
    std::filesystem::remove_all(dir);
}

TEST(TemplateLoader, ReferencePathsPickTheFirstChildOfEachName)
{
    ContentFixture f;
    // Two siblings named "A": paths go through the first, as Transform::Find does.
    const std::string text = R"({"children": [
        {"name": "A", "components": [{"type": "TestEnemy", "fields": {
            "home": {"ref": "A"}, "buddy": {"ref": "A/B", "component": "TestEnemy"}}}]},
        {"name": "A", "children": [{"name": "B", "components": [{"type": "TestEnemy"}]}]},
        {"name": "C", "components": [{"type": "TestEnemy", "fields": {"buddy": {"ref": "C", "component": "TestEnemy"}}}]}]})";
    ContentErrors errors;
    GameObject* root = TemplateLoader::Load(text, "Twins", errors);
    ASSERT_NE(root, nullptr);
    auto* first = root->transform().GetChild(0).gameObject().GetComponent<TestEnemy>();
    auto* c = root->transform().GetChild(2).gameObject().GetComponent<TestEnemy>();
    EXPECT_EQ(first->home.Get(), &root->transform().GetChild(0));
    EXPECT_EQ(first->buddy.Get(), nullptr);
    EXPECT_EQ(c->buddy.Get(), c);
    EXPECT_EQ(Strings(errors),
              std::vector<std::string>{"Twins: Twins/A: components[0] TestEnemy.buddy: no object 'A/B' here"});
}

// The cap counts the objects of the file and those its template instances copy in; past it,
// nothing is loaded.
TEST(TemplateLoader, TemplatePastTheObjectCapIsRefused)
{
    ContentFixture f;
    // Makes a root with the given number of bare children, so children + 1 objects in all. The
    // comma goes before each child but the first.
    auto flat = [](size_t children) {
        std::string text = R"({"children": [)";
        for (size_t i = 0; i < children; ++i)
            text += i ? R"(,{"name": "x"})" : R"({"name": "x"})";
        return text + "]}";
    };
    ContentErrors errors;
    // kMaxObjects is 200000, so with the root this is 200001 objects, one too many.
    EXPECT_EQ(TemplateLoader::Load(flat(TemplateLoader::kMaxObjects), "Huge", errors), nullptr);
    EXPECT_EQ(Strings(errors), std::vector<std::string>{"Huge: more than 200000 objects; not loaded"});

    const auto dir = std::filesystem::temp_directory_path() / "tumbla-content-cap";
    std::filesystem::create_directories(dir / "Fx");
    // 99999 children and a root make 100000 objects. The outer root and one copy come to 100001,
    // which fits; the second copy brings the total to 200001, so the error names Two.
    std::ofstream(dir / "Fx" / "Block.json") << flat(TemplateLoader::kMaxObjects / 2 - 1);
    Resources::SetContentRoot(dir);
    // Taken after the root change, which forgets the old root's templates, so that change cannot
    // disturb the comparison.
    const size_t before = Runtime::Current().ObjectCount();
    errors.clear();
    EXPECT_EQ(
        TemplateLoader::Load(R"({"children": [{"template": "Fx/Block"}, {"template": "Fx/Block", "name": "Two"}]})",
                             "Twice", errors),
        nullptr);
    EXPECT_EQ(Strings(errors), std::vector<std::string>{"Twice: Twice/Two: more than 200000 objects; not loaded"});
    // Fx/Block stays as a cached template with its 100000 objects; the outer root and whatever was
    // copied for Twice are gone again.
    EXPECT_EQ(Runtime::Current().ObjectCount(), before + TemplateLoader::kMaxObjects / 2)
        << "only the block template itself stays loaded";
    std::filesystem::remove_all(dir);
}
