/*
 * Checks how pictures and line points behave at the edges of their input. Sprites are loaded by
 * resource path, so repeated loads give one shared copy and follow a changed content root. Failed
 * loads give null and a logged error, and bad line indices are logged and otherwise ignored.
 */
#include "engine/content/Resources.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "support/HeadlessApp.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace engine;

namespace {

TEST(Sprite, LoadsContentPicturesByResourcePathOnce)
{
    auto a = Sprite::Load("Img/Circle");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->name, "Circle");
    EXPECT_EQ(a->size(), Vector2(1.28f, 1.28f));
    EXPECT_EQ(Sprite::Load("Img/Circle"), a);
}

TEST(Sprite, ResourcePathsFollowTheContentRootOfResources)
{
    const auto root = std::filesystem::temp_directory_path() / "tumbla-sprite-root";
    std::filesystem::create_directories(root / "Img");
    // Only.png exists under the temporary root alone, so a successful load shows the new root is
    // in use.
    std::filesystem::copy_file(Resources::FileOf("Img/Circle", ".png"), root / "Img" / "Only.png",
                               std::filesystem::copy_options::overwrite_existing);
    RegisterRenderTypes();
    const auto previous = Resources::ContentRoot();
    Resources::SetContentRoot(root);
    EXPECT_NE(Sprite::Load("Img/Only"), nullptr);
    EXPECT_EQ(Sprite::Load("Img/Only"), Resources::Load<Sprite>("Img/Only")) << "one copy of the picture";
    // The root is shared state, so it is put back before the folder goes, or later tests would
    // search a deleted directory.
    Resources::SetContentRoot(previous);
    std::filesystem::remove_all(root);
}

TEST(Sprite, BrokenOrMissingPicturesAreLoggedAndNull)
{
    const auto broken = std::filesystem::temp_directory_path() / "tumbla_broken.png";
    std::ofstream(broken) << "not a png";
    LogCapture log;
    EXPECT_EQ(Texture::Load(broken.string()), nullptr);
    EXPECT_EQ(Sprite::Load("Img/NoSuchPicture"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "tumbla_broken.png"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Img/NoSuchPicture"));
}

TEST(LineRenderer, OutOfRangePointsAreLoggedAndIgnored)
{
    testing_support::HeadlessApp app;
    auto& line = app.Spawn<LineRenderer>("Trail");
    line.SetPositionCount(2);
    LogCapture log;
    // With two points the valid indices are 0 and 1, so 2 is the first one past the end.
    line.SetPosition(2, {1.0f, 1.0f, 0.0f});
    EXPECT_EQ(line.GetPosition(-1), Vector3::zero());
    EXPECT_EQ(log.Count("Trail"), 2);
    line.SetPosition(1, {3.0f, 0.0f, 0.0f});
    // Growing keeps the points already set and adds new ones at zero.
    line.SetPositionCount(3);
    EXPECT_EQ(line.GetPosition(1), Vector3(3.0f, 0.0f, 0.0f));
    EXPECT_EQ(line.GetPosition(2), Vector3::zero());
}

} // namespace
