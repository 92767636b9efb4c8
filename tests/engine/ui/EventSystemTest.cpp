/*
 * Drives the UI with synthetic input on a headless app and checks clicks, hover, focus, tints, and
 * how often raycasts and text rasterising happen. MakeWidget builds the rectangles that the
 * pointer can hit. Input is pushed to the runtime's queue and takes effect when a frame runs, so a
 * test pushes, runs a frame, then looks. Pointer positions are screen pixels with y growing
 * upwards, while widgets are placed from the centre of their parent; the screen centre is (360,
 * 640), so a widget at (0, -300) is pressed at (360, 340).
 */
#include "support/HeadlessApp.h"

#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

#include <gtest/gtest.h>

#include <functional>

using namespace engine;

namespace {

// A 200 × 100 widget (an image with a T) at `at` canvas units from the centre of `parent`.
template <typename T> T& MakeWidget(GameObject& parent, const std::string& name, Vector2 at)
{
    // Made as a child of the parent from the start, which places it last among its siblings and
    // therefore on top of widgets made earlier under the same parent.
    GameObject& go = GameObject::Create(name, &parent.transform());
    auto& rt = go.AddComponent<RectTransform>();
    rt.anchoredPosition = at;
    rt.sizeDelta = {200.0f, 100.0f};
    // The image is what the pointer hits: the hover cases below switch it off, or its
    // raycastTarget, to let the pointer through.
    go.AddComponent<Image>();
    return go.AddComponent<T>();
}

// Writes "enter NAME" and "exit NAME" as the pointer comes and goes.
class HoverProbe final : public Behaviour, public IPointerEnterHandler, public IPointerExitHandler
{
public:
    // Has to be set before the pointer can first reach the probe, since both handlers follow it
    // without a check.
    std::vector<std::string>* events = nullptr;

private:
    void OnPointerEnter(const PointerEventData&) override { events->push_back("enter " + gameObject().name); }
    void OnPointerExit(const PointerEventData&) override { events->push_back("exit " + gameObject().name); }
};

// A canvas with one 200 × 100 button at the screen centre (x 260..460, y 590..690).
class Ui : public ::testing::Test
{
protected:
    void SetUp() override
    {
        canvas = &GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        button = &Widget<Button>("Button", {0.0f, 0.0f});
        button->onClick.AddListener([this] { ++clicks; });
        // One frame before the test body lets the new canvas and button take part in a frame
        // before input arrives.
        app.RunFrames(1);
    }
    template <typename T> T& Widget(const std::string& name, Vector2 at) { return MakeWidget<T>(*canvas, name, at); }
    // Sends one event and runs a frame for it, so a press and a release made through this helper
    // fall in separate frames.
    void Pointer(InputEvent::Kind kind, Vector2 at)
    {
        app.runtime.input().Push({kind, at});
        app.RunFrames(1);
    }

    testing_support::HeadlessApp app;
    GameObject* canvas = nullptr;
    Button* button = nullptr;
    int clicks = 0;
};

TEST_F(Ui, ClickNeedsPressAndReleaseOnTheSameButton)
{
    const struct
    {
        Vector2 down, up;
        int clicks;
    } cases[] = {
        {{360, 640}, {360, 640}, 1},
        {{300, 600}, {450, 680}, 1}, // moved within the button
        {{360, 640}, {600, 640}, 0}, // released outside
        {{600, 640}, {360, 640}, 0}, // pressed outside
    };
    for (const auto& c : cases) {
        // The rows share one fixture, so the counter is reset to keep an earlier click out of the
        // next result.
        clicks = 0;
        Pointer(InputEvent::Kind::PointerDown, c.down);
        Pointer(InputEvent::Kind::PointerUp, c.up);
        EXPECT_EQ(clicks, c.clicks) << c.down.x << "," << c.down.y << " -> " << c.up.x << "," << c.up.y;
    }
}

TEST_F(Ui, PressAndReleaseWithinOneFrameStillClicks)
{
    // Both events wait in the queue for the same frame and are handled one after the other.
    // Reading just the state at the end of the frame would miss the press.
    app.runtime.input().Push({InputEvent::Kind::PointerDown, {360, 640}});
    app.runtime.input().Push({InputEvent::Kind::PointerUp, {360, 640}});
    app.RunFrames(1);
    EXPECT_EQ(clicks, 1);
}

TEST_F(Ui, PointerOverAWidgetBlocksTheWorldUnlessTheGroupLetsItThrough)
{
    Pointer(InputEvent::Kind::PointerMove, {360, 640});
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject());
    Pointer(InputEvent::Kind::PointerMove, {100, 100});
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject());
    // A group on the canvas covers the button below it. The pointer returns to the same spot as
    // before, and the button no longer counts as being under it.
    canvas->AddComponent<CanvasGroup>().blocksRaycasts = false;
    Pointer(InputEvent::Kind::PointerMove, {360, 640});
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject());
}

TEST_F(Ui, PressedButtonDarkensAndDisabledOneIgnoresClicks)
{
    auto* image = button->GetComponent<Image>();
    Pointer(InputEvent::Kind::PointerDown, {360, 640});
    EXPECT_EQ(image->stateTint(), Selectable::PRESSED_TINT);
    Pointer(InputEvent::Kind::PointerUp, {360, 640});
    EXPECT_EQ(image->stateTint(), Color::white());
    canvas->AddComponent<CanvasGroup>().interactable = false;
    // The first press and release above did click the button, so the count is cleared before the
    // disabled part.
    clicks = 0;
    Pointer(InputEvent::Kind::PointerDown, {360, 640});
    Pointer(InputEvent::Kind::PointerUp, {360, 640});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(image->stateTint(), Selectable::DISABLED_TINT);
    // Clicking by name respects the group as well; it is no way around a disabled button.
    EXPECT_FALSE(EventSystem::ClickObjectByName("Button"));
}

// A button under "Panel" (an open group) beside "Locked" (a closed one), each change made after
// the button has been drawn and asked a few frames: its look and its clicks follow the groups
// over it from the next frame on.
TEST(ButtonUnderCanvasGroups, InteractabilityFollowsEveryChangeToTheGroupsOverIt)
{
    // Holds the objects a case may change, so that each row can name its change in one short
    // lambda.
    struct Scene
    {
        GameObject* canvas;
        GameObject* panel;
        GameObject* locked;
        Button* button;
    };
    const struct
    {
        const char* change;
        std::function<void(Scene&)> apply;
        // What is expected one frame after the change, for IsInteractable, the tint and the clicks
        // alike.
        bool interactable;
    } cases[] = {
        {"nothing", [](Scene&) {}, true},
        {"the panel's group closed", [](Scene& s) { s.panel->GetComponent<CanvasGroup>()->interactable = false; },
         false},
        {"a closed group added above", [](Scene& s) { s.canvas->AddComponent<CanvasGroup>().interactable = false; },
         false},
        {"moved under the closed group", [](Scene& s) { s.button->transform().SetParent(&s.locked->transform()); },
         false},
        {"its panel moved under the closed group",
         [](Scene& s) { s.panel->transform().SetParent(&s.locked->transform()); }, false},
        {"moved under the closed group, then the group destroyed",
         [](Scene& s) {
             s.button->transform().SetParent(&s.locked->transform());
             // The button stays a child of "Locked". With the closed group gone nothing above it
             // forbids interaction any more, so it has to become usable again without a further
             // move.
             Runtime::Current().Destroy(*s.locked->GetComponent<CanvasGroup>());
         },
         true},
        {"the panel's group destroyed, a closed one added in its place",
         [](Scene& s) {
             Runtime::Current().Destroy(*s.panel->GetComponent<CanvasGroup>());
             // Added right after the old group was destroyed, with no frame in between. The new
             // group has to count even though the same object had an open one a moment earlier.
             s.panel->AddComponent<CanvasGroup>().interactable = false;
         },
         false},
    };
    // Each case gets its own app and objects, so a group added or destroyed in one row does not
    // affect the next.
    for (const auto& c : cases) {
        testing_support::HeadlessApp app;
        Scene s{&GameObject::Create("Canvas"), nullptr, nullptr, nullptr};
        s.canvas->AddComponent<Canvas>();
        s.panel = &GameObject::Create("Panel", &s.canvas->transform());
        s.panel->AddComponent<CanvasGroup>();
        s.locked = &GameObject::Create("Locked", &s.canvas->transform());
        s.locked->AddComponent<CanvasGroup>().interactable = false;
        s.button = &MakeWidget<Button>(*s.panel, "Button", {0.0f, 0.0f});
        int clicks = 0;
        s.button->onClick.AddListener([&] { ++clicks; });
        // Several frames pass with the button in use before the change, so an answer remembered
        // from them would show up as a wrong result below.
        app.RunFrames(3);
        // Confirms the starting point. Without it, a button that was disabled from the outset
        // would pass the rows that expect false.
        ASSERT_TRUE(s.button->IsInteractable()) << c.change;
        c.apply(s);
        app.RunFrames(1);
        EXPECT_EQ(s.button->IsInteractable(), c.interactable) << c.change;
        EXPECT_EQ(s.button->GetComponent<Image>()->stateTint(),
                  c.interactable ? Color::white() : Selectable::DISABLED_TINT)
            << c.change;
        app.runtime.input().Push({InputEvent::Kind::PointerDown, {360, 640}});
        app.runtime.input().Push({InputEvent::Kind::PointerUp, {360, 640}});
        app.RunFrames(1);
        EXPECT_EQ(clicks, c.interactable ? 1 : 0) << c.change;
    }
}

TEST_F(Ui, TopMostWidgetTakesThePointer)
{
    // Covers x 310 to 510 and so overlaps the first button from 310 to 460. The press at x 400
    // lies on both; "Cover" was made later and takes it alone.
    auto& cover = Widget<Button>("Cover", {50.0f, 0.0f});
    int coverClicks = 0;
    cover.onClick.AddListener([&] { ++coverClicks; });
    Pointer(InputEvent::Kind::PointerDown, {400, 640});
    Pointer(InputEvent::Kind::PointerUp, {400, 640});
    EXPECT_EQ(coverClicks, 1);
    EXPECT_EQ(clicks, 0);
}

TEST_F(Ui, ClickObjectByNameClicksOnlyActiveClickableObjects)
{
    EXPECT_TRUE(EventSystem::ClickObjectByName("Button"));
    EXPECT_EQ(clicks, 1);
    // Starts after the successful click, so the three lines counted at the end belong to the three
    // refusals: an unknown name, an object that cannot be clicked and an inactive one.
    LogCapture log;
    EXPECT_FALSE(EventSystem::ClickObjectByName("NoSuchButton"));
    EXPECT_FALSE(EventSystem::ClickObjectByName("Canvas"));
    button->gameObject().SetActive(false);
    EXPECT_FALSE(EventSystem::ClickObjectByName("Button"));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(log.lines.size(), 3u);
}

TEST_F(Ui, ToggleFlipsOnClickAndReportsChanges)
{
    auto& toggle = Widget<Toggle>("Toggle", {0.0f, 300.0f});
    std::vector<bool> seen;
    toggle.onValueChanged.AddListener([&](bool on) { seen.push_back(on); });
    EXPECT_TRUE(EventSystem::ClickObjectByName("Toggle"));
    EXPECT_TRUE(EventSystem::ClickObjectByName("Toggle"));
    toggle.SetIsOn(true); // unchanged: no report
    toggle.SetIsOnWithoutNotify(false);
    // The toggle starts switched on, so the first click reports false and the second true. The
    // silent change that follows alters the state but adds no entry.
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
    EXPECT_FALSE(toggle.isOn());
}

TEST_F(Ui, InputFieldTakesTypingUntilReturn)
{
    auto& field = Widget<InputField>("Field", {0.0f, -300.0f});
    std::vector<std::string> ended;
    field.onEndEdit.AddListener([&](const std::string& s) { ended.push_back(s); });
    Pointer(InputEvent::Kind::PointerDown, {360, 340});
    Pointer(InputEvent::Kind::PointerUp, {360, 340});
    ASSERT_TRUE(field.isFocused());
    EXPECT_TRUE(EventSystem::current().textInputWanted());
    // Typed text takes a separate route from key events and is pushed to the event system
    // directly.
    EventSystem::current().PushTextInput("关卡");
    app.RunFrames(1);
    EventSystem::current().PushTextInput("ab");
    // In this frame the typed "ab" goes in before the key is handled, so Backspace removes the b
    // and leaves the a.
    app.runtime.input().Push({InputEvent::Kind::KeyDown, {}, KeyCode::Backspace});
    app.RunFrames(1);
    EXPECT_EQ(field.text(), "关卡a");
    // Releases Backspace before it is pressed again. The three key events then run in order within
    // one frame: the a is removed first, and Return reports what is left.
    app.runtime.input().Push({InputEvent::Kind::KeyUp, {}, KeyCode::Backspace});
    app.runtime.input().Push({InputEvent::Kind::KeyDown, {}, KeyCode::Backspace});
    app.runtime.input().Push({InputEvent::Kind::KeyDown, {}, KeyCode::Return});
    app.RunFrames(1);
    EXPECT_EQ(ended, (std::vector<std::string>{"关卡"}));
    EXPECT_FALSE(field.isFocused());
    EXPECT_FALSE(EventSystem::current().textInputWanted());
}

TEST_F(Ui, InputFieldEndsEditWhenThePlayerPressesElsewhere)
{
    auto& field = Widget<InputField>("Field", {0.0f, -300.0f});
    int ended = 0;
    field.onEndEdit.AddListener([&](const std::string&) { ++ended; });
    Pointer(InputEvent::Kind::PointerDown, {360, 340});
    Pointer(InputEvent::Kind::PointerUp, {360, 340});
    // The press alone ends the edit; no release is sent. The spot lies outside the field, which
    // covers y 290 to 390.
    Pointer(InputEvent::Kind::PointerDown, {100, 100});
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(field.isFocused());
}

// The pointer rests on "Still" (at the screen centre) while something else changes, or nothing;
// "Aside" waits off to the side. The hover pass raycasts again only when something it reads changed.
TEST(HoverUnderAStillPointer, EntersAndExitsFollowWhatChangedAndNothingElseRaycasts)
{
    // Gives each row the two probes and the app, since some rows have to run frames of their own
    // between two changes.
    struct Scene
    {
        GameObject* canvas;
        HoverProbe* still;
        HoverProbe* aside;
        testing_support::HeadlessApp* app;

        // Another widget right where Still is, on the canvas unless `parent` is given.
        HoverProbe& Over(const std::string& name, GameObject* parent = nullptr)
        {
            HoverProbe& probe = MakeWidget<HoverProbe>(parent ? *parent : *canvas, name, {0.0f, 0.0f});
            // Shares Still's list, so events from old and new probes appear in one order. Set at
            // once, before a frame can send the new probe an enter.
            probe.events = still->events;
            return probe;
        }
    };
    const struct
    {
        const char* change;
        std::function<void(Scene&)> apply;
        std::vector<std::string> events;
        std::string hovered; // empty: nothing
        // Counts from just before the change, including frames that the change itself runs.
        int raycasts;
    } cases[] = {
        {"nothing", [](Scene&) {}, {}, "Still", 0},
        {"image disabled", [](Scene& s) { s.still->GetComponent<Image>()->SetEnabled(false); }, {"exit Still"}, "", 1},
        {"raycast target off",
         [](Scene& s) { s.still->GetComponent<Image>()->raycastTarget = false; },
         {"exit Still"},
         "",
         1},
        // The exit goes out, but an inactive object's handlers hear nothing.
        {"object deactivated", [](Scene& s) { s.still->gameObject().SetActive(false); }, {}, "", 1},
        {"group lets it through",
         [](Scene& s) { s.canvas->AddComponent<CanvasGroup>().blocksRaycasts = false; },
         {"exit Still"},
         "",
         1},
        {"moved away",
         [](Scene& s) {
             // Now covers y 990 to 1090, well clear of the pointer at 640.
             s.still->GetComponent<RectTransform>()->anchoredPosition = {0.0f, 400.0f};
         },
         {"exit Still"},
         "",
         1},
        {"another moved over it",
         [](Scene& s) {
             s.aside->GetComponent<RectTransform>()->anchoredPosition = {0.0f, 0.0f};
         },
         {"exit Still", "enter Aside"},
         "Aside",
         1},
        {"another grown over it",
         [](Scene& s) {
             // Aside is centred at y 240 and is 100 high. Ten times larger, it reaches from -260
             // to 740 and covers the pointer; being made after Still, it lies on top.
             s.aside->transform().SetLocalScale({10.0f, 10.0f, 1.0f});
         },
         {"exit Still", "enter Aside"},
         "Aside",
         1},
        {"a new one over it", [](Scene& s) { s.Over("New"); }, {"exit Still", "enter New"}, "New", 1},
        // Made beneath it first (nothing changes for the pointer), then brought to the front.
        {"one beneath it brought to the front",
         [](Scene& s) {
             HoverProbe& under = s.Over("Under");
             under.transform().SetAsFirstSibling();
             // The new widget costs one raycast during these frames, although Still stays hovered.
             // Moving it to the front costs the second.
             s.app->RunFrames(2);
             under.transform().SetAsLastSibling();
         },
         {"exit Still", "enter Under"},
         "Under",
         2},
        {"one moved in from another canvas",
         [](Scene& s) {
             GameObject& other = GameObject::Create("Other");
             // Sorted below the main canvas, so Guest begins behind Still although it is at the
             // same spot.
             other.AddComponent<Canvas>().sortingOrder = -1;
             HoverProbe& guest = s.Over("Guest", &other);
             s.app->RunFrames(2);
             // Once on the main canvas, Guest is its last child and covers Still. One raycast went
             // to its appearance and the other to this move.
             guest.transform().SetParent(&s.canvas->transform(), false);
         },
         {"exit Still", "enter Guest"},
         "Guest",
         2},
        // An object with nothing to hit is no reason to raycast, until its graphic is switched on.
        {"a hidden one over it shown",
         [](Scene& s) {
             Image* image = s.Over("Hidden").GetComponent<Image>();
             // Switched off before a frame has seen it, so the two frames below cause no raycast
             // and the single one expected belongs to switching it on.
             image->SetEnabled(false);
             s.app->RunFrames(2);
             image->SetEnabled(true);
         },
         {"exit Still", "enter Hidden"},
         "Hidden",
         1},
        {"a see-through one over it made to catch the pointer",
         [](Scene& s) {
             Image* image = s.Over("Glass").GetComponent<Image>();
             image->raycastTarget = false;
             s.app->RunFrames(2);
             image->raycastTarget = true;
         },
         {"exit Still", "enter Glass"},
         "Glass",
         1},
        {"a see-through one made and another moved over it at once",
         [](Scene& s) {
             // The new widget cannot be hit and would be no reason to raycast by itself. It must
             // not hide the fact that Aside moved in the same frame.
             MakeWidget<HoverProbe>(*s.canvas, "Glass", {0.0f, 300.0f}).GetComponent<Image>()->raycastTarget = false;
             s.aside->GetComponent<RectTransform>()->anchoredPosition = {0.0f, 0.0f};
         },
         {"exit Still", "enter Aside"},
         "Aside",
         1},
        {"pressed in place",
         [](Scene& s) {
             Runtime::Current().input().Push({InputEvent::Kind::PointerDown, {360, 640}});
         },
         {},
         "Still",
         2},
    };
    for (const auto& c : cases) {
        testing_support::HeadlessApp app;
        std::vector<std::string> events;
        Scene scene{&GameObject::Create("Canvas"), nullptr, nullptr, &app};
        scene.canvas->AddComponent<Canvas>();
        scene.still = &MakeWidget<HoverProbe>(*scene.canvas, "Still", {0.0f, 0.0f});
        scene.aside = &MakeWidget<HoverProbe>(*scene.canvas, "Aside", {0.0f, -400.0f});
        // One list for both probes, so the order of an exit and the enter that follows can be
        // checked across objects.
        scene.still->events = scene.aside->events = &events;
        app.runtime.input().Push({InputEvent::Kind::PointerMove, {360, 640}});
        app.RunFrames(2);
        // The pointer has to have settled on Still first; its enter is then cleared so that the
        // list holds just what the change causes.
        ASSERT_EQ(events, (std::vector<std::string>{"enter Still"})) << c.change;
        events.clear();
        EventSystem& system = EventSystem::current();
        const int before = system.raycastCount();
        c.apply(scene);
        // Three frames instead of one: a hover pass that kept raycasting after the change would go
        // over the expected count.
        app.RunFrames(3);
        EXPECT_EQ(events, c.events) << c.change;
        GameObject* hovered = system.hoveredGameObject();
        EXPECT_EQ(hovered ? hovered->name : "", c.hovered) << c.change;
        EXPECT_EQ(system.raycastCount() - before, c.raycasts) << c.change;
    }
}

TEST(TextCache, LabelsAreRasterisedOnlyWhenTheyChange)
{
    testing_support::HeadlessApp app;
    GameObject& canvas = GameObject::Create("Canvas");
    canvas.AddComponent<Canvas>();
    GameObject& go = GameObject::Create("Label", &canvas.transform());
    go.AddComponent<RectTransform>().sizeDelta = {300.0f, 60.0f};
    auto& label = go.AddComponent<Text>();
    label.text = "关卡 7";
    label.fontSize = 30;
    const int before = TextRasterizer::rasterizedCount();
    app.RunFrames(3);
    // Three frames draw the label but rasterise it once; the picture is reused while nothing in it
    // changes.
    EXPECT_EQ(TextRasterizer::rasterizedCount(), before + 1);
    label.color.a = 0.5f; // a fade does not rasterise again
    app.RunFrames(1);
    EXPECT_EQ(TextRasterizer::rasterizedCount(), before + 1);
    label.color = Color::red();
    app.RunFrames(1);
    label.text = "关卡 8";
    app.RunFrames(1);
    // Two more than before: one for the new colour and one for the new text. Alpha is left out of
    // the picture, the rest of the colour is part of it.
    EXPECT_EQ(TextRasterizer::rasterizedCount(), before + 3);
}

// The font's one face is resized from label to label: a size met again after others draws
// the same picture as one rasterised first.
TEST(TextCache, ASizeMetAgainAfterOthersDrawsTheSamePicture)
{
    // Returns the width and the pixels so that two pictures can be compared whole. A missing
    // picture becomes width 0 with no pixels.
    auto draw = [](int size) {
        const auto picture = TextRasterizer::Get({"关卡 7", TextRasterizer::DEFAULT_FONT, size, 0, 0, 0x336699});
        return picture ? std::make_pair(picture->width(), picture->pixels())
                       : std::make_pair(0, std::vector<uint8_t>{});
    };
    TextRasterizer::Reset();
    const auto first = draw(30);
    // Without this check, two empty results would compare equal and the test would pass with
    // nothing drawn.
    ASSERT_GT(first.first, 0);
    // Starts over so that 52 and 12 are drawn ahead of 30 this time, where the first picture had
    // 30 drawn first.
    TextRasterizer::Reset();
    EXPECT_NE(draw(52), first);
    EXPECT_NE(draw(12), first);
    EXPECT_EQ(draw(30), first);
}

TEST(TextCache, MissingFontIsLoggedOnceAndDrawsNothing)
{
    testing_support::HeadlessApp app;
    GameObject& canvas = GameObject::Create("Canvas");
    canvas.AddComponent<Canvas>();
    GameObject& go = GameObject::Create("Label", &canvas.transform());
    go.AddComponent<RectTransform>();
    auto& label = go.AddComponent<Text>();
    label.text = "x";
    label.font = "/no/such/font.ttf";
    LogCapture log;
    // Two frames ask for the same missing font, and the second must not log it again.
    app.RunFrames(2);
    EXPECT_EQ(log.Count("/no/such/font.ttf"), 1);
    EXPECT_EQ(label.renderedTexture(), nullptr);
}

} // namespace
