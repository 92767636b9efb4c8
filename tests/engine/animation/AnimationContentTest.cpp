/*
 * Tests how animation clips and controllers are read from JSON and how they play once loaded as
 * content. The first tests call the FromJson functions directly, with good and bad text, and look
 * for the faulty field's path in the error. The fixture then writes a small content tree to a
 * temporary folder and points Resources at it, so that a template can refer to a controller, and
 * the controller to a clip, by path. An Animator made from that template is stepped frame by frame
 * and its effect read from the transform and the probe.
 */
#include "TintProbe.h"
#include "engine/animation/AnimationTypes.h"
#include "engine/animation/Animator.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Resources.h"
#include "engine/reflect/TypeRegistry.h"
#include "support/HeadlessApp.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

using engine::AnimationClip;
using engine::AnimatorController;
using engine::Resources;

namespace {

TEST(AnimationClipJson, KeysAreSortedAndDurationDefaultsToTheLastKey)
{
    std::string error;
    // The keys are given out of order on purpose: 0.8 before 0.2. With no duration in the text,
    // the last key after sorting decides it, so the clip lasts 0.8 s.
    auto clip = AnimationClip::FromJson(nlohmann::json::parse(R"({"tracks": [
        {"property": "scale", "keys": [{"time": 0.8, "value": [2, 2]}, {"time": 0.2, "value": [1, 1]}]}]})"),
                                        error);
    ASSERT_TRUE(clip) << error;
    EXPECT_FLOAT_EQ(clip->duration, 0.8f);
    EXPECT_FALSE(clip->loop);
    const auto& track = clip->tracks.at(0);
    EXPECT_EQ(track.path, "");
    EXPECT_FLOAT_EQ(track.keys[0].time, 0.2f);
    // Halfway between the keys: (0.5 - 0.2) / (0.8 - 0.2) = 0.5, so the value is 1 + 0.5 * (2 - 1)
    // = 1.5.
    EXPECT_FLOAT_EQ(track.Sample(0.5f)[0], 1.5f);
    // A time before the first key gives the first key's value; nothing is extrapolated.
    EXPECT_FLOAT_EQ(track.Sample(0.0f)[0], 1.0f);
    EXPECT_FLOAT_EQ(track.Sample(0.5f)[2], 0.0f) << "a two-number vector has z = 0";
}

TEST(AnimationClipJson, BadClipsNameTheFieldAtFault)
{
    const struct
    {
        const char* json;
        // Only a fragment of the message, mostly the path of the field with its list indexes, so
        // the rest of the wording can change without breaking the test.
        const char* fault;
    } cases[] = {
        {R"([])", "must be an object"},
        {R"({})", "tracks: expected a list"},
        {R"({"loop": 1, "tracks": []})", "loop:"},
        {R"({"duration": -1, "tracks": []})", "duration:"},
        {R"({"tracks": [{"property": "wobble", "keys": [{"time": 0, "value": [0, 0]}]}]})", "tracks[0].property:"},
        {R"({"tracks": [{"property": "scale", "keys": []}]})", "tracks[0].keys:"},
        {R"({"tracks": [{"property": "scale", "keys": [{"value": [0, 0]}]}]})", "tracks[0].keys[0].time:"},
        {R"({"tracks": [{"property": "scale", "keys": [{"time": -1, "value": [0, 0]}]}]})", "keys[0].time:"},
        {R"({"tracks": [{"property": "color", "keys": [{"time": 0, "value": [1, 1]}]}]})",
         "tracks[0].keys[0].value: expected 3 or 4"},
        {R"({"tracks": [{"property": "active", "keys": [{"time": 0, "value": 1}]}]})", "expected true or false"},
        {R"({"tracks": [{"property": "position", "path": 3, "keys": [{"time": 0, "value": [0, 0]}]}]})",
         "tracks[0].path:"},
        {R"({"tracks": [{"property": "position", "keys": [{"time": 0, "value": [0, "x"]}]}]})",
         "[1]: expected a number, got \"x\""},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(AnimationClip::FromJson(nlohmann::json::parse(c.json), error)) << c.json;
        EXPECT_NE(error.find(c.fault), std::string::npos) << c.json << " gave: " << error;
    }
}

TEST(AnimatorControllerJson, BadControllersNameTheFieldAtFault)
{
    const char* clip = R"({"tracks": []})";
    // Builds the text of a state with an empty but valid clip, so that the fault in a case lies
    // only where the case puts it.
    auto state = [&](const char* stateName) {
        return std::string(R"({"name": ")") + stateName + R"(", "clip": )" + clip + "}";
    };
    const std::string two = "[" + state("A") + "," + state("B") + "]";
    const struct
    {
        std::string json;
        // An error inside an inline clip keeps the clip's own path and gains the state's in front,
        // as in "states[0]: clip: tracks:". The state with neither a name nor a usable clip must
        // be reported for its name.
        const char* fault;
    } cases[] = {
        {R"({"states": []})", "states: expected a list of at least one"},
        {R"({"states": [{"clip": null}]})", "states[0]: name:"},
        {"{\"states\": [" + state("A") + "," + state("A") + "]}", "states[1]: a second state named 'A'"},
        {"{\"states\": " + two + ", \"defaultState\": \"C\"}", "defaultState: no state 'C'"},
        {"{\"states\": " + two + ", \"transitions\": [{\"to\": \"C\", \"trigger\": \"t\"}]}",
         "transitions[0]: to: no state 'C'"},
        {"{\"states\": " + two + ", \"transitions\": [{\"from\": \"X\", \"to\": \"A\", \"trigger\": \"t\"}]}",
         "transitions[0]: from: no state 'X'"},
        {"{\"states\": " + two + ", \"transitions\": [{\"from\": \"A\", \"to\": \"B\"}]}",
         "transitions[0]: needs a trigger, an exitTime or both"},
        {"{\"states\": " + two + ", \"transitions\": [{\"to\": \"B\", \"trigger\": \"t\", \"duration\": -1}]}",
         "transitions[0]: duration:"},
        {R"({"states": [{"name": "A", "clip": {"tracks": 5}}]})", "states[0]: clip: tracks:"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(AnimatorController::FromJson(nlohmann::json::parse(c.json), error)) << c.json;
        EXPECT_NE(error.find(c.fault), std::string::npos) << c.json << " gave: " << error;
    }
}

class AnimationResourcesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The types have to be registered before the template is loaded, because its components
        // are given by type name.
        engine::RegisterAnimationTypes();
        engine::TypeRegistry::Register<TintProbe>("TintProbe");
        std::filesystem::create_directories(mRoot / "Anim");
        // Scale goes from 1 to 2 in the first half second and back to 1 in the next, then repeats.
        Write("Anim/Pulse.anim.json", R"({"loop": true, "duration": 1, "tracks": [
            {"property": "scale", "keys": [{"time": 0, "value": [1, 1, 1]}, {"time": 0.5, "value": [2, 2, 2]},
                                           {"time": 1, "value": [1, 1, 1]}]}]})");
        // Shows both ways to give a clip: by content path without the file suffix, or written
        // inline. The transition has no "from", and the test takes it out of Idle.
        Write("Anim/Button.controller.json", R"({"states": [
            {"name": "Idle", "clip": "Anim/Pulse"},
            {"name": "Pressed", "clip": {"tracks": [{"property": "color", "keys": [{"time": 0, "value": [0.5, 0.5, 0.5]}]}]}}],
            "transitions": [{"to": "Pressed", "trigger": "Pressed"}]})");
        // There is no clip file at this path; the last test depends on that.
        Write("Anim/Broken.controller.json", R"({"states": [{"name": "Idle", "clip": "Anim/Nowhere"}]})");
        Write("Button.json", R"({"components": [{"type": "TintProbe"},
            {"type": "Animator", "fields": {"controller": "Anim/Button", "speed": 2, "updateMode": "UnscaledTime"}}]})");
        Resources::SetContentRoot(mRoot);
    }
    void TearDown() override
    {
        // Resources is shared by the tests of the process, so what was loaded from the temporary
        // folder is dropped and the normal content root restored before the folder is deleted.
        Resources::UnloadAll();
        Resources::SetContentRoot(TUMBLA_CONTENT_DIR);
        std::filesystem::remove_all(mRoot);
    }
    void Write(const std::string& path, const std::string& text) { std::ofstream(mRoot / path) << text; }

    // Each frame lasts 0.1 s, the step that the timings in the tests are worked out from.
    testing_support::HeadlessApp app{0.1f};
    std::filesystem::path mRoot =
        std::filesystem::temp_directory_path() / ("tumbla_anim_res_" + std::to_string(::getpid()));
};

TEST_F(AnimationResourcesTest, AnimatorInATemplatePlaysItsControllerFromContent)
{
    auto* prototype = Resources::Load<engine::Animator>("Button");
    ASSERT_TRUE(prototype);
    ASSERT_TRUE(prototype->controller);
    EXPECT_EQ(prototype->controller->path, "Anim/Button");
    EXPECT_EQ(prototype->updateMode, engine::AnimatorUpdateMode::UnscaledTime);

    auto* button = engine::Instantiate(prototype);
    ASSERT_TRUE(button);
    app.RunFrames(3); // shown at 0, then two frames at speed 2: 0.4 s into the pulse
    // The pulse rises from 1 to 2 over 0.5 s, so at 0.4 s it is 1 + 0.4 / 0.5 = 1.8.
    EXPECT_NEAR(button->transform().localScale().x, 1.8f, 1e-4f);
    button->SetTrigger("Pressed");
    app.RunFrames(1);
    EXPECT_EQ(button->GetCurrentStateName(), "Pressed");
    // The key gives three numbers, and the missing alpha becomes 1.
    EXPECT_EQ(button->GetComponent<TintProbe>()->color, engine::Color(0.5f, 0.5f, 0.5f, 1.0f));
    // The Pressed clip has no scale track, so the scale must go back to 1 and not stay where the
    // pulse left it.
    EXPECT_FLOAT_EQ(button->transform().localScale().x, 1.0f);
}

TEST_F(AnimationResourcesTest, ControllerWithAMissingClipIsAnErrorNamingIt)
{
    // Has to exist before Load, so that the errors logged during loading are captured.
    engine::LogCapture log;
    EXPECT_FALSE(Resources::Load<AnimatorController>("Anim/Broken"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Anim/Nowhere"));
    // The error must name the place in the controller as well as the clip that could not be found.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "states[0]: clip:"));
}

} // namespace
