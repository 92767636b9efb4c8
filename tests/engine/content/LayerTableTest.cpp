/*
 * Writes a layer table into a temporary content root and checks that its names work for objects,
 * for masks and in template JSON. The position of a name in the table is its layer number. Layer
 * names are shared by the whole process, so the tests here restore them when they end, and
 * LayerTable::EnsureApplied is called after each change of content root to bring the names in line
 * with it.
 */
#include "ContentTestTypes.h"

#include "engine/content/LayerTable.h"
#include "engine/content/TemplateLoader.h"
#include "engine/core/LayerMask.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

using namespace content_test;

namespace {

// A content root whose layer table names layers 8 and 9.
class LayerTableTest : public ::testing::Test
{
protected:
    // Runs after f has been constructed, so this root replaces the one the ContentFixture set.
    // "Dot" has eight entries before it and becomes layer 8, and "Blocking" becomes 9.
    void SetUp() override
    {
        std::filesystem::create_directories(mDir / "Config");
        std::ofstream(mDir / "Config" / "Layers.json")
            << R"({"type": "LayerTable", "fields": {"names": ["Default", "", "", "", "", "", "", "", "Dot", "Blocking"]}})";
        Resources::SetContentRoot(mDir);
        LayerTable::EnsureApplied();
    }
    void TearDown() override
    {
        // The root goes back to the good set and the names are applied again before the folder is
        // deleted, so later tests in the process do not see "Dot" or "Blocking".
        Resources::SetContentRoot(Fixtures("good"));
        LayerTable::EnsureApplied();
        std::filesystem::remove_all(mDir);
    }

    ContentFixture f;
    // One folder per test: ctest runs the cases of this fixture side by side.
    std::filesystem::path mDir =
        std::filesystem::temp_directory_path() /
        (std::string("tumbla-layer-table-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
};

} // namespace

TEST_F(LayerTableTest, ContentNamesLayersForObjectsAndMasks)
{
    EXPECT_EQ(LayerMask::NameToLayer("Dot"), 8);
    EXPECT_EQ(LayerMask::LayerToName(9), "Blocking");
    // An unknown name adds no bit, so the result is 256 + 512 = 768.
    EXPECT_EQ(LayerMask::GetMask({"Dot", "Blocking", "Nowhere"}), (1 << 8) | (1 << 9));

    // A mask can be written as one name, a list of names or a plain number. "Default" is layer 0,
    // so the list gives 1 + 512 = 513; -1 has all bits set and an empty list has none.
    const struct
    {
        const char* sees;
        int mask;
    } cases[] = {{R"("Dot")", 1 << 8}, {R"(["Default", "Blocking"])", 1 | (1 << 9)}, {"-1", -1}, {"[]", 0}};
    for (const auto& c : cases) {
        ContentErrors errors;
        const std::string text = std::string(R"({"name": "Root", "layer": "Blocking", "components": [)") +
                                 R"({"type": "TestEnemy", "fields": {"sees": )" + c.sees + "}}]}";
        GameObject* root = TemplateLoader::Load(text, "Level/Level 1", errors);
        ASSERT_NE(root, nullptr) << c.sees;
        EXPECT_TRUE(errors.empty()) << c.sees << ": " << errors.front().ToString();
        EXPECT_EQ(root->layer, 9);
        EXPECT_EQ(root->GetComponent<TestEnemy>()->sees.value, c.mask) << c.sees;
    }
}

TEST_F(LayerTableTest, ANewRootWithoutATableKeepsOnlyTheEngineNames)
{
    ASSERT_EQ(LayerMask::NameToLayer("Dot"), 8);
    Resources::SetContentRoot(Fixtures("good"));
    LayerTable::EnsureApplied();
    // The good set has no layer table, so "Dot" must be forgotten, while the engine's own name for
    // layer 5 remains.
    EXPECT_EQ(LayerMask::NameToLayer("Dot"), -1);
    EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
}

TEST(LayerMask, ANameBelongsToOneLayer)
{
    LayerMask::ResetLayerNames();
    EXPECT_TRUE(LayerMask::SetLayerName(12, "Pet"));
    EXPECT_FALSE(LayerMask::SetLayerName(13, "Pet")) << "two layers may not share a name";
    // Layers run from 0 to 31, so 32 is refused whatever the name.
    EXPECT_FALSE(LayerMask::SetLayerName(32, "Bee"));
    EXPECT_TRUE(LayerMask::SetLayerName(12, "")) << "an empty name clears the layer";
    EXPECT_EQ(LayerMask::NameToLayer("Pet"), -1);
    EXPECT_EQ(LayerMask::NameToLayer(""), -1);
    LayerMask::ResetLayerNames();
}
