#include "support/HeadlessApp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;
using testing_support::HeadlessApp;

namespace {

std::vector<std::string>* gCalls = nullptr;

struct Latecomer final : RuntimeSystem
{
    int order() const override { return -5; }
    void OnUpdate() override { gCalls->push_back("late:Update"); }
    void OnLateUpdate() override { gCalls->push_back("late:LateUpdate"); }
};

// Adds systems while the runtime walks its systems, as a contact message does when it starts
// the first tween.
struct Recruiter final : RuntimeSystem
{
    void OnUpdate() override
    {
        gCalls->push_back("recruiter:Update");
        if (!Runtime::Current().GetSystem<Latecomer>())
            for (int i = 0; i < 4; ++i) // enough to move the list in memory
                Runtime::Current().AddSystem<Latecomer>();
    }
};

} // namespace

TEST(RuntimeSystems, ASystemJoiningMidPhaseRunsFromTheNextPhaseOn)
{
    std::vector<std::string> calls;
    gCalls = &calls;
    HeadlessApp app;
    app.runtime.AddSystem<Recruiter>();
    app.RunFrames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"recruiter:Update", "late:LateUpdate", "late:LateUpdate",
                                               "late:LateUpdate", "late:LateUpdate"}));
    calls.clear();
    app.RunFrames(1);
    ASSERT_EQ(calls.size(), 9u);
    EXPECT_EQ(calls.front(), "late:Update"); // lower order runs first once it has joined
    EXPECT_EQ(calls[4], "recruiter:Update");
    gCalls = nullptr;
}
