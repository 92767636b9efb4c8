/*
 * Points Resources at a content folder, has SceneManager load scenes from it, then checks the live
 * objects and the log. SceneLoader links the two: once installed, it supplies the build list and
 * builds scenes from JSON. Work done ahead, by an async request or by BuildAhead, must stay silent
 * about problems until the real load. The content root, the registry and the note counter outlive
 * a single call, so a test that loads scenes from its own folder sets the root first and installs
 * the loader after that.
 */
#include "ContentTestTypes.h"

#include "engine/content/SceneLoader.h"
#include "engine/core/ObjectApi.h"
#include "engine/scenes/SceneManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace content_test;

namespace {
// A content folder the test writes.
struct ScratchContent
{
    // Empties the folder first, since a run stopped midway never reaches the destructor and can
    // leave files behind.
    explicit ScratchContent(const std::string& name) : root(std::filesystem::path(::testing::TempDir()) / name)
    {
        std::filesystem::remove_all(root);
    }
    ~ScratchContent() { std::filesystem::remove_all(root); }
    // Replaces the whole file if it exists, which is how the tests edit a scene. The temporary
    // stream closes at the end of its statement, so the text is on disk before the next load reads
    // it.
    void Write(const std::string& path, const std::string& text) const
    {
        const std::filesystem::path file = root / path;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    std::filesystem::path root;
};

// Notes whose loads are counted; a note reading "bad" reports a problem, as a broken file does.
class CountedNote final : public Asset
{};
int gNoteLoads = 0;
void RegisterCountedNotes()
{
    Resources::RegisterLoader<CountedNote>({".note"}, [](const std::filesystem::path& file, std::string& error) {
        ++gNoteLoads;
        std::string text;
        if (!Resources::ReadText(file, text, error))
            return std::shared_ptr<CountedNote>();
        // The problem is reported but the note is still returned, so the load succeeds with a
        // complaint.
        if (text == "bad")
            Resources::Report({{file.filename().string(), "", "", "a bad note"}});
        return std::make_shared<CountedNote>();
    });
}

class SceneLoaderTest : public ::testing::Test
{
protected:
    void SetUp() override { SceneLoader::Install(); }
    // Runs before f is destroyed, so the registry is cleared while the fixture still stands.
    void TearDown() override { SceneManager::ClearRegistry(); }
    ContentFixture f;
};
} // namespace

TEST_F(SceneLoaderTest, BuildListComesFromContent)
{
    EXPECT_EQ(SceneManager::BuildList(), (std::vector<std::string>{"Menu", "Play"}));
    EXPECT_TRUE(SceneManager::Exists("Play"));
    EXPECT_FALSE(SceneManager::Exists("Nowhere"));
}

TEST_F(SceneLoaderTest, LoadsByNameAndByBuildIndex)
{
    SceneManager::LoadScene("Menu");
    f.RunFrame();
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Menu");
    GameObject* menu = GameObject::Find("Menu Root");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->GetComponent<TestController>()->title, "Menu");
    EXPECT_TRUE(menu->GetComponent<TestController>()->IsAwake());

    SceneManager::LoadScene(1);
    f.RunFrame();
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Play");
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 1);
    EXPECT_EQ(GameObject::Find("Menu Root"), nullptr);
    GameObject* game = GameObject::Find("Game");
    ASSERT_NE(game, nullptr);
    GameObject* trail = GameObject::Find("Trail");
    ASSERT_NE(trail, nullptr);
    EXPECT_EQ(game->GetComponent<TestController>()->target.Get(), trail)
        << "scene references start at a root's name and reach into template copies";
    EXPECT_EQ(trail->transform().parent()->gameObject().name, "Stage");
    GameObject* level = GameObject::Find("Level 1");
    ASSERT_NE(level, nullptr) << "a template placed in a scene keeps its name";
    EXPECT_EQ(level->transform().position(), Vector3(0, -3, 0));
    // The enemy's reference must lead to the controller of this placed copy, not to the one in the
    // sleeping template, and unlike the template the copy wakes.
    auto* e1 = level->transform().Find("Enemies/Enemy (1)")->gameObject().GetComponent<TestEnemy>();
    EXPECT_EQ(e1->controller.Get(), level->GetComponent<TestController>());
    EXPECT_TRUE(e1->IsAwake());
}

TEST_F(SceneLoaderTest, BrokenSceneLoadsWhatItCanAndSaysWhy)
{
    Resources::SetContentRoot(Fixtures("broken"));
    LogCapture log;
    SceneManager::LoadScene("Cut");
    f.RunFrame();
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Cut");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Scenes/Cut: not valid JSON"));
}

TEST_F(SceneLoaderTest, AnEditedSceneFileIsBuiltFromItsNewText)
{
    ScratchContent content("scene-edits");
    content.Write("Scenes/BuildList.json", R"(["Stage"])");
    content.Write("Scenes/Stage.json", R"({"objects": [{"name": "Before"}]})");
    Resources::SetContentRoot(content.root);
    // SetUp installed the loader while the fixture's own content was set, so it is installed again
    // for this folder's build list.
    SceneLoader::Install();
    SceneManager::LoadScene("Stage");
    f.RunFrame();
    ASSERT_NE(GameObject::Find("Before"), nullptr);

    // Before and After! have six characters each, so the file keeps its size and a check by size
    // alone would miss the edit.
    content.Write("Scenes/Stage.json", R"({"objects": [{"name": "After!"}]})");
    SceneManager::LoadScene("Stage");
    f.RunFrame();
    EXPECT_EQ(GameObject::Find("Before"), nullptr);
    EXPECT_NE(GameObject::Find("After!"), nullptr);

    LogCapture log;
    // Cut off inside the array. The old scene must go even though there is nothing to put in its
    // place.
    content.Write("Scenes/Stage.json", R"({"objects": [)");
    SceneManager::LoadScene("Stage");
    f.RunFrame();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Scenes/Stage: not valid JSON"));
    EXPECT_EQ(GameObject::Find("After!"), nullptr) << "a broken edit builds nothing stale";
}

TEST_F(SceneLoaderTest, ABackgroundLoadLoadsTheAssetsOfItsSceneAndItsTemplatesAhead)
{
    RegisterCountedNotes();
    ScratchContent content("scene-prefetch");
    content.Write("Notes/Title.note", "fine");
    content.Write("Notes/Spark.note", "fine");
    // title is a text field, so the prefetch has to recognise the note by the path in the value.
    // Only the template names this note; the scene file alone does not show it.
    content.Write("Fx/Spark.json",
                  R"({"components": [{"type": "TestController", "fields": {"title": "Notes/Spark"}}]})");
    content.Write("Scenes/BuildList.json", R"(["Stage"])");
    content.Write("Scenes/Stage.json", R"({"objects": [{"name": "Root", "components": [{"type": "TestController",
        "fields": {"title": "Notes/Title", "spark": {"asset": "Fx/Spark"}}}]}]})");
    Resources::SetContentRoot(content.root);
    SceneLoader::Install();
    gNoteLoads = 0;
    auto load = SceneManager::LoadSceneAsync("Stage");
    ASSERT_NE(load, nullptr);
    // Holds the scene back, and no frame is run in this test, so whatever is loaded was loaded
    // inside the LoadSceneAsync call.
    load->allowSceneActivation = false;
    // Stage names Notes/Title and Fx/Spark, and Fx/Spark names Notes/Spark: two notes, each loaded
    // once.
    EXPECT_EQ(gNoteLoads, 2) << "the scene's note and its template's, at the request";
    EXPECT_NE(Resources::Load<CountedNote>("Notes/Spark"), nullptr);
    EXPECT_EQ(gNoteLoads, 2) << "a later load finds it loaded";
    EXPECT_EQ(GameObject::Find("Root"), nullptr) << "nothing is built before the activation";
    const size_t objectsAhead = Runtime::Current().ObjectCount();
    EXPECT_NE(Resources::Load<GameObject>("Fx/Spark"), nullptr);
    EXPECT_EQ(Runtime::Current().ObjectCount(), objectsAhead) << "the scene's template was built at the request";
}

TEST_F(SceneLoaderTest, ATemplateWithAProblemIsBuiltAgainByTheLoadThatNeedsIt)
{
    ScratchContent content("scene-prefetch-bad-template");
    content.Write("Fx/Odd.json", R"({"name": "Odd", "colour": 3})");
    content.Write("Scenes/BuildList.json", R"(["Stage"])");
    content.Write("Scenes/Stage.json", R"({"objects": [{"name": "Root", "components": [{"type": "TestController",
        "fields": {"spark": {"asset": "Fx/Odd"}}}]}]})");
    Resources::SetContentRoot(content.root);
    SceneLoader::Install();
    LogCapture log;
    auto load = SceneManager::LoadSceneAsync("Stage");
    ASSERT_NE(load, nullptr);
    EXPECT_FALSE(log.Contains("colour")) << "nothing is told ahead";
    f.RunFrame();
    f.RunFrame();
    ASSERT_EQ(SceneManager::GetActiveScene().name, "Stage");
    EXPECT_TRUE(log.Contains("unknown key 'colour'")) << "told by the build that needs the template";
}

TEST_F(SceneLoaderTest, LoadingAheadLeavesAProblemForTheLoadThatNeedsIt)
{
    RegisterCountedNotes();
    ScratchContent content("scene-prefetch-bad");
    content.Write("Notes/Broken.note", "bad");
    Resources::SetContentRoot(content.root);
    LogCapture log;
    // The pair is a field name and its value. The load ahead meets the bad note but keeps quiet.
    Resources::Prefetch({{"title", "Notes/Broken"}});
    EXPECT_FALSE(log.Contains("a bad note"));
    Resources::Load<CountedNote>("Notes/Broken");
    EXPECT_TRUE(log.Contains("a bad note")) << "reported once, by the load that needs it";
}

TEST_F(SceneLoaderTest, ASceneBuiltAheadLoadsAsIfBuiltAtItsLoad)
{
    ScratchContent content("scene-ahead");
    content.Write("Fx/Spark.json", R"({"components": [{"type": "TestController", "fields": {"title": "spark"}}]})");
    content.Write("Scenes/BuildList.json", R"(["Stage", "Other"])");
    content.Write("Scenes/Other.json", R"({"objects": [{"name": "Elsewhere"}]})");
    content.Write("Scenes/Stage.json", R"({"objects": [
        {"name": "Boss", "components": [{"type": "TestController", "fields": {"target": {"ref": "Crowd/Minion"}}}],
         "children": [{"name": "Shield", "components": [{"type": "TestEnemy"}]}]},
        {"name": "Crowd", "children": [{"name": "Minion", "components": [{"type": "TestEnemy"}]}]},
        {"template": "Fx/Spark", "name": "Flash"}]})");
    Resources::SetContentRoot(content.root);
    SceneLoader::Install();
    // An ordinary load comes first, as the measure for the one built ahead. Its hook events are
    // copied, because the list is cleared below.
    SceneManager::LoadScene("Stage");
    f.RunFrame();
    const std::vector<std::string> built = Events();

    SceneLoader::BuildAhead("Stage");
    // The roots are Boss, Crowd and Flash in file order. The pointers are kept so that the checks
    // after the load can show these same objects in the scene, not a second build.
    const std::vector<GameObject*> ahead = SceneLoader::BuiltAheadRoots("Stage");
    ASSERT_EQ(ahead.size(), 3u);
    // Made after the build ahead but before the load, and kept through it. An ordinary load would
    // create the scene after this object, so the objects built ahead have to end up with newer
    // instance ids, and Find has to meet this Boss first.
    GameObject& between = GameObject::Create("Boss");
    DontDestroyOnLoad(&between);
    Events().clear();
    SceneManager::LoadScene("Stage");
    f.RunFrame();
    EXPECT_EQ(Events(), built) << "the same hooks in the same order";
    EXPECT_TRUE(SceneLoader::BuiltAheadRoots("Stage").empty()) << "taken by the load";
    ASSERT_EQ(ahead[0]->name, "Boss");
    EXPECT_NE(ahead[0]->sceneHandle(), GameObject::kNoScene);
    EXPECT_EQ(ahead[0]->transform().GetSiblingIndex(), 0);
    EXPECT_EQ(ahead[2]->transform().GetSiblingIndex(), 2);
    EXPECT_GT(ahead[0]->GetInstanceID(), between.GetInstanceID());
    EXPECT_EQ(GameObject::Find("Boss"), &between) << "the scene is last in the creation order";
    EXPECT_EQ(ahead[0]->GetComponent<TestController>()->target.Get(), GameObject::Find("Minion"));
    EXPECT_EQ(GameObject::Find("Flash")->GetComponent<TestController>()->title, "spark");

    // One scene is kept ahead; another load lets it go.
    SceneLoader::BuildAhead("Stage");
    // Stage has five game objects, present twice here: active and ahead. Counting game objects
    // alone, dropping both sets and adding Other's one changes the total by 1 - 10 = -9. If the
    // set ahead stayed, the change would be 1 - 5 = -4 and the check would fail.
    const size_t objects = Runtime::Current().ObjectCount();
    SceneManager::LoadScene("Other");
    f.RunFrame();
    EXPECT_TRUE(SceneLoader::BuiltAheadRoots("Stage").empty());
    EXPECT_LT(Runtime::Current().ObjectCount(), objects - 5);

    // A file edited after its build ahead is built from its new text.
    SceneLoader::BuildAhead("Stage");
    // Shows that a build ahead exists when the file changes; otherwise the load below would read
    // the new text anyway and prove nothing.
    ASSERT_EQ(SceneLoader::BuiltAheadRoots("Stage").size(), 3u);
    content.Write("Scenes/Stage.json", R"({"objects": [{"name": "After!"}]})");
    SceneManager::LoadScene("Stage");
    f.RunFrame();
    EXPECT_EQ(GameObject::Find("Minion"), nullptr);
    EXPECT_NE(GameObject::Find("After!"), nullptr);
}

TEST_F(SceneLoaderTest, ASceneWithAProblemIsNotBuiltAheadAndItsLoadTellsItOnce)
{
    // The problems sit in different places: inside a template the scene uses, in a component's
    // type name, and in a reference to an object that is not there. told is a fragment of the one
    // message expected.
    const struct
    {
        const char* name;
        const char* scene;
        const char* told;
    } cases[] = {
        {"template", R"({"objects": [{"name": "Root", "components": [{"type": "TestController",
            "fields": {"spark": {"asset": "Fx/Odd"}}}]}]})",
         "unknown key 'colour'"},
        {"component", R"({"objects": [{"name": "Root", "components": [{"type": "FanControler"}]}]})", "FanControler"},
        {"reference", R"({"objects": [{"name": "Root", "components": [{"type": "TestController",
            "fields": {"target": {"ref": "Nowhere"}}}]}]})",
         "Nowhere"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchContent content(std::string("scene-ahead-bad-") + c.name);
        content.Write("Fx/Odd.json", R"({"name": "Odd", "colour": 3})");
        content.Write("Scenes/BuildList.json", R"(["Stage"])");
        content.Write("Scenes/Stage.json", c.scene);
        Resources::SetContentRoot(content.root);
        SceneLoader::Install();
        LogCapture log;
        SceneLoader::BuildAhead("Stage");
        EXPECT_TRUE(SceneLoader::BuiltAheadRoots("Stage").empty());
        EXPECT_TRUE(log.lines.empty()) << "nothing is told ahead";
        SceneManager::LoadScene("Stage");
        f.RunFrame();
        // Zero would mean the attempt ahead swallowed the problem, two that both attempts told it.
        EXPECT_EQ(log.Count(c.told), 1) << "told once, by the load";
        EXPECT_NE(GameObject::Find("Root"), nullptr) << "the load builds what it can";
    }
}
