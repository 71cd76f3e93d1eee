#include <gtest/gtest.h>

#include <any>
#include <stdexcept>
#include <string>
#include <vector>

#include "client/EventModule.h"
#include "engine/core/Log.h"

namespace {

using client::ClientEvent;
using client::EventArgs;
using client::EventListener;
using client::EventModule;

// A subscriber whose calls land in a shared journal, tagged with its own name.
struct Recorder {
    std::string tag;
    std::vector<std::string>* journal;
    void OnEvent(ClientEvent&, const EventArgs& args) {
        std::string entry = tag;
        if (!args.empty() && args[0].type() == typeid(int))
            entry += ":" + std::to_string(std::any_cast<int>(args[0]));
        journal->push_back(entry);
    }
    void OnOther(ClientEvent&, const EventArgs&) { journal->push_back(tag + "-other"); }
    void Throw(ClientEvent&, const EventArgs&) {
        journal->push_back(tag + "-throw");
        throw std::runtime_error("boom in " + tag);
    }
    void ThrowNonStandard(ClientEvent&, const EventArgs&) {
        journal->push_back(tag + "-throw");
        throw 42;  // not derived from std::exception
    }
};

class EventModuleTest : public ::testing::Test {
protected:
    EventModule module;
    ClientEvent evt;
    std::vector<std::string> journal;
    Recorder a{"a", &journal};
    Recorder b{"b", &journal};
    // Makes a new listener on each call; tests that pass it to Remove rely on equality, not on its
    // being the same instance.
    EventListener La() { return EventListener(&a, &Recorder::OnEvent); }
    EventListener Lb() { return EventListener(&b, &Recorder::OnEvent); }
};

TEST(ClientEventIds, IdentitiesCountUpFromOneAfterReset) {
    // The counter is static and other tests create events too, so it is reset before exact IDs are
    // expected.
    ClientEvent::ResetIds();
    ClientEvent first;
    ClientEvent second;
    EXPECT_EQ(first.ID, 1);
    EXPECT_EQ(second.ID, 2);
    EXPECT_EQ(ClientEvent::EvtID(), 2);
}

TEST(EventListenerIdentity, EqualityIsTargetAndMethod) {
    struct Other {
        int pad = 0;
    };
    struct Derived : Other, Recorder {};
    Recorder x{"x", nullptr};
    Recorder y{"y", nullptr};
    Derived d;
    int k1 = 0, k2 = 0;
    auto free1 = +[](ClientEvent&, const EventArgs&) {};
    auto free2 = +[](ClientEvent&, const EventArgs&) { (void)0; };
    struct Case {
        const char* name;
        EventListener l;
        EventListener r;
        bool equal;
    };
    std::vector<Case> cases = {
        {"same object, same method", {&x, &Recorder::OnEvent}, {&x, &Recorder::OnEvent}, true},
        {"same object, other method", {&x, &Recorder::OnEvent}, {&x, &Recorder::OnOther}, false},
        {"other object, same method", {&x, &Recorder::OnEvent}, {&y, &Recorder::OnEvent}, false},
        {"same object seen as derived and as base",
         {&d, &Recorder::OnEvent},
         {static_cast<Recorder*>(&d), &Recorder::OnEvent},
         true},
        {"same free function", EventListener(free1), EventListener(free1), true},
        {"other free function", EventListener(free1), EventListener(free2), false},
        {"same key", EventListener::Keyed(&x, &k1, [](ClientEvent&, const EventArgs&) {}),
         EventListener::Keyed(&x, &k1, [](ClientEvent&, const EventArgs&) {}), true},
        {"other key", EventListener::Keyed(&x, &k1, [](ClientEvent&, const EventArgs&) {}),
         EventListener::Keyed(&x, &k2, [](ClientEvent&, const EventArgs&) {}), false},
        {"key vs method on same object",
         EventListener::Keyed(&x, &k1, [](ClientEvent&, const EventArgs&) {}),
         {&x, &Recorder::OnEvent},
         false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.l == c.r, c.equal) << c.name;
        EXPECT_EQ(c.r == c.l, c.equal) << c.name;
    }
}

TEST_F(EventModuleTest, ListenersRunInSubscriptionOrderOncePerSubscription) {
    module.Register(evt, La());
    module.Register(evt, Lb());
    module.Register(evt, La());
    module.Trigger(evt, {7});
    EXPECT_EQ(journal, (std::vector<std::string>{"a:7", "b:7", "a:7"}));
}

TEST_F(EventModuleTest, TriggerWithoutEntryOrAfterRemovalsDoesNothing) {
    ClientEvent other;
    module.Trigger(other, {});
    module.Register(evt, La());
    module.Remove(evt, La());
    module.Trigger(evt, {});
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(module.evtMap.count(evt.ID), 1u) << "the entry stays, empty";
    EXPECT_EQ(module.evtMap.count(other.ID), 0u);
}

TEST_F(EventModuleTest, RemoveTakesOutTheLastEqualSubscriptionOnly) {
    module.Register(evt, La());
    module.Register(evt, Lb());
    module.Register(evt, La());
    // From a, b, a the last a goes. Taking the first instead would leave b, a, which the journal
    // would show.
    module.Remove(evt, La());
    module.Trigger(evt, {});
    EXPECT_EQ(journal, (std::vector<std::string>{"a", "b"}));
}

TEST_F(EventModuleTest, RegisterRemoveRegisterLeavesOneSubscription) {
    module.Register(evt, La());
    module.Remove(evt, La());
    module.Register(evt, La());
    module.Trigger(evt, {});
    EXPECT_EQ(journal, (std::vector<std::string>{"a"}));
    // Indexing evtMap would create a missing entry, but with size 0, so the check for 1 would
    // still fail then.
    EXPECT_EQ(module.evtMap[evt.ID].size(), 1u);
}

TEST_F(EventModuleTest, RemovingAStrangerKeepsTheOthers) {
    Recorder c{"c", &journal};
    module.Register(evt, La());
    module.Register(evt, Lb());
    // None of these three removals has a match: the first differs in target, the second in method,
    // and the third names an event with no entry.
    module.Remove(evt, EventListener(&c, &Recorder::OnEvent));
    module.Remove(evt, EventListener(&a, &Recorder::OnOther));
    ClientEvent unknown;
    module.Remove(unknown, La());
    module.Trigger(evt, {});
    EXPECT_EQ(journal, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(module.evtMap.count(unknown.ID), 0u) << "Remove makes no entry";
}

TEST_F(EventModuleTest, RemoveAllOfOneEventOrOfEverything) {
    ClientEvent other;
    module.Register(evt, La());
    module.Register(other, Lb());
    module.RemoveAll(evt);
    module.Trigger(evt, {});
    module.Trigger(other, {});
    EXPECT_EQ(journal, (std::vector<std::string>{"b"}));
    module.RemoveAll();
    module.Trigger(other, {});
    // The journal still holds its one entry from before, so an unchanged size means b was not
    // called again.
    EXPECT_EQ(journal.size(), 1u);
    EXPECT_TRUE(module.evtMap.empty());
}

TEST_F(EventModuleTest, ThrowingListenerEndsOnlyThatTriggerAndIsLogged) {
    struct Case {
        const char* name;
        void (Recorder::*thrower)(ClientEvent&, const EventArgs&);
        const char* logged;
    } cases[] = {{"std::exception", &Recorder::Throw, "boom in b"},
                 {"a value that is no std::exception", &Recorder::ThrowNonStandard, "failed"}};
    for (const auto& c : cases) {
        module.RemoveAll();
        journal.clear();
        engine::LogCapture log;
        module.Register(evt, La());
        module.Register(evt, EventListener(&b, c.thrower));
        module.Register(evt, EventListener(&a, &Recorder::OnOther));
        EXPECT_NO_THROW(module.Trigger(evt, {})) << c.name;
        EXPECT_EQ(journal, (std::vector<std::string>{"a", "b-throw"})) << c.name;
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.logged)) << c.name;
        journal.clear();
        EXPECT_NO_THROW(module.Trigger(evt, {})) << c.name;
        EXPECT_EQ(journal, (std::vector<std::string>{"a", "b-throw"}))
            << c.name << ": next trigger calls them again";
        EXPECT_EQ(module.evtMap[evt.ID].size(), 3u) << c.name;
    }
}

TEST_F(EventModuleTest, ListenerRemovingItselfDuringTriggerStillLetsOthersRunThisTime) {
    int key = 0;
    module.Register(evt, EventListener::Keyed(this, &key, [this, &key](ClientEvent& e, const EventArgs&) {
                        journal.push_back("self");
                        module.Remove(e, EventListener::Keyed(this, &key, nullptr));
                    }));
    module.Register(evt, Lb());
    module.Trigger(evt, {});
    module.Trigger(evt, {});
    EXPECT_EQ(journal, (std::vector<std::string>{"self", "b", "b"}));
}

TEST_F(EventModuleTest, InitCallsBackAtOnce) {
    int calls = 0;
    module.Init([&] { ++calls; });
    EXPECT_EQ(calls, 1);
    EXPECT_NO_THROW(module.Init(nullptr));
}

}  // namespace
