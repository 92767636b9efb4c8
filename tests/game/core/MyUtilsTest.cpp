/*
 * Checks the helper functions in two groups. The text formatters are run over tables of inputs
 * that centre on edges: signs, the ends of the int range, infinities, NaN and exact ties. The
 * helpers that work on objects run in a headless app, where frames are stepped by hand so that
 * delays and destruction happen at known moments.
 */
#include "game/core/MyUtils.h"

#include "support/HeadlessApp.h"

#include "engine/core/Time.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

TEST(MyUtils, FormatMoneyGroupsThreeDigitsFromTheRight)
{
    const struct
    {
        int money;
        const char* expected;
    } cases[] = {
        {0, "0"},
        {7, "7"},
        {999, "999"},
        {1000, "1.000"},
        {-1000, "-1.000"},
        {-999, "-999"},
        {123456, "123.456"},
        {1234567, "1.234.567"},
        {INT_MAX, "2.147.483.647"},
        {INT_MIN, "-2.147.483.648"}, // |money| must not overflow
    };
    for (const auto& c : cases)
        EXPECT_EQ(MyUtils::formatMoney(c.money, "."), c.expected) << c.money;
    // The separator may be longer than one character.
    EXPECT_EQ(MyUtils::formatMoney(1234567, ", "), "1, 234, 567");
    EXPECT_EQ(MyUtils::formatMoney(1234, ""), "1234");
}

// Negative values are not grouped here, so -5000 stays plain where formatMoney would write a
// separator.
TEST(MyUtils, CoinStringGroupsOnlyFromAThousand)
{
    const struct
    {
        int value;
        const char* expected;
    } cases[] = {
        {0, "0"}, {999, "999"}, {1000, "1.000"}, {1234, "1.234"}, {-5000, "-5000"}, {INT_MAX, "2.147.483.647"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MyUtils::ConvertIntergerToCoinString(c.value), c.expected) << c.value;
}

// The text is minutes and seconds of t, the value cut to an int plus one: 598 gives t = 599, which
// is 9 × 60 + 59. For 1e20 t is 2147483647 + 1 = 2147483648, or 35791394 minutes and 8 seconds, so
// the addition has to be done in a type wider than int. Infinities, NaN and negative t give 00:00.
TEST(MyUtils, TimeStringCountsTheTruncatedValuePlusOneSecond)
{
    constexpr float inf = std::numeric_limits<float>::infinity();
    const struct
    {
        float value;
        const char* expected;
    } cases[] = {
        {59.5f, "01:00"},
        {-3.0f, "00:00"},
        {-1.0f, "00:00"}, // t = 0
        {-0.5f, "00:01"}, // truncates towards zero: t = 1
        {0.0f, "00:01"},
        {8.9f, "00:09"},
        {9.0f, "00:10"},
        {598.0f, "09:59"},
        {599.0f, "10:00"}, // t = 600: no leading zero any more
        {3599.0f, "60:00"},
        {3600.0f, "60:01"},
        {inf, "00:00"},
        {-inf, "00:00"},
        {std::nanf(""), "00:00"},
        {1e20f, "35791394:08"}, // beyond the int range: the largest int, then + 1
        {-1e20f, "00:00"},
        {2147483520.0f, "35791392:01"}, // the largest float below the int limit converts exactly
    };
    for (const auto& c : cases)
        EXPECT_EQ(MyUtils::ConvertFloatToTimeString(c.value), c.expected) << c.value;
}

// 0.125 and 0.375 are exact in binary, so they are true ties and go to the even digit, 0.12 and
// 0.38. Trailing zeros are dropped, and -0.001 rounds to zero without keeping its sign.
TEST(MyUtils, FormatNumberRoundKeepsTwoDecimalsTiesToEven)
{
    const struct
    {
        float number;
        const char* expected;
    } cases[] = {
        {0.0f, "0"},
        {-0.001f, "0"},
        {3.0f, "3"},
        {2.5f, "2.5"},
        {1.234f, "1.23"},
        {1.236f, "1.24"},
        {0.125f, "0.12"},
        {0.375f, "0.38"}, // exact ties: to even
        {-0.125f, "-0.12"},
        {1e6f, "1000000"},
        {std::nanf(""), "NaN"},
        {-std::numeric_limits<float>::infinity(), "-Infinity"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MyUtils::formatNumberRound(c.number), c.expected) << c.number;
}

namespace {
// An empty component, used to run coroutines on and as something for FindChildByName to find.
class Owner : public engine::MonoBehaviour
{};
} // namespace

TEST(MyUtils, DelayCallBackWaitsGameTimeAndCallsOnce)
{
    testing_support::HeadlessApp app{0.1f};
    auto& owner = app.Spawn<Owner>();
    int calls = 0;
    owner.StartCoroutine(MyUtils::DelayCallBackByTime([&calls] { ++calls; }, 0.45f));
    // With game time stopped, ten frames move the clock a full second, more than twice the delay,
    // and the callback must still wait.
    engine::Time::timeScale = 0.0f;
    app.RunFrames(10);
    EXPECT_EQ(calls, 0);
    engine::Time::timeScale = 1.0f;
    // Three frames make 0.3 s of game time, short of 0.45; three more make 0.6 s, past it.
    app.RunFrames(3);
    EXPECT_EQ(calls, 0);
    app.RunFrames(3);
    EXPECT_EQ(calls, 1);
    // Another second passes to show that the callback does not repeat.
    app.RunFrames(10);
    EXPECT_EQ(calls, 1);
}

TEST(MyUtils, DelayCallBackDiesWithItsOwner)
{
    testing_support::HeadlessApp app{0.1f};
    auto& owner = app.Spawn<Owner>();
    int calls = 0;
    owner.StartCoroutine(MyUtils::DelayCallBackByTime([&calls] { ++calls; }, 0.2f));
    // Switching the object off ends its coroutine; the five frames after it cover 0.5 s, well past
    // the delay of 0.2.
    owner.gameObject().SetActive(false);
    app.RunFrames(5);
    EXPECT_EQ(calls, 0);
}

TEST(MyUtils, EmptyObjectTakesDefaultsForNearZeroVectors)
{
    testing_support::HeadlessApp app;
    engine::GameObject& parent = engine::GameObject::Create("Parent");
    // Moves the parent off the origin so that local and world positions differ in the checks
    // below.
    parent.transform().SetPosition({10, 0, 0});
    engine::GameObject& plain = MyUtils::createEmptyGO("Plain", &parent.transform());
    EXPECT_EQ(plain.transform().parent(), &parent.transform());
    EXPECT_EQ(plain.transform().localScale(), engine::Vector3::one());
    EXPECT_EQ(plain.transform().localPosition(), engine::Vector3::zero());

    engine::GameObject& placed =
        MyUtils::createEmptyGO("Placed", &parent.transform(), {2, 2, 2}, {1, 2, 3}, {0, 0, 90});
    EXPECT_EQ(placed.transform().localScale(), (engine::Vector3{2, 2, 2}));
    EXPECT_EQ(placed.transform().localPosition(), (engine::Vector3{1, 2, 3}));
    // The parent's x of 10 plus the local 1 makes 11, so the position given was taken as local.
    EXPECT_EQ(placed.transform().position(), (engine::Vector3{11, 2, 3}));
    EXPECT_NEAR(placed.transform().localEulerAngles().z, 90.0f, 1e-3f);
}

TEST(MyUtils, ChildrenByNameAndCleaning)
{
    testing_support::HeadlessApp app;
    engine::GameObject& parent = engine::GameObject::Create("Parent");
    engine::GameObject& a = engine::GameObject::Create("A", &parent.transform());
    auto& marked = a.AddComponent<Owner>();
    engine::GameObject& b = engine::GameObject::Create("B", &parent.transform());
    engine::GameObject::Create("Deep", &b.transform()).AddComponent<Owner>();

    EXPECT_EQ(MyUtils::FindChildByName<Owner>(&parent.transform(), "A"), &marked);
    // The child B exists but carries no Owner itself; the one on its own child does not count.
    EXPECT_EQ(MyUtils::FindChildByName<Owner>(&parent.transform(), "B"), nullptr);
    EXPECT_EQ(MyUtils::FindChildByName<Owner>(&parent.transform(), "Deep"), nullptr); // direct children only
    EXPECT_EQ(MyUtils::FindChildByName<Owner>(nullptr, "A"), nullptr);

    MyUtils::cleanAllChilds(&parent.transform());
    // The children are gone only after a frame has run, so the count is read after it.
    app.RunFrames(1);
    EXPECT_EQ(parent.transform().childCount(), 0);
    EXPECT_TRUE(parent.activeSelf());
}

TEST(MyUtils, CreateGOCopiesTheTemplateUnderTheParent)
{
    testing_support::HeadlessApp app;
    engine::GameObject& prefab = app.runtime.CreateTemplateObject("Coin", nullptr);
    // A scale unlike the default shows whether the copy takes its scale from the template or from
    // the call.
    prefab.transform().SetLocalScale({3, 3, 3});
    engine::GameObject& parent = engine::GameObject::Create("Parent");

    engine::GameObject* plain = MyUtils::createGO(&prefab, &parent.transform());
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->transform().parent(), &parent.transform());
    EXPECT_EQ(plain->transform().localScale(), engine::Vector3::one()); // the default, not the template's
    // The copy is live in the scene although its source is only a template.
    EXPECT_TRUE(plain->activeInHierarchy());

    engine::GameObject* placed = MyUtils::createGO(&prefab, &parent.transform(), {2, 2, 2}, {0, 5, 0});
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->transform().localPosition(), (engine::Vector3{0, 5, 0}));
    EXPECT_EQ(placed->transform().localScale(), (engine::Vector3{2, 2, 2}));

    engine::LogCapture log;
    // Without a template nothing is created; the caller gets null and the log a warning.
    EXPECT_EQ(MyUtils::createGO(nullptr, &parent.transform()), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "createGO"));
}
