/*
 * Checks the search for levels that are near copies of one another, using the shipped levels as
 * material. One test builds a temporary content folder from a shipped level, an altered copy of it
 * and an unrelated level, and expects the copy to be reported along with its source. The other
 * runs the same check over the shipped content and then compares two layouts directly.
 */
#include "app/LevelLayoutCheck.h"

#include "engine/content/JsonReader.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

nlohmann::json ShippedLevel(int n)
{
    std::stringstream text;
    // The input stream is a temporary that lives until the end of the statement, just long enough
    // for its buffer to be copied.
    text << std::ifstream(fs::path(TUMBLA_CONTENT_DIR) / "Level" / ("Level " + std::to_string(n) + ".json")).rdbuf();
    nlohmann::json doc;
    std::string error;
    // An EXPECT, because the fatal assertions cannot be used in a function that returns a value;
    // on failure the document is still returned.
    EXPECT_TRUE(engine::JsonReader::Parse(text.str(), doc, error)) << error;
    return doc;
}

// A content folder holding the given level templates.
class LevelFolder
{
public:
    // The name depends on the process id alone, so only one LevelFolder may exist at a time in a
    // process. The constructor clears whatever an earlier process with the same id left there.
    LevelFolder() : path(fs::temp_directory_path() / ("tumbla-layouts-" + std::to_string(::getpid())))
    {
        fs::remove_all(path);
        fs::create_directories(path / "Level");
    }
    ~LevelFolder() { fs::remove_all(path); }
    void Put(int n, const nlohmann::json& level) const
    {
        // Uses the same folder and file name pattern that ShippedLevel reads.
        std::ofstream(path / "Level" / ("Level " + std::to_string(n) + ".json")) << level.dump(2);
    }
    fs::path path;
};

} // namespace

TEST(LevelLayoutCheck, APlantedCopyWithOneObjectMovedIsNamedWithItsOriginal)
{
    struct Case
    {
        const char* name;
        // Added to the x position of the Ground object; everything else stays where it was.
        double moveBy;
        bool mirror;
        size_t problems;
    };
    // The two shifts bracket the tolerance: 0.1 still counts as a copy, 1 no longer does.
    const Case cases[] = {
        {"moved by 0.1", 0.1, false, 1},
        {"a mirror image", 0.0, true, 1},
        {"moved by 1", 1.0, false, 0},
    };
    for (const Case& c : cases) {
        LevelFolder folder;
        const nlohmann::json original = ShippedLevel(2);
        nlohmann::json copy = original;
        // Returns a reference into the copy so that callers edit it in place. Having nothing to
        // refer to when the name is missing, it throws, which fails the test.
        auto child = [&copy](const char* name) -> nlohmann::json& {
            for (auto& object : copy["children"])
                if (object.value("name", "") == name)
                    return object;
            throw std::runtime_error(std::string("level 2 has no ") + name);
        };
        child("Ground")["position"][0] = child("Ground")["position"][0].get<double>() + c.moveBy;
        if (c.mirror) {
            copy["scale"] = {-1, 1, 1};
            for (auto& part : copy["children"])
                if (part.contains("position"))
                    part["position"][0] = -part["position"][0].get<double>();
            // The loop above reaches only the root's direct children, so the objects inside
            // Enemies need their own sign change: an x of 2 becomes -2.
            for (auto& enemy : child("Enemies")["children"])
                enemy["position"][0] = -enemy["position"][0].get<double>();
        }
        folder.Put(2, original);
        folder.Put(11, copy);
        // A bystander that must not be reported; it would raise the number of problems.
        folder.Put(3, ShippedLevel(3));
        const engine::ContentErrors problems = app::CheckLevelLayouts(folder.path.string());
        ASSERT_EQ(problems.size(), c.problems) << c.name;
        if (c.problems > 0) {
            // The copy, level 11, is the file blamed, and level 2 appears in the message as the
            // one it resembles.
            EXPECT_EQ(problems[0].file, "Level/Level 11") << c.name;
            EXPECT_NE(problems[0].message.find("Level/Level 2"), std::string::npos) << problems[0].message;
        }
    }
}

TEST(LevelLayoutCheck, TheShippedLevelsAreNoNearCopiesOfEachOther)
{
    EXPECT_TRUE(app::CheckLevelLayouts(TUMBLA_CONTENT_DIR).empty());
    // Same objects, one of another kind: not a copy.
    std::vector<app::LayoutObject> a = app::LevelLayout(ShippedLevel(1));
    std::vector<app::LayoutObject> b = a;
    ASSERT_FALSE(b.empty());
    EXPECT_TRUE(app::NearCopies(a, b));
    // Positions and object count stay equal, so only the kind of the last object can make the
    // answer change.
    b.back().kind = "Enemy/Ally";
    EXPECT_FALSE(app::NearCopies(a, b));
}
