// The engine's frame: order of hooks, time, scheduled calls, tasks, destruction, scenes.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "EngineFixture.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Task.h"

namespace {

using platform::Behaviour;
using platform::GameObject;

// Writes every hook it receives into a shared journal.
class Probe : public Behaviour {
  public:
    // May stay null: note() then drops the entry, so a probe can serve as a mere component, as the
    // doomed one in the scene-load test does.
    std::vector<std::string>* journal = nullptr;
    std::string label = "probe";

    // Entries read "label.hook", so one list shows the order of hooks across several objects and
    // not just within one.
    void note(const std::string& what) {
        if (journal != nullptr) {
            journal->push_back(label + "." + what);
        }
    }
    void awake() override { note("awake"); }
    void onEnable() override { note("onEnable"); }
    void onDisable() override { note("onDisable"); }
    void start() override { note("start"); }
    void update() override { note("update"); }
    void onDestroy() override { note("onDestroy"); }
};

class EngineCore : public testing_support::EngineFixture {
  protected:
    // One list for all the probes of a test and for entries the test adds itself. Tests clear it
    // between phases to compare just the hooks of the next step.
    std::vector<std::string> journal;

    // The fields are set in the callback because adding to an active object runs awake and
    // onEnable before addComponent returns. Set afterwards, they would be too late and those two
    // entries would be lost.
    Probe& probe(GameObject& object, const std::string& label) {
        return object.addComponent<Probe>([&](Probe& p) {
            p.journal = &journal;
            p.label = label;
        });
    }
};

TEST_F(EngineCore, HooksRunInFrameOrder) {
    auto& a = engine().createObject("A");
    auto& pa = probe(a, "a");
    // A delay of zero still does not run the call here: it waits for the frame and comes after
    // that frame's updates.
    pa.invoke([&] { journal.push_back("scheduled"); }, 0.0f);
    // The journal is a parameter and not a capture: captures live in the temporary lambda, which
    // is gone when the coroutine resumes, while parameters are kept in the coroutine's own frame.
    pa.startTask([](std::vector<std::string>& j) -> platform::Task {
        j.push_back("task.first");
        co_await platform::nextFrame();
        j.push_back("task.second");
    }(journal));

    frames(1);

    // The first three entries are written before the frame starts, by addComponent and by
    // startTask, which runs the task up to its first co_await. The other four are the one frame:
    // start, update, due calls, then resumed tasks.
    EXPECT_EQ(journal, (std::vector<std::string>{"a.awake", "a.onEnable", "task.first", "a.start",
                                                 "a.update", "scheduled", "task.second"}));
}

// A registered type without an update() of its own, and one derived from it that has one
// but is not registered: the update pass may skip only the first.
class StartsOnly : public Behaviour {
  public:
    // Unlike in Probe there is no null check, so this must be set before a frame runs start(). The
    // getComponent test leaves it null and therefore runs no frame.
    std::vector<std::string>* journal = nullptr;
    std::string label;
    void start() override { journal->push_back(label + ".start"); }
};
class StartsThenUpdates : public StartsOnly {
  public:
    void update() override { journal->push_back(label + ".update"); }
};

TEST_F(EngineCore, UpdatePassSkipsOnlyTypesKnownToHaveNoUpdate) {
    // StartsThenUpdates is deliberately left out of the registered types. What is known of
    // StartsOnly must not be applied to it through inheritance, or "derived.update" would go
    // missing below.
    engine().types().add<Probe>("Probe");
    engine().types().add<StartsOnly>("StartsOnly");
    GameObject& o = engine().createObject("O");
    probe(o, "probe");
    // Takes either class by auto&, since both inherit the same two fields from StartsOnly.
    const auto make = [&](auto& c, const std::string& label) {
        c.journal = &journal;
        c.label = label;
    };
    o.addComponent<StartsOnly>([&](StartsOnly& c) { make(c, "only"); });
    o.addComponent<StartsThenUpdates>([&](StartsThenUpdates& c) { make(c, "derived"); });

    frames(2);

    // All three starts come before the first update, in the order the components were added. The
    // second frame adds updates alone, and "only" never has one.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"probe.awake", "probe.onEnable", "probe.start",
                                        "only.start", "derived.start", "probe.update",
                                        "derived.update", "probe.update", "derived.update"}));
}

// getComponent<T>() answers with the first component that is a T or derives from one.
// Whether a class is a T is remembered per class, so each question is asked twice over
// objects whose classes answer it differently.
TEST_F(EngineCore, GetComponentFindsTheFirstOfTheTypeOrOfOneDerivedFromIt) {
    GameObject& mixed = engine().createObject("Mixed");
    Probe& probeOnMixed = probe(mixed, "p");
    // The derived component is added before the plain one, so a lookup of StartsOnly that matched
    // the exact class alone would wrongly answer with `base`.
    auto& derived = mixed.addComponent<StartsThenUpdates>();
    auto& base = mixed.addComponent<StartsOnly>();
    GameObject& baseOnly = engine().createObject("BaseOnly");
    auto& lone = baseOnly.addComponent<StartsOnly>();
    GameObject& probeOnly = engine().createObject("ProbeOnly");
    probe(probeOnly, "q");

    const platform::Component* none = nullptr;
    // The first round may have to work the answers out; the second gets the remembered ones, which
    // must be the same.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(mixed.getComponent<StartsOnly>(), &derived);
        EXPECT_EQ(mixed.getComponent<StartsThenUpdates>(), &derived);
        EXPECT_EQ(mixed.getComponent<Probe>(), &probeOnMixed);
        EXPECT_EQ(mixed.getComponent<Behaviour>(), &probeOnMixed);
        EXPECT_EQ(baseOnly.getComponent<StartsOnly>(), &lone);
        // The same class has just answered yes to StartsOnly and must answer no here, so an answer
        // has to be remembered per pair of class asked for and class found.
        EXPECT_EQ(baseOnly.getComponent<StartsThenUpdates>(), none);
        EXPECT_EQ(baseOnly.getComponent<Probe>(), none);
        EXPECT_EQ(probeOnly.getComponent<StartsOnly>(), none);
        EXPECT_EQ(mixed.getComponents<StartsOnly>(), (std::vector<StartsOnly*>{&derived, &base}));
    }
}

TEST_F(EngineCore, StartComesOnTheFirstFrameAfterActivationBeforeUpdate) {
    auto& parent = engine().createObject("Parent");
    parent.setActive(false);
    // The child's own flag stays on; it is inactive only through its parent. That makes the later
    // setActive on the parent the one thing that can wake it.
    auto& child = engine().createObject("Child", &parent);
    probe(child, "c");
    frames(2);
    EXPECT_TRUE(journal.empty()) << "an inactive object runs no hook, not even awake";

    parent.setActive(true);
    // Checked before any frame runs: awake and onEnable happen inside setActive, while start waits
    // for the next frame.
    EXPECT_EQ(journal, (std::vector<std::string>{"c.awake", "c.onEnable"}));
    frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"c.awake", "c.onEnable", "c.start", "c.update"}));

    journal.clear();
    // Off and on again with no frame between still runs both hooks at once; the two changes do not
    // cancel out.
    parent.setActive(false);
    parent.setActive(true);
    frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"c.onDisable", "c.onEnable", "c.update"}))
        << "awake and start run once per object";
}

TEST_F(EngineCore, ObjectActivatedDuringUpdateStartsNextFrame) {
    auto& later = engine().createObject("Later");
    later.setActive(false);
    probe(later, "later");
    auto& trigger = engine().createObject("Trigger");
    struct Activator : Behaviour {
        GameObject* target = nullptr;
        // The activation falls in the update pass, after the starts of this frame are done. So
        // awake and onEnable run inside this call, but start and the first update have to wait a
        // frame.
        void update() override { target->setActive(true); }
    };
    trigger.addComponent<Activator>([&](Activator& a) { a.target = &later; });

    frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"later.awake", "later.onEnable"}));
    frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"later.awake", "later.onEnable", "later.start",
                                                 "later.update"}));
}

// The update pass sees activity changed by an earlier update: what was switched on later in
// creation order updates in the same pass, what was switched off does not, what was already
// passed waits for the next frame, and what was created waits for its start.
TEST_F(EngineCore, ActivityChangedDuringUpdateIsSeenByTheRestOfThePass) {
    auto& early = engine().createObject("Early");
    probe(early, "e");
    struct Switcher : Behaviour {
        std::function<void()> act;
        void update() override {
            if (act) {
                // The function is taken out of `act` before it is called, so it runs once and the
                // next frame's update finds nothing to do.
                std::exchange(act, nullptr)();
            }
        }
    };
    auto& s = engine().createObject("Switcher").addComponent<Switcher>();
    auto& off = engine().createObject("Off");
    probe(off, "off");
    auto& on = engine().createObject("On");
    probe(on, "on");
    // Lets every probe start first, so that "on" needs no start later and can update in the very
    // pass that switches it on.
    frames(1);
    early.setActive(false);
    on.setActive(false);
    journal.clear();

    // The pass goes Early, Switcher, Off, On. When this runs, Early's turn is over and the turns
    // of Off and On are still to come, so each line below hits a different case.
    s.act = [&] {
        off.setActive(false);
        on.setActive(true);
        early.setActive(true);
        probe(engine().createObject("Made"), "made");
    };
    frames(1);
    // The first five entries are hooks run inside the calls above, in their order. Of the updates
    // only "on" is left: "off" was disabled before its turn, "e" had passed and "made" has not
    // started.
    EXPECT_EQ(journal, (std::vector<std::string>{"off.onDisable", "on.onEnable", "e.onEnable",
                                                 "made.awake", "made.onEnable", "on.update"}));
    journal.clear();
    frames(1);
    // The start of "made" precedes every update, even those of older objects; the updates then
    // follow creation order.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"made.start", "e.update", "on.update", "made.update"}));
}

TEST_F(EngineCore, DisabledComponentGetsAwakeButNoOtherHook) {
    auto& o = engine().createObject("O");
    // The object is made inactive first so that the component can be disabled before any hook
    // runs. On an active object, adding it would already have called onEnable.
    o.setActive(false);
    auto& p = probe(o, "p");
    p.setEnabled(false);
    o.setActive(true);
    frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"p.awake"}));
    // Enabling makes up for what was held back: onEnable, then start and update in the frame. The
    // awake from before is not repeated.
    p.setEnabled(true);
    frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"p.awake", "p.onEnable", "p.start", "p.update"}));
}

// Counts what game time drives: updates, scaled time, scheduled calls, timed waits.
struct Clockwork : Behaviour {
    int updates = 0;
    float scaledTime = 0.0f;
    int scheduledRuns = 0;
    int timedWakes = 0;
    // Both half-second timers are set in the first frame. With a time scale of zero this still
    // runs, so the timers exist while game time stands still.
    void start() override {
        invoke([this] { ++scheduledRuns; }, 0.5f);
        startTask(wake());
    }
    // Uses `this` after its wait, which holds because a task ends when its object is destroyed and
    // is not resumed after that.
    platform::Task wake() {
        co_await platform::seconds(0.5f);
        ++timedWakes;
    }
    void update() override {
        ++updates;
        scaledTime += engine().deltaTime();
    }
};

TEST_F(EngineCore, TimeScaleZeroStopsGameTimeButNotUpdate) {
    auto& o = engine().createObject("Clock");
    auto& c = o.addComponent<Clockwork>();
    // Set before the first frame, so no game time at all passes before the checks below and they
    // can ask for exactly zero.
    engine().setTimeScale(0.0f);
    run(2.0f);

    // More than 100 updates in 2 seconds means frames go on at their usual pace, with a delta time
    // of zero.
    EXPECT_GT(c.updates, 100);
    EXPECT_FLOAT_EQ(c.scaledTime, 0.0f);
    EXPECT_EQ(engine().time(), 0.0);
    EXPECT_EQ(c.scheduledRuns, 0);
    EXPECT_EQ(c.timedWakes, 0);

    engine().setTimeScale(1.0f);
    // 0.45 seconds stop short of the 0.5 the timers need, and 0.1 more gives 0.55, just past it.
    // Had the 2 seconds at scale zero counted, both would have fired in this first run.
    run(0.45f);
    EXPECT_EQ(c.scheduledRuns, 0);
    run(0.1f);
    EXPECT_EQ(c.scheduledRuns, 1);
    EXPECT_EQ(c.timedWakes, 1);
    EXPECT_NEAR(c.scaledTime, 0.55f, 0.02f);
}

TEST_F(EngineCore, TimeScaleIsRecordedAndRejectsBadValues) {
    engine().setTimeScale(0.5f);
    // A negative scale is refused: the 0.5 stays in force, an error is logged and the call record
    // gets no second entry.
    engine().setTimeScale(-1.0f);
    EXPECT_FLOAT_EQ(engine().timeScale(), 0.5f);
    EXPECT_TRUE(loggedError("time scale"));
    ASSERT_EQ(calls().count("engine", "timeScale"), 1u);
    EXPECT_EQ(calls().matching("engine", "timeScale")[0]["value"], 0.5);
}

TEST_F(EngineCore, ScheduledCallsRunInDueOrderAndDieWithTheirObject) {
    auto& keeper = engine().createObject("Keeper");
    auto& doomed = engine().createObject("Doomed");
    auto& pk = keeper.addComponent<Behaviour>();
    auto& pd = doomed.addComponent<Behaviour>();
    std::vector<int> order;
    pk.invoke([&] { order.push_back(2); }, 0.2f);
    pk.invoke([&] { order.push_back(1); }, 0.1f);
    // Due at the same time as the call that pushes 2 but scheduled after it: calls with equal due
    // times run in the order they were scheduled.
    pk.invoke([&] { order.push_back(3); }, 0.2f);
    // This call would come due within the half second run below, so a 99 in the list would mean it
    // outlived its object.
    pd.invoke([&] { order.push_back(99); }, 0.1f);
    engine().destroy(doomed);
    run(0.5f);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST_F(EngineCore, TaskEndsWhenItsObjectIsDestroyed) {
    auto& o = engine().createObject("Runner");
    auto& b = o.addComponent<Behaviour>();
    int steps = 0;
    bool finished = false;
    // The counters are passed by reference to locals of the test, so they can still be read after
    // the task is gone. A thousand rounds are far more than the frames run here, so `finished`
    // could not come true by itself soon.
    b.startTask([](int& s, bool& f) -> platform::Task {
        for (int i = 0; i < 1000; ++i) {
            ++s;
            co_await platform::nextFrame();
        }
        f = true;
    }(steps, finished));
    EXPECT_EQ(steps, 1) << "the first step runs in the caller's frame";
    frames(3);
    // One step when started plus one for each of the three frames.
    EXPECT_EQ(steps, 4);
    engine().destroy(o);
    frames(1);  // destroyed at the end of this frame, after the task's step
    // Read after the destruction instead of being written as a number, so the test only asks that
    // no further step follows.
    const int atDestruction = steps;
    frames(5);
    EXPECT_EQ(steps, atDestruction);
    EXPECT_FALSE(finished);
    // The task is removed from the engine's count and not merely left waiting.
    EXPECT_EQ(engine().runningTaskCount(), 0u);
}

TEST_F(EngineCore, DestroyArrivesAtTheEndOfTheFrame) {
    auto& victim = engine().createObject("Victim");
    probe(victim, "v");
    auto& killer = engine().createObject("Killer");
    struct Killer : Behaviour {
        GameObject* target = nullptr;
        bool sawItAfterDestroy = false;
        void update() override {
            if (target != nullptr) {
                engine().destroy(*target);
                // Asked in the same update, right after destroy(), to show that the object can
                // still be found for the rest of the frame.
                sawItAfterDestroy = engine().findByPath("/Victim") != nullptr;
                // The pointer must not be kept, as the object is gone once the frame ends and a
                // later update would use it.
                target = nullptr;
            }
        }
    };
    auto& k = killer.addComponent<Killer>([&](Killer& c) { c.target = &victim; });
    frames(1);
    EXPECT_TRUE(k.sawItAfterDestroy) << "destroy() waits for the end of the frame";
    EXPECT_EQ(engine().findByPath("/Victim"), nullptr);
    EXPECT_EQ(journal.back(), "v.onDestroy");
}

// Lists the engine keeps of its components must let go of everything that goes with a
// destroyed object, also what an onDestroy hook attached to it on the way out.
TEST_F(EngineCore, AComponentAddedByOnDestroyGoesWithItsObject) {
    struct Late : Behaviour {};
    struct Leaver : Behaviour {
        // Adds a component while the object is already being torn down, after its list of
        // components to destroy might have been taken.
        void onDestroy() override { gameObject().addComponent<Late>(); }
    };
    auto& leaving = engine().createObject("Leaving");
    leaving.addComponent<Leaver>();
    auto& staying = engine().createObject("Staying");
    auto& kept = staying.addComponent<Late>();
    frames(1);
    engine().destroy(leaving);
    frames(2);
    const std::vector<Late*> found = engine().findObjectsOfType<Late>();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found.front(), &kept);
    // Goes through the engine's own list too, since a lookup by type could hide a leftover entry
    // that is still in there.
    for (platform::Component* c : engine().liveComponents()) {
        EXPECT_EQ(&c->gameObject(), &staying);
    }
}

// The lookups over every object of a type keep their list between changes of activity:
// each change below must show in the very next lookup, also between frames.
TEST_F(EngineCore, LookupsOfATypeFollowEveryChangeOfActivityAtOnce) {
    struct Marker : Behaviour {};
    auto& parent = engine().createObject("Parent");
    auto& child = engine().createObject("Child", &parent);
    auto& a = parent.addComponent<Marker>();
    auto& b = child.addComponent<Marker>();
    // Asks both lookups at each step and returns the components in the order visited. They must
    // agree, so a stale list behind either one shows up.
    const auto found = [&] {
        std::vector<const Marker*> seen;
        engine().forEachObjectOfType<Marker>([&](const Marker& m) { seen.push_back(&m); });
        const std::vector<Marker*> listed = engine().findObjectsOfType<Marker>();
        // The list is copied into pointers to const because vectors of different pointer types
        // cannot be compared.
        EXPECT_EQ(std::vector<const Marker*>(listed.begin(), listed.end()), seen)
            << "both lookups list the same";
        return seen;
    };
    using Seen = std::vector<const Marker*>;
    EXPECT_EQ(found(), (Seen{&a, &b}));
    child.setActive(false);
    EXPECT_EQ(found(), (Seen{&a})) << "an object made inactive";
    parent.setActive(false);
    EXPECT_EQ(found(), Seen{}) << "its parent made inactive";
    // The parent alone would bring back only `a`: the child's own flag was switched off above and
    // has to be set again as well.
    parent.setActive(true);
    child.setActive(true);
    EXPECT_EQ(found(), (Seen{&a, &b})) << "both active again";
    auto& c = child.addComponent<Marker>();
    EXPECT_EQ(found(), (Seen{&a, &b, &c})) << "a component added";
    // Destroys one component and not its object, so `c` on the same child must stay listed.
    engine().destroy(b);
    EXPECT_EQ(found(), (Seen{&a, &c})) << "a component destroyed, before the end of the frame";
    frames(1);
    EXPECT_EQ(found(), (Seen{&a, &c})) << "after the sweep";
    engine().destroyImmediate(child);
    EXPECT_EQ(found(), (Seen{&a})) << "an object destroyed at once";
    engine().beginStaging();
    // Created between beginStaging and commitStaging, the object and its component exist but stay
    // out of the lookups until the commit.
    auto& staged = engine().createObject("Staged");
    auto& d = staged.addComponent<Marker>();
    EXPECT_EQ(found(), (Seen{&a})) << "a staged object is not found";
    engine().commitStaging();
    EXPECT_EQ(found(), (Seen{&a, &d})) << "until it is committed";
}

// A scene loaded from inside an update, while a component destroyed earlier in the frame
// waits to be swept, leaves the rest of that update pass to run as usual.
TEST_F(EngineCore, ASceneLoadedDuringUpdateLetsThePassGoOn) {
    engine().scenes().addBuilder("Empty", [](platform::Engine&) {});
    auto& services = engine().createObject("Services");
    // The loader and the probe after it have to survive the scene change, or there would be no
    // rest of the pass to check.
    services.markPersistent();
    struct Loader : Behaviour {
        Behaviour* doomed = nullptr;
        void start() override { engine().destroy(*doomed); }
        void update() override {
            // Clears the pointer as it tests it, so the scene is loaded once and the destroyed
            // component is not referred to again.
            if (std::exchange(doomed, nullptr) != nullptr) {
                engine().loadSceneNow("Empty");
            }
        }
    };
    auto& loader = services.addComponent<Loader>();
    // start() dereferences `doomed`, which is still null, so the loader must not start until the
    // pointer is set below.
    loader.setEnabled(false);
    // Sits between the loader and "after" in the order. If the load took it out of the list in the
    // middle of the pass, the later components would move up and "after" could be missed.
    auto& doomed = services.addComponent<Probe>();
    probe(services, "after");
    frames(1);
    journal.clear();
    loader.doomed = &doomed;
    loader.setEnabled(true);  // starts, destroying `doomed`, then loads in its update
    frames(1);
    // Exactly one: zero would mean the pass skipped the component, two that it was visited again
    // after the load.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "after.update"), 1)
        << "the component after the loader still updates in that frame";
}

// A persistent singleton in the style of the game's services.
struct Singleton : Behaviour {
    // Shared by the whole program and not by one engine, so onDestroy has to clear it or the next
    // test would find a pointer to a destroyed object.
    static Singleton* instance;
    static int created;
    void awake() override {
        ++created;
        if (instance != nullptr) {
            // The later copy removes its whole object from inside its own awake. The return keeps
            // it from replacing `instance` or being marked persistent.
            engine().destroyImmediate(gameObject());
            return;
        }
        instance = this;
        gameObject().markPersistent();
    }
    void onDestroy() override {
        // A duplicate also gets here when it removes itself, and it must not clear the pointer to
        // the one that stays.
        if (instance == this) {
            instance = nullptr;
        }
    }
};
Singleton* Singleton::instance = nullptr;
int Singleton::created = 0;

TEST_F(EngineCore, SceneLoadReplacesSceneButKeepsPersistentObjects) {
    // The count is static and would carry over if the test ran again in the same process.
    Singleton::created = 0;
    // Both scenes create the services object, as if each could be the first one loaded; the second
    // load is what produces the duplicate.
    auto build = [](platform::Engine& e) {
        e.createObject("Level");
        e.createObject("Services").addComponent<Singleton>();
    };
    engine().scenes().addBuilder("One", build);
    engine().scenes().addBuilder("Two", build);
    ASSERT_TRUE(engine().loadSceneNow("One"));
    Singleton* first = Singleton::instance;
    ASSERT_NE(first, nullptr);

    // The load takes two frames: the first builds the new scene and stops at 0.9, the second puts
    // it in place of the old one and reaches 1.
    auto op = engine().loadSceneAsync("Two");
    EXPECT_FALSE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 0.0f);
    frames(1);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_EQ(engine().activeSceneName(), "One") << "the old scene runs until activation";
    frames(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(engine().activeSceneName(), "Two");

    // Two were created, so the second scene's copy did run its awake and the unchanged `instance`
    // is not due to it never being made.
    EXPECT_EQ(Singleton::created, 2);
    EXPECT_EQ(Singleton::instance, first) << "the duplicate removed itself during creation";
    std::vector<std::string> roots;
    for (GameObject* r : engine().roots()) {
        roots.push_back(r->name());
    }
    // The kept object comes before the new scene's own, and there is neither a second "Services"
    // nor the old "Level".
    EXPECT_EQ(roots, (std::vector<std::string>{"Services", "Level"}));
    EXPECT_EQ(calls().count("scene", "loadAsync"), 1u);
}

TEST_F(EngineCore, UnknownSceneIsAnErrorAndAFinishedLoadEndsItsTaskAtOnce) {
    auto& o = engine().createObject("Loader");
    auto& b = o.addComponent<Behaviour>();
    int waits = 0;
    bool ended = false;
    b.startTask([](platform::Engine& e, int& w, bool& done) -> platform::Task {
        // For an unknown name the operation comes back already done, so the loop is never entered
        // and the task ends without a single co_await, inside startTask.
        auto op = e.loadSceneAsync("Nowhere");
        while (!op->isDone()) {
            ++w;
            co_await platform::nextFrame();
        }
        done = true;
    }(engine(), waits, ended));
    EXPECT_TRUE(ended) << "an operation that is already done ends the task in its first step";
    EXPECT_EQ(waits, 0);
    EXPECT_TRUE(loggedError("Nowhere"));
    EXPECT_FALSE(engine().loadSceneNow("Nowhere"));
}

TEST_F(EngineCore, AFailedLoadSaysWhyAndTheRunningSceneStays) {
    engine().scenes().addBuilder("Here", [](platform::Engine& e) { e.createObject("Here"); });
    engine().scenes().addBuilder("Broken", [](platform::Engine& e) {
        // Makes an object before throwing, so there is something half built that the failed load
        // has to remove.
        e.createObject("Half");
        throw std::runtime_error("scenes/Broken.json: /Half: Text.text: expected a string");
    });
    ASSERT_TRUE(engine().loadSceneNow("Here"));
    struct Case {
        const char* scene;
        // An unknown name fails when asked, so no frame is needed; a builder that throws is only
        // run at the end of the next frame.
        int framesToFail;
        const char* error;
    };
    const Case cases[] = {
        {"Nowhere", 0, "there is no scene named 'Nowhere'"},
        {"Broken", 1, "scenes/Broken.json: /Half: Text.text: expected a string"},
    };
    for (const Case& c : cases) {
        auto op = engine().loadSceneAsync(c.scene);
        frames(c.framesToFail);
        EXPECT_TRUE(op->isDone()) << c.scene;
        EXPECT_TRUE(op->failed()) << c.scene;
        EXPECT_EQ(op->error(), c.error);
        EXPECT_EQ(engine().activeSceneName(), "Here");
        // A failed load must not stay pending, since each round and the good load at the end ask
        // for another one.
        EXPECT_EQ(engine().pendingLoad(), nullptr);
        EXPECT_NE(engine().findByPath("/Here"), nullptr);
        EXPECT_EQ(engine().findByPath("/Half"), nullptr) << "nothing of a broken scene is left";
    }
    // Two frames, one to build and one to swap, show that the earlier failures do not block a
    // later load. Reloading the scene that is already active is allowed.
    auto good = engine().loadSceneAsync("Here");
    frames(2);
    EXPECT_FALSE(good->failed());
    EXPECT_EQ(good->error(), "");
}

TEST_F(EngineCore, AMessageStaysForItsRealTimeWhateverTheTimeScale) {
    EXPECT_EQ(engine().message(), "");
    engine().setTimeScale(0.0f);
    engine().showMessage("Could not load Next", 1.0f);
    EXPECT_EQ(engine().message(), "Could not load Next") << "up at once";
    // Nine steps of 0.1 stay below the message's one second; the two steps after that take it to
    // 1.1.
    run(0.9f, 0.1f);
    EXPECT_EQ(engine().message(), "Could not load Next") << "game time stands still; real time not";
    run(0.2f, 0.1f);
    EXPECT_EQ(engine().message(), "") << "gone after its second";

    // The second message is also the shorter one: once it ends after 0.5 seconds, the first does
    // not return, though its five seconds are not over.
    engine().showMessage("first", 5.0f);
    engine().showMessage("second", 0.5f);
    EXPECT_EQ(engine().message(), "second") << "a new message takes the place of the old";
    run(0.6f, 0.1f);
    EXPECT_EQ(engine().message(), "");

    // An infinite duration never runs out, so only clearMessage or another message ends it. The
    // minute below is 240 steps of 0.25.
    engine().showMessage("for good", std::numeric_limits<float>::infinity());
    run(60.0f, 0.25f);
    EXPECT_EQ(engine().message(), "for good");
    engine().clearMessage();
    EXPECT_EQ(engine().message(), "");
    engine().showMessage("never shown", 0.0f);
    EXPECT_EQ(engine().message(), "") << "no time, no message";
}

TEST_F(EngineCore, TaskWaitingForALoadDiesWithTheOldScene) {
    engine().scenes().addBuilder("Next", [](platform::Engine& e) { e.createObject("New"); });
    auto& o = engine().createObject("Old");
    auto& b = o.addComponent<Behaviour>();
    int waits = 0;
    b.startTask([](platform::Engine& e, int& w) -> platform::Task {
        auto op = e.loadSceneAsync("Next");
        while (!op->isDone()) {
            ++w;
            co_await platform::nextFrame();
        }
        ++w;  // never reached: the scene change removes the task's object first
    }(engine(), waits));
    // Two frames are enough for the swap; the other two would let a surviving task raise `waits`
    // beyond 3.
    frames(4);
    EXPECT_EQ(engine().activeSceneName(), "Next");
    // Asked at start; resumed in frame 1 (the load is built at its end) and frame 2 (the
    // scene is replaced at its end, taking the task with it).
    EXPECT_EQ(waits, 3);
    EXPECT_EQ(engine().runningTaskCount(), 0u);
}

// Records what the end-of-frame load step tells it, as a loading bar would show it.
struct LoadWatcher : Behaviour {
    // Static because one watcher is created inside a scene builder. It points to a local of the
    // test, so it is set before a progress call can come and reset at the end.
    static std::vector<std::string>* seen;
    void onSceneLoadProgress(const platform::LoadOperation& load) override {
        // std::to_string writes 0.9 as "0.900000"; the first three characters make it "0.9", so an
        // entry reads "Shown Next 0.9".
        seen->push_back(gameObject().name() + " " + load.sceneName() + " " +
                        std::to_string(load.progress()).substr(0, 3));
    }
};
std::vector<std::string>* LoadWatcher::seen = nullptr;

TEST_F(EngineCore, TheFrameALoadIsBuiltInTellsTheCurrentSceneOnce) {
    std::vector<std::string> seen;
    LoadWatcher::seen = &seen;
    engine().scenes().addBuilder("Next", [](platform::Engine& e) {
        // A watcher in the incoming scene: an "Incoming" entry would show that progress had been
        // told to the scene under construction.
        e.createObject("Incoming").addComponent<LoadWatcher>();
    });
    engine().scenes().addBuilder("Broken", [](platform::Engine&) {
        throw std::runtime_error("scenes/Broken.json: invalid JSON");
    });
    auto& shown = engine().createObject("Shown");
    shown.addComponent<LoadWatcher>();
    auto& hidden = engine().createObject("Hidden");
    hidden.addComponent<LoadWatcher>();
    hidden.setActive(false);
    frames(1);  // both started; the hidden one never is
    // Created after the first frame, so it starts during the frame of the broken load and counts
    // as started by the time "Next" is built.
    auto& late = engine().createObject("Late");
    late.addComponent<LoadWatcher>();

    engine().loadSceneAsync("Broken");
    frames(1);
    EXPECT_TRUE(seen.empty()) << "a failed build moves no load on";
    EXPECT_TRUE(loggedError("Broken"));

    engine().loadSceneAsync("Next");
    EXPECT_TRUE(seen.empty()) << "nothing when asked";
    frames(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"Shown Next 0.9", "Late Next 0.9"}))
        << "active started components of the running scene, not the scene being built";
    frames(1);
    EXPECT_EQ(engine().activeSceneName(), "Next");
    EXPECT_EQ(seen.size(), 2u) << "the swap itself tells nobody";
    frames(2);
    EXPECT_EQ(seen.size(), 2u);
    // The vector is a local, so the static pointer would dangle after the test.
    LoadWatcher::seen = nullptr;
}

struct PathCase {
    const char* path;
    const char* expectedName;  // null: nothing found
    // Which of the equally named items is meant, checked by its tag; -1 skips that check. Where
    // nothing should be found it is not read.
    int expectedIndex;
};

TEST_F(EngineCore, FindByPathPicksFirstMatchOrTheIndexedOne) {
    auto& root = engine().createObject("Root");
    for (int i = 0; i < 3; ++i) {
        // The three share a name, so only the tags t0 to t2 tell which one a path picked.
        engine().createObject("Item", &root).setTag("t" + std::to_string(i));
    }
    engine().createObject("Leaf", root.child(2));
    // Indices count from zero, and a name without one means the first match. Nothing is found for
    // an index past the end or not a number, a missing leading slash, a trailing slash or an empty
    // path.
    const PathCase cases[] = {
        {"/Root", "Root", -1},
        {"/Root/Item", "Item", 0},
        {"/Root/Item[2]", "Item", 2},
        {"/Root/Item[2]/Leaf", "Leaf", -1},
        {"/Root/Item[3]", nullptr, 0},
        {"Root", nullptr, 0},
        {"/Root/", nullptr, 0},
        {"/Root/Item[x]", nullptr, 0},
        {"", nullptr, 0},
    };
    for (const auto& c : cases) {
        GameObject* found = engine().findByPath(c.path);
        if (c.expectedName == nullptr) {
            EXPECT_EQ(found, nullptr) << c.path;
            continue;
        }
        ASSERT_NE(found, nullptr) << c.path;
        EXPECT_EQ(found->name(), c.expectedName);
        if (c.expectedIndex >= 0) {
            EXPECT_EQ(found->tag(), "t" + std::to_string(c.expectedIndex));
        }
    }
}

TEST_F(EngineCore, TransformsComposeThroughTheHierarchy) {
    auto& parent = engine().createObject("P");
    parent.setPosition({10, 0, 5});
    parent.setEulerAngles({0, 90, 0});
    parent.setLocalScale({2, 2, 2});
    auto& child = engine().createObject("C", &parent);
    child.setLocalPosition({0, 0, 1});
    const platform::Vec3 p = child.position();
    // The local (0, 0, 1) is scaled to (0, 0, 2), turned by the yaw to (2, 0, 0) and moved by (10,
    // 0, 5), which gives (12, 0, 5). Another order of steps would give another point.
    EXPECT_NEAR(p.x, 12.0f, 1e-4f) << "forward of a 90-degree yaw is +x, scaled by 2";
    EXPECT_NEAR(p.z, 5.0f, 1e-4f);

    // Sets a world position, so the parent's move, turn and scale must be undone to get the local
    // one; reading it back applies them again.
    child.setPosition({0, 0, 0});
    EXPECT_NEAR(child.position().x, 0.0f, 1e-4f);
    EXPECT_NEAR(child.position().z, 0.0f, 1e-4f);

    child.setLocalScale({3, 1, 3});
    // The child's own 3 times its parent's 2.
    EXPECT_FLOAT_EQ(child.lossyScale().x, 6.0f);

    auto& spinner = engine().createObject("S");
    spinner.rotate({0, 10, 0});
    // The second turn adds to the first instead of replacing it, so the yaw is 20.
    spinner.rotate({0, 10, 0});
    EXPECT_NEAR(spinner.eulerAngles().y, 20.0f, 1e-3f);
}

TEST(EngineMath, EulerRoundTrips) {
    const platform::Vec3 cases[] = {{0, 0, 0}, {0, 90, 0}, {30, 45, 60}, {10, 350, 5}, {0, 180, 0}};
    for (const auto& e : cases) {
        const platform::Vec3 back = platform::Quat::euler(e).eulerAngles();
        // Compares rotations and not angles, since different angle triples can stand for the same
        // rotation; a yaw of 350, for one, equals -10.
        const platform::Quat a = platform::Quat::euler(e);
        const platform::Quat b = platform::Quat::euler(back);
        // The dot product of two unit quaternions is 1 or -1 when they are the same rotation, as q
        // and -q turn alike; hence the absolute value.
        const float dot = std::fabs(a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z);
        EXPECT_NEAR(dot, 1.0f, 1e-4f) << e.x << "," << e.y << "," << e.z;
    }
}

TEST(EngineRandom, SeededValuesRepeatAndStayInRange) {
    platform::Random a(42);
    platform::Random b(42);
    for (int i = 0; i < 1000; ++i) {
        const float v = a.value();
        // Compared exactly, since equal seeds must give equal sequences. Both generators have to
        // make the same calls in the same order, or they would drift apart.
        EXPECT_EQ(v, b.value());
        EXPECT_GE(v, 0.0f);
        EXPECT_LE(v, 1.0f);
        // The upper end is left out, so this gives 3 to 6, whereas value() may reach 1 itself.
        const int r = a.range(3, 7);
        EXPECT_EQ(r, b.range(3, 7));
        EXPECT_GE(r, 3);
        EXPECT_LT(r, 7);
    }
    EXPECT_EQ(a.range(5, 5), 5) << "an empty range yields its start";
}

}  // namespace
