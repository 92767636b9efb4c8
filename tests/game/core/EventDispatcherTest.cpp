/*
 * Drives the event dispatcher both directly and through its extension functions, and checks who is
 * called, in what order and with what. Recorder makes callbacks that write into the fixture's
 * calls list, so most tests come down to comparing that list with the expected one. The dispatcher
 * is a component that Instance creates on demand, which is why the tests also watch when one
 * exists and what happens to its listeners when it is destroyed.
 */
#include "game/core/EventDispatcher.h"
#include "game/core/EventDispatcherExtension.h"

#include "support/HeadlessApp.h"

#include "engine/core/ObjectApi.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
class EventDispatcherTest : public ::testing::Test
{
protected:
    testing_support::HeadlessApp app;
    std::vector<std::string> calls;

    // The callback writes its bare name for a post without an argument and "name:7" for the
    // argument 7. The argument has to be an int; std::any_cast throws on another type.
    EventCallback Recorder(std::string name)
    {
        return [this, name](const std::any& param) {
            calls.push_back(param.has_value() ? name + ":" + std::to_string(std::any_cast<int>(param)) : name);
        };
    }
};
} // namespace

TEST_F(EventDispatcherTest, InstanceIsCreatedOnceUnderItsName)
{
    // Asking whether an instance exists must not create one, so this check comes before the first
    // call of Instance.
    EXPECT_FALSE(EventDispatcher::HasInstance());
    EventDispatcher* dispatcher = EventDispatcher::Instance();
    ASSERT_NE(dispatcher, nullptr);
    EXPECT_EQ(dispatcher->gameObject().name, "Singleton - EventDispatcher");
    EXPECT_EQ(EventDispatcher::Instance(), dispatcher);
    EXPECT_TRUE(EventDispatcher::HasInstance());
}

TEST_F(EventDispatcherTest, CallsListenersInRegistrationOrderWithTheArgument)
{
    EventCallback first = Recorder("first");
    EventDispatcherExtension::RegisterListener(EventID::StartDraw, first);
    EventDispatcherExtension::RegisterListener(EventID::StartDraw, Recorder("second"));
    // Registered for another event, so it must stay out of the list.
    EventDispatcherExtension::RegisterListener(EventID::FreezePlayer, Recorder("other"));
    EventDispatcherExtension::PostEvent(EventID::StartDraw, 7);
    EventDispatcherExtension::PostEvent(EventID::StartDraw);
    EXPECT_EQ(calls, (std::vector<std::string>{"first:7", "second:7", "first", "second"}));
}

TEST_F(EventDispatcherTest, RemovesTheCallbackItWasGiven)
{
    EventCallback kept = Recorder("kept");
    EventCallback removed = Recorder("removed");
    EventDispatcherExtension::RegisterListener(EventID::StartDraw, removed);
    EventDispatcherExtension::RegisterListener(EventID::StartDraw, kept);
    EventDispatcherExtension::RegisterListener(EventID::StartDraw, removed);
    // The order was removed, kept, removed. Dropping the last one leaves removed, kept; dropping
    // the first would leave kept, removed, which the final check would catch.
    EventDispatcherExtension::RemoveListener(EventID::StartDraw, removed); // the last registration goes
    // This callback has the same lambda type as the registered ones but is a different
    // registration, so it must match none of them.
    EventDispatcherExtension::RemoveListener(EventID::StartDraw, Recorder("never registered"));
    // The callback is registered, but under StartDraw; removing it under another event must leave
    // it there.
    EventDispatcherExtension::RemoveListener(EventID::OnDrawComplete, kept);
    EventDispatcherExtension::PostEvent(EventID::StartDraw);
    EXPECT_EQ(calls, (std::vector<std::string>{"removed", "kept"}));
}

TEST_F(EventDispatcherTest, EventsWithoutListenersOnlyLog)
{
    engine::LogCapture log;
    EventDispatcherExtension::PostEvent(EventID::OnDrawComplete);
    EXPECT_TRUE(log.Contains("No listeners for this event : OnDrawComplete-->"));

    EventCallback only = Recorder("only");
    EventDispatcherExtension::RegisterListener(EventID::StartDraw, only);
    // Removing the last listener leaves an empty entry behind; the next post finds it, logs that
    // and drops it.
    EventDispatcherExtension::RemoveListener(EventID::StartDraw, only);
    EventDispatcherExtension::PostEvent(EventID::StartDraw);
    EXPECT_TRUE(log.Contains("PostEvent StartDraw, but no listener remain, Remove this key"));
    // The empty entry is gone: the next post finds no entry at all.
    EventDispatcherExtension::PostEvent(EventID::StartDraw);
    EXPECT_TRUE(log.Contains("No listeners for this event : StartDraw-->"));
    EXPECT_TRUE(calls.empty());
}

TEST_F(EventDispatcherTest, ListenerChangesDuringAPostApplyFromTheNextPost)
{
    EventCallback late = Recorder("late");
    // Declared before it is assigned, because the lambda captures the variable by reference to
    // remove itself.
    EventCallback self;
    self = [&](const std::any&) {
        calls.push_back("self");
        EventDispatcher::Instance()->RemoveListener(EventID::StartDraw, self);
        EventDispatcher::Instance()->RegisterListener(EventID::StartDraw, late);
    };
    EventDispatcher::Instance()->RegisterListener(EventID::StartDraw, self);
    // This post calls self alone, though late is registered while it runs. The second post finds
    // self gone and calls late once.
    EventDispatcher::Instance()->PostEvent(EventID::StartDraw);
    EventDispatcher::Instance()->PostEvent(EventID::StartDraw);
    EXPECT_EQ(calls, (std::vector<std::string>{"self", "late"}));
}

TEST_F(EventDispatcherTest, ASecondDispatcherRemovesItselfAndTheLiveOneClearsOnDestroy)
{
    EventDispatcher* live = EventDispatcher::Instance();
    // If this listener outlived its dispatcher, the last post would put "a" into calls.
    live->RegisterListener(EventID::StartDraw, Recorder("a"));
    engine::GameObject& second = engine::GameObject::Create("Second");
    second.AddComponent<EventDispatcher>();
    const engine::Ref<engine::GameObject> secondRef = &second;
    // The extra dispatcher's object is gone after one frame, which turns the reference null, while
    // Instance keeps returning the first.
    app.RunFrames(1);
    EXPECT_EQ(secondRef, nullptr);
    EXPECT_EQ(EventDispatcher::Instance(), live);

    engine::Destroy(&live->gameObject());
    app.RunFrames(1);
    EXPECT_FALSE(EventDispatcher::HasInstance());
    // Removing with no dispatcher alive has nothing to do, so it must not bring one into being, as
    // the post below does.
    EventDispatcherExtension::RemoveListener(EventID::StartDraw, Recorder("x")); // creates nothing
    EXPECT_FALSE(EventDispatcher::HasInstance());
    EventDispatcherExtension::PostEvent(EventID::StartDraw); // a fresh dispatcher, without the old listeners
    EXPECT_TRUE(calls.empty());
}
