/*
 * Checks the window layer from its arithmetic up to the running loop. The first tests call the
 * letterbox and key mapping functions directly and need no display. The WindowSmoke tests run
 * RunWindow on an X display, with a callback that the loop calls before a frame; the callback
 * counts its calls and pushes SDL events at chosen ones. What the events did is then read from the
 * runtime, its components and the files written, after the loop has returned.
 */
#include "XServer.h"

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ScreenCapture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/window/KeyMapping.h"
#include "engine/window/Window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using namespace engine;

namespace {

// The scale is the smaller of the two side ratios. For 1000 × 800 it is 800 / 1280 = 0.625, so the
// width is 720 × 0.625 = 450 and each bar (1000 - 450) / 2 = 275. A side of zero gives an empty
// rectangle.
TEST(Letterbox, KeepsThePortraitShapeCentred)
{
    const struct
    {
        int w, h;
        Rect expected;
    } cases[] = {
        {450, 800, {0.0f, 0.0f, 450.0f, 800.0f}},    // same shape: no bars
        {1000, 800, {275.0f, 0.0f, 450.0f, 800.0f}}, // wide: bars left and right
        {450, 1000, {0.0f, 100.0f, 450.0f, 800.0f}}, // tall: bars top and bottom
        {0, 800, {}},                                // minimised
    };
    for (const auto& c : cases)
        EXPECT_EQ(Letterbox(c.w, c.h, 720, 1280), c.expected) << c.w << "x" << c.h;
}

TEST(Letterbox, WindowPixelsMapToScreenPointsFromTheBottomLeft)
{
    // Window y grows downwards and screen y upwards, so y is flipped inside the box. For (500,
    // 400), x is (500 - 275) / 0.625 = 360 and y is (800 - 400) / 0.625 = 640.
    const Rect box = Letterbox(1000, 800, 720, 1280);
    EXPECT_EQ(WindowToScreen({275.0f, 800.0f}, box, 720, 1280), Vector2(0.0f, 0.0f));
    EXPECT_EQ(WindowToScreen({725.0f, 0.0f}, box, 720, 1280), Vector2(720.0f, 1280.0f));
    EXPECT_EQ(WindowToScreen({500.0f, 400.0f}, box, 720, 1280), Vector2(360.0f, 640.0f));
}

// Both enter keys become the same game key, and a key the game has no use for gives None.
TEST(KeyMapping, SdlKeysBecomeGameKeys)
{
    const struct
    {
        SDL_Keycode sdl;
        KeyCode key;
    } cases[] = {{SDLK_a, KeyCode::A},
                 {SDLK_z, KeyCode::Z},
                 {SDLK_0, KeyCode::Alpha0},
                 {SDLK_F11, KeyCode::F11},
                 {SDLK_RETURN, KeyCode::Return},
                 {SDLK_KP_ENTER, KeyCode::Return},
                 {SDLK_BACKSPACE, KeyCode::Backspace},
                 {SDLK_CAPSLOCK, KeyCode::None}};
    for (const auto& c : cases)
        EXPECT_EQ(KeyCodeFromSdl(c.sdl), c.key) << SDL_GetKeyName(c.sdl);
}

// The server member is built before SetUp runs, so its result is known there, and a skip in SetUp
// keeps the test body from running at all.
class WindowSmoke : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!server.available())
            GTEST_SKIP() << "no X server: " << server.why();
    }
    window_test::XServer server;
};

TEST_F(WindowSmoke, OpensDrawsTakesAScreenshotAndCloses)
{
    Runtime runtime;
    auto& cam = GameObject::Create("Main Camera").AddComponent<Camera>();
    cam.backgroundColor = {0.2f, 0.6f, 0.4f, 1.0f};
    GameObject& canvas = GameObject::Create("Canvas");
    canvas.AddComponent<Canvas>();
    GameObject& buttonObject = GameObject::Create("Button", &canvas.transform());
    auto& rt = buttonObject.AddComponent<RectTransform>();
    rt.sizeDelta = {200.0f, 100.0f};
    buttonObject.AddComponent<Image>();
    int clicks = 0;
    buttonObject.AddComponent<Button>().onClick.AddListener([&] { ++clicks; });

    const auto folder = std::filesystem::temp_directory_path() / "tumbla_window_test";
    // A frame_3.png left by an earlier run would satisfy the check below even if nothing was
    // captured.
    std::filesystem::remove_all(folder);
    WindowOptions options;
    options.maxFrames = 8;
    options.captureFrames = {3};
    options.captureFolder = folder.string();
    int frame = 0;
    // The window is 450 × 800: the screen centre (the button) is window pixel (225, 400).
    auto clickCentre = [&] {
        // The press goes in at the second call and the release at the third, so the button sees
        // them in separate frames, as one click.
        ++frame;
        if (frame != 2 && frame != 3)
            return;
        SDL_Event e{};
        e.type = frame == 2 ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = 225;
        e.button.y = 400;
        SDL_PushEvent(&e);
    };
    ASSERT_EQ(RunWindow(options, runtime, clickCentre), 0);

    EXPECT_TRUE(std::filesystem::exists(folder / "frame_3.png"));
    EXPECT_EQ(clicks, 1);
    auto& painter = runtime.GetSystem<RenderSystem>()->painter();
    // Pixel (5, 5) is far outside the 200 × 100 button in the centre, so it shows the camera's
    // background colour. The tolerance leaves room for rounding to 8-bit channels.
    const Color corner = painter.ReadPixel(5, 5);
    EXPECT_NEAR(corner.g, 0.6f, 0.01f);
    // The loop has already returned here; the last picture must still be there to save.
    EXPECT_TRUE(ScreenCapture::SaveScreenshot((folder / "last.png").string()));
}

// Records the frame and place of every press it sees.
class PressRecorder : public MonoBehaviour
{
public:
    std::vector<int> frames;
    std::vector<Vector3> places;

protected:
    void Update() override
    {
        if (Input::GetMouseButtonDown(0)) {
            frames.push_back(Time::frameCount);
            places.push_back(Input::mousePosition());
        }
    }
};

TEST_F(WindowSmoke, EventsPostedBeforeAFrameReachThatFrame)
{
    Runtime runtime;
    GameObject::Create("Main Camera").AddComponent<Camera>();
    auto& recorder = GameObject::Create("Recorder").AddComponent<PressRecorder>();
    WindowOptions options;
    options.maxFrames = 6;
    std::vector<int> postedAt;
    int calls = 0;
    auto press = [&] {
        // Before the third and the fifth frame: a press, then its release, both in one frame.
        ++calls;
        if (calls != 3 && calls != 5)
            return;
        // With the release in the same frame, the button is already up when the frame runs; the
        // press must be reported all the same.
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event e{};
            e.type = type;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = 225;
            e.button.y = 200;
            SDL_PushEvent(&e);
        }
        // The counter still holds the previous frame's number at this point, so the frame about to
        // run is one higher.
        postedAt.push_back(Time::frameCount + 1);
    };
    ASSERT_EQ(RunWindow(options, runtime, press), 0);

    ASSERT_EQ(postedAt.size(), 2u);
    // Comparing the whole lists catches a press that came a frame late, was lost or was seen
    // twice.
    EXPECT_EQ(recorder.frames, postedAt);
    ASSERT_EQ(recorder.places.size(), 2u);
    // Window pixel (225, 200) of a 450 × 800 window: the middle of the upper half.
    EXPECT_NEAR(recorder.places[0].x, 360.0f, 1.0f);
    // The scale is 450 / 720 = 0.625, so 200 window pixels are 320 screen pixels from the top, and
    // 1280 - 320 = 960 from the bottom.
    EXPECT_NEAR(recorder.places[0].y, 960.0f, 1.0f);
}

} // namespace

namespace {

TEST_F(WindowSmoke, CtrlQQuitsAndAWindowThatCannotBeSeenIsRefused)
{
    WindowOptions options;
    options.maxFrames = 30;
    {
        // SDL would fall back to its offscreen driver here and run the game unseen.
        const std::string display = std::getenv("DISPLAY");
        // No server is expected at this display number, so RunWindow must return 1 instead of
        // starting the game.
        setenv("DISPLAY", ":99999", 1);
        Runtime unseen;
        EXPECT_EQ(RunWindow(options, unseen), 1);
        // The real display has to be back before the second RunWindow, which needs it to open its
        // window.
        setenv("DISPLAY", display.c_str(), 1);
    }
    Runtime runtime;
    int calls = 0;
    auto ctrlQ = [&] {
        if (++calls != 3)
            return;
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = SDLK_q;
        // The modifier travels inside the event, so no separate press of the Ctrl key is needed.
        e.key.keysym.mod = KMOD_LCTRL;
        SDL_PushEvent(&e);
    };
    ASSERT_EQ(RunWindow(options, runtime, ctrlQ), 0);
    EXPECT_TRUE(runtime.QuitRequested());
    // The third call posts the key and no fourth follows: the loop ended on the key and not on its
    // limit of 30 frames.
    EXPECT_EQ(calls, 3);
}

} // namespace
