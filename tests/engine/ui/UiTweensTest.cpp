/*
 * Runs the tween shortcuts against real components in a headless app and reads the animated values
 * back after a set number of frames. A table covers the plain shortcuts, each with one function
 * that starts the tween and one that prints the value as text. A separate test covers the shake
 * and what happens to a running tween when its target is destroyed. Time passes only through
 * RunFrames, with the step given to the app, so frame counts stand for durations.
 */
#include "engine/ui/UiTweens.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectApi.h"
#include "engine/core/Runtime.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/DOTween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/HeadlessApp.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace engine;

namespace {

// One object with every component the shortcuts animate.
struct Widget
{
    // The members are initialised in the order they are declared, so object must stay first: the
    // components after it are added to it. The label sits on an object of its own, so destroying
    // object is not aimed at it.
    Widget()
        : object(GameObject::Create("Widget")), rect(object.AddComponent<RectTransform>()),
          image(object.AddComponent<Image>()), group(object.AddComponent<CanvasGroup>()),
          sprite(object.AddComponent<SpriteRenderer>()), label(GameObject::Create("Label").AddComponent<Text>())
    {
        // The expected strings in the table are worked out from these starting values; changing
        // one means recalculating its rows.
        rect.anchoredPosition = {10.0f, 20.0f};
        rect.sizeDelta = {100.0f, 50.0f};
        image.color = {1.0f, 0.0f, 0.0f, 1.0f};
        image.type = Image::Type::Filled;
        image.SetFillAmount(0.0f);
        sprite.color = {0.0f, 0.0f, 1.0f, 1.0f};
        label.color = {0.0f, 0.0f, 0.0f, 1.0f};
    }
    // These are references, so a Widget does not delete what it made, and they must not be used
    // once the object has been destroyed.
    GameObject& object;
    RectTransform& rect;
    Image& image;
    CanvasGroup& group;
    SpriteRenderer& sprite;
    Text& label;
};

TEST(UiTweens, EachShortcutMovesItsValueFromWhereItIsToTheEnd)
{
    // Linear over one second, sampled halfway and at the end.
    const struct
    {
        const char* name;
        std::function<Tween(Widget&)> start;
        std::function<std::string(Widget&)> read;
        // std::to_string prints six decimals, so the text comparison hides only differences too
        // small to show there.
        std::string halfway, end;
    } cases[] = {
        {"DOAnchorPos",
         [](Widget& w) {
             // From (10, 20) to (30, -20), the halfway point is (20, 0).
             return DOAnchorPos(w.rect, {30.0f, -20.0f}, 1.0f);
         },
         [](Widget& w) {
             return std::to_string(w.rect.anchoredPosition.x) + "," + std::to_string(w.rect.anchoredPosition.y);
         },
         "20.000000,0.000000", "30.000000,-20.000000"},
        {"DOAnchorPosX keeps y", [](Widget& w) { return DOAnchorPosX(w.rect, 50.0f, 1.0f); },
         [](Widget& w) {
             // Both axes are read so that a shortcut which disturbed the other one would fail.
             return std::to_string(w.rect.anchoredPosition.x) + "," + std::to_string(w.rect.anchoredPosition.y);
         },
         "30.000000,20.000000", "50.000000,20.000000"},
        {"DOAnchorPosY keeps x", [](Widget& w) { return DOAnchorPosY(w.rect, 0.0f, 1.0f); },
         [](Widget& w) {
             return std::to_string(w.rect.anchoredPosition.x) + "," + std::to_string(w.rect.anchoredPosition.y);
         },
         "10.000000,10.000000", "10.000000,0.000000"},
        {"DOSizeDelta",
         [](Widget& w) {
             return DOSizeDelta(w.rect, {200.0f, 150.0f}, 1.0f);
         },
         [](Widget& w) { return std::to_string(w.rect.sizeDelta.x) + "," + std::to_string(w.rect.sizeDelta.y); },
         "150.000000,100.000000", "200.000000,150.000000"},
        {"DOFade image keeps rgb", [](Widget& w) { return DOFade(w.image, 0.0f, 1.0f); },
         [](Widget& w) { return std::to_string(w.image.color.r) + "," + std::to_string(w.image.color.a); },
         "1.000000,0.500000", "1.000000,0.000000"},
        {"DOFade text", [](Widget& w) { return DOFade(w.label, 0.0f, 1.0f); },
         [](Widget& w) { return std::to_string(w.label.color.a); }, "0.500000", "0.000000"},
        {"DOFade group", [](Widget& w) { return DOFade(w.group, 0.0f, 1.0f); },
         [](Widget& w) { return std::to_string(w.group.alpha); }, "0.500000", "0.000000"},
        {"DOFade sprite", [](Widget& w) { return DOFade(w.sprite, 0.0f, 1.0f); },
         [](Widget& w) { return std::to_string(w.sprite.color.a); }, "0.500000", "0.000000"},
        {"DOColor image",
         [](Widget& w) {
             return DOColor(w.image, {0.0f, 1.0f, 0.0f, 1.0f}, 1.0f);
         },
         [](Widget& w) { return std::to_string(w.image.color.r) + "," + std::to_string(w.image.color.g); },
         "0.500000,0.500000", "0.000000,1.000000"},
        {"DOColor text",
         [](Widget& w) {
             return DOColor(w.label, {1.0f, 1.0f, 1.0f, 1.0f}, 1.0f);
         },
         [](Widget& w) { return std::to_string(w.label.color.g); }, "0.500000", "1.000000"},
        {"DOColor sprite",
         [](Widget& w) {
             return DOColor(w.sprite, {1.0f, 0.0f, 0.0f, 1.0f}, 1.0f);
         },
         [](Widget& w) { return std::to_string(w.sprite.color.r) + "," + std::to_string(w.sprite.color.b); },
         "0.500000,0.500000", "1.000000,0.000000"},
        {"DOFillAmount", [](Widget& w) { return DOFillAmount(w.image, 1.0f, 1.0f); },
         [](Widget& w) { return std::to_string(w.image.fillAmount()); }, "0.500000", "1.000000"},
    };
    for (const auto& c : cases) {
        // A fresh app and Widget for each row keep one tween's result from becoming the next one's
        // start. The app comes first because the Widget creates its objects in it.
        testing_support::HeadlessApp app{0.1f};
        Widget w;
        // With a linear ease the halfway value is the plain average of start and end.
        c.start(w).SetEase(Ease::Linear);
        // Five steps of 0.1 make half of the one-second tween.
        app.RunFrames(5);
        EXPECT_EQ(c.read(w), c.halfway) << c.name;
        // Eleven steps in all, one more than the ten needed, so the end does not hang on rounding
        // in the summed time.
        app.RunFrames(6);
        EXPECT_EQ(c.read(w), c.end) << c.name;
        EXPECT_EQ(DOTween::TotalActiveTweens(), 0) << c.name; // finished tweens are killed
    }
}

TEST(UiTweens, ShakeReturnsToRestAndDestroyingTheTargetEndsTheTween)
{
    testing_support::HeadlessApp app{0.05f};
    Widget w;
    bool completed = false, killed = false;
    DOShakeAnchorPos(w.rect, 0.5f, 40.0f).OnComplete([&] { completed = true; });
    // 0.2 of the 0.5 seconds have passed, so the shake is still under way and the position should
    // be off its rest.
    app.RunFrames(4);
    EXPECT_NE(w.rect.anchoredPosition, Vector2(10.0f, 20.0f));
    EXPECT_TRUE(DOTween::IsTweening(&w.rect));
    app.RunFrames(10);
    EXPECT_TRUE(completed);
    EXPECT_EQ(w.rect.anchoredPosition, Vector2(10.0f, 20.0f));

    // The shake's callback has set this flag, so it is cleared before the second tween uses it.
    completed = false;
    DOFade(w.group, 0.0f, 1.0f).OnComplete([&] { completed = true; }).OnKill([&] { killed = true; });
    app.RunFrames(2);
    Destroy(&w.object);
    // 30 steps of 0.05 are 1.5 seconds, longer than the whole fade, so a tween that had outlived
    // its target would have completed by now.
    app.RunFrames(30);
    EXPECT_TRUE(killed);
    EXPECT_FALSE(completed);
}

} // namespace
