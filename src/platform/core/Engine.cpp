#include "platform/core/Engine.h"

#include <algorithm>
#include <cmath>

#include "platform/core/CallLog.h"
#include "platform/core/EngineTypes.h"
#include "platform/core/Log.h"
#include "platform/core/ObjectPaths.h"
#include "platform/core/PhysicsWorld.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/TypeRegistry.h"

namespace platform {

// One waiting invoke() call. `due` is in game time, so it follows the time scale. `sequence`
// orders calls that are due at the same time and identifies a call after the list has changed.
struct Engine::Scheduled {
    Component* owner = nullptr;
    const GameObject* object = nullptr;
    std::function<void()> fn;
    double due = 0.0;
    std::uint64_t sequence = 0;
};

// A coroutine started by startTask(). The entry owns the handle: code that destroys the coroutine
// during play also empties the handle, and runTasks() erases entries whose handle is empty.
struct Engine::RunningTask {
    Task::Handle handle;
    Component* owner = nullptr;
    const GameObject* object = nullptr;
    bool running = false;  // inside resume(): its object may die under it
    bool killed = false;
};

namespace {
// The limit applies to unscaled time: a frame of 3 s counts as 1 s, which a time scale of 2 then
// turns into 2 s of game time.
constexpr float kMaxFrameSeconds = 1.0f;
// A frame that would need more steps than this drops the rest of its physics time, so a
// long stall cannot snowball into ever longer frames.
constexpr int kMaxStepsPerFrame = 500;
}  // namespace

Engine::Engine(Services services)
    : services_(services), random_(services.seed), physics_(std::make_unique<PhysicsWorld>(*this)) {
    registerEngineTypes(types_);
}

Engine::~Engine() {
    // Run every object's onDisable/onDestroy so singletons unregister and services are
    // unsubscribed, then free everything before the physics world goes.
    for (GameObject* root : roots()) {
        // A hook may destroy a root that is still to come in this list. Its memory stays until
        // objects_ is cleared below, and destroyNow() returns at once for it.
        destroyNow(*root);
    }
    for (GameObject* s : staged_) {
        s->destroyed_ = true;
    }
    for (auto& t : tasks_) {
        if (t->handle) {
            // Dropping a handle does not end its coroutine, so those still suspended are destroyed
            // by hand.
            t->handle.destroy();
        }
    }
    tasks_.clear();
    scheduled_.clear();
    objects_.clear();
    graveyard_.clear();
    physics_.reset();
}

void Engine::debugLog(std::string_view line) {
    log::info(line);
    if (services_.calls != nullptr) {
        services_.calls->record("log", "line", {{"text", std::string(line)}});
    }
}

// --- Objects ------------------------------------------------------------------------------

GameObject& Engine::createObject(std::string name, GameObject* parent) {
    auto owned =
        std::unique_ptr<GameObject>(new GameObject(*this, nextObjectId_++, std::move(name)));
    GameObject& object = *owned;
    objects_.push_back(std::move(owned));
    if (staging_) {
        object.staged_ = true;
        staged_.push_back(&object);
    }
    if (parent != nullptr) {
        object.parent_ = parent;
        parent->children_.push_back(&object);
        GameObject::bumpHierarchy();
    }
    object.refreshActiveInHierarchy();
    return object;
}

namespace {
// Grows as push_back would, at most once for the whole run: reserving exactly what each
// short list needs would copy a long vector for every one of them.
template <typename T>
void makeRoom(std::vector<T>& list, std::size_t count) {
    if (list.capacity() < list.size() + count) {
        list.reserve(std::max(list.size() + count, 2 * list.capacity()));
    }
}
}  // namespace

void Engine::reserveObjects(std::size_t count, GameObject* parent) {
    makeRoom(objects_, count);
    if (staging_) {
        makeRoom(staged_, count);
    }
    if (parent != nullptr) {
        makeRoom(parent->children_, count);
    }
}

// Only queues the object: it stays active until collectDestroyed() takes the queue. The
// pendingDestroy_ flag keeps a second call from queueing it again.
void Engine::destroy(GameObject& object) {
    if (object.destroyed_ || object.pendingDestroy_) {
        return;
    }
    object.pendingDestroy_ = true;
    pendingDestroy_.push_back(&object);
}

// onDestroy() is not called here. collectDestroyed() calls it for a component that has had
// awake(), or destroyNow() does if the whole object goes first.
void Engine::destroy(Component& component) {
    if (component.destroyed_) {
        return;
    }
    // Hooks stop at once; the component leaves at the end of the frame.
    if (component.enabledCalled_) {
        component.enabledCalled_ = false;
        component.onDisable();
    }
    component.destroyed_ = true;
    noteActivityChanged();
    pendingComponentDestroy_.push_back(&component);
}

void Engine::destroyImmediate(GameObject& object) {
    destroyNow(object);
}

void Engine::destroyNow(GameObject& object) {
    if (object.destroyed_) {
        return;
    }
    std::vector<GameObject*> subtree{&object};
    for (std::size_t i = 0; i < subtree.size(); ++i) {
        for (GameObject* c : subtree[i]->children_) {
            subtree.push_back(c);
        }
    }
    // Deactivate first (onDisable), then mark and run onDestroy.
    objectsToFree_ = true;
    noteActivityChanged();
    object.destroyed_ = true;
    object.refreshActiveInHierarchy();
    for (GameObject* o : subtree) {
        o->destroyed_ = true;
        o->activeInHierarchy_ = false;
    }
    for (GameObject* o : subtree) {
        const std::size_t count = o->components_.size();
        for (std::size_t i = 0; i < count; ++i) {
            Component& c = *o->components_[i];
            const bool wasAwake = c.awoken_;
            const bool alreadyGone = c.destroyed_;
            c.destroyed_ = true;
            if (wasAwake && !alreadyGone) {
                c.onDestroy();
            } else if (wasAwake && alreadyGone) {
                // destroy(component) earlier this frame: its onDestroy is still owed.
                c.onDestroy();
                pendingComponentDestroy_.erase(std::remove(pendingComponentDestroy_.begin(),
                                                           pendingComponentDestroy_.end(), &c),
                                               pendingComponentDestroy_.end());
            }
        }
    }
    if (object.parent_ != nullptr) {
        auto& siblings = object.parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), &object), siblings.end());
        // (Its colliders have left the world, so this takes nothing off unless one stayed.)
        PhysicsWorld::countColliders(object.parent_, -object.collidersBelow_);
        object.parent_ = nullptr;
        GameObject::bumpHierarchy();
        object.bumpTransform();  // its world pose is now its local one
    }
    for (GameObject* o : subtree) {
        dropOwnedWork(*o);
    }
    // Every component of the subtree is marked destroyed: the frame's passes skip it, and
    // the list lets go of it in one sweep before its memory is freed.
    componentsToForget_ = true;
}

// Cancels the object's scheduled calls and tasks. Task entries stay in tasks_ even when their
// coroutine is gone, because runTasks() may be walking the list by index; it sweeps them out at
// its end.
void Engine::dropOwnedWork(const GameObject& object) {
    scheduled_.erase(std::remove_if(scheduled_.begin(), scheduled_.end(),
                                    [&](const auto& s) { return s->object == &object; }),
                     scheduled_.end());
    for (auto& t : tasks_) {
        if (t->object == &object && !t->killed) {
            t->killed = true;
            // A coroutine may be destroyed only while suspended. When a task destroys its own
            // object, `killed` is all that is set here, and the code that resumed the task
            // destroys it once resume() returns.
            if (!t->running && t->handle) {
                t->handle.destroy();
                t->handle = {};
            }
        }
    }
}

// Live top-level objects in creation order. The list is a copy, so callers can destroy objects
// while walking it.
std::vector<GameObject*> Engine::roots() const {
    std::vector<GameObject*> out;
    for (const auto& o : objects_) {
        if (o->parent_ == nullptr && !o->destroyed_ && !o->staged_) {
            out.push_back(o.get());
        }
    }
    return out;
}

GameObject* Engine::findByPath(std::string_view path) const {
    return paths::findAbsolute(roots(), path);
}

// Inactive and disabled components are included; only destroyed and staged ones are left out.
std::vector<Component*> Engine::liveComponents() const {
    std::vector<Component*> out;
    out.reserve(components_.size());
    for (Component* c : components_) {
        if (!c->destroyed_ && !c->object_->destroyed_ && !c->object_->staged_) {
            out.push_back(c);
        }
    }
    return out;
}

void Engine::registerComponent(Component& component) {
    // The number grows with each registration, so appending keeps components_ sorted by it. The
    // binary search in forEachActiveComponent() depends on that.
    component.order_ = nextComponentOrder_++;
    // Only a registration of the component's exact class can tell that it has no update();
    // any other is assumed to have one.
    const TypeInfo* exact = component.type_;
    // If a class is registered only through its base, cppType names the base, whose
    // overridesUpdate says nothing about the derived class. The component then counts as updating.
    component.updates_ = exact == nullptr || exact->cppType != std::type_index(typeid(component)) ||
                         exact->overridesUpdate;
    components_.push_back(&component);
    componentsByClass_[&typeid(component)].push_back(&component);
    // Each cached list might lack the new component. The verdicts in classMatches_ are kept, since
    // they concern classes and not components.
    componentsByType_.clear();
    noteActivityChanged();
}

const std::vector<Component*>& Engine::componentsMatching(const std::type_info& type,
                                                          bool (*matches)(const Component&)) const {
    auto known = componentsByType_.find(&type);
    if (known == componentsByType_.end()) {
        auto& verdicts = classMatches_[&type];
        std::vector<Component*> all;
        std::size_t classesMatched = 0;
        for (const auto& [exact, members] : componentsByClass_) {
            if (members.empty()) {
                continue;
            }
            auto verdict = verdicts.find(exact);
            if (verdict == verdicts.end()) {
                verdict = verdicts.emplace(exact, matches(*members.front())).first;
            }
            if (verdict->second) {
                all.insert(all.end(), members.begin(), members.end());
                ++classesMatched;
            }
        }
        if (classesMatched > 1) {
            std::sort(all.begin(), all.end(),
                      [](const Component* a, const Component* b) { return a->order_ < b->order_; });
        }
        known = componentsByType_.emplace(&type, std::move(all)).first;
    }
    return known->second;
}

const std::vector<Component*>& Engine::activeComponentsMatching(
    const std::type_info& type, bool (*matches)(const Component&)) const {
    ActiveOfType& known = activeByType_[&type];
    if (known.version != activityVersion_) {
        known.components.clear();
        for (Component* c : componentsMatching(type, matches)) {
            if (listedAndActive(*c)) {
                known.components.push_back(c);
            }
        }
        known.version = activityVersion_;
    }
    return known.components;
}

std::vector<Component*> Engine::activeComponentsOfType(const std::type_info& type,
                                                       bool (*matches)(const Component&)) const {
    return activeComponentsMatching(type, matches);
}

// Gives the component its one awake() and then onEnable(). A disabled component on an active
// object still gets awake(), but not onEnable().
void Engine::enableComponent(Component& c) {
    if (c.destroyed_ || !c.object_->activeInHierarchy_) {
        return;
    }
    if (!c.awoken_) {
        c.awoken_ = true;
        c.awake();
        // awake() may have destroyed the component or deactivated its object, and then onEnable()
        // must not follow.
        if (c.destroyed_ || !c.object_->activeInHierarchy_) {
            return;
        }
    }
    if (c.enabled_ && !c.enabledCalled_) {
        // Set before the hook, so a component that disables itself inside onEnable() still gets
        // the matching onDisable().
        c.enabledCalled_ = true;
        c.onEnable();
    }
}

// Acts only if an onEnable() has had no onDisable() yet, which keeps the two hooks in pairs. The
// flag falls first, so a hook that destroys its own component does not cause a second onDisable().
void Engine::disableComponent(Component& c) {
    if (c.enabledCalled_) {
        c.enabledCalled_ = false;
        c.onDisable();
    }
}

void Engine::onObjectActivated(GameObject& object) {
    const std::size_t count = object.components_.size();
    // Components added by a hook lie beyond `count` and are not handled by this loop; the second
    // bound covers a list that has become shorter meanwhile.
    for (std::size_t i = 0; i < count && i < object.components_.size(); ++i) {
        if (object.destroyed_ || !object.activeInHierarchy_) {
            return;  // a hook destroyed or deactivated the object
        }
        enableComponent(*object.components_[i]);
    }
}

void Engine::onObjectDeactivated(GameObject& object) {
    const std::size_t count = object.components_.size();
    for (std::size_t i = 0; i < count && i < object.components_.size(); ++i) {
        disableComponent(*object.components_[i]);
    }
}

void Engine::sendToObject(GameObject& object, const std::function<void(Component&)>& fn) {
    // The components as they are now (a hook may add or remove some); on the stack for
    // the usual handful, as this runs for every physics event.
    constexpr std::size_t kOnStack = 8;
    const std::size_t count = object.components_.size();
    Component* onStack[kOnStack];
    std::vector<Component*> onHeap;
    Component** snapshot = onStack;
    // Eight components still fit on the stack; nine go to the heap.
    if (count > kOnStack) {
        onHeap.resize(count);
        snapshot = onHeap.data();
    }
    for (std::size_t i = 0; i < count; ++i) {
        snapshot[i] = object.components_[i].get();
    }
    for (std::size_t i = 0; i < count; ++i) {
        // Asked just before each call, so a component that an earlier receiver disabled or
        // destroyed is passed over.
        if (snapshot[i]->isActiveAndEnabled()) {
            fn(*snapshot[i]);
        }
    }
}

// --- Frame ---------------------------------------------------------------------------------

void Engine::runFrame(float unscaledSeconds) {
    if (!(unscaledSeconds >= 0.0f)) {
        unscaledSeconds = 0.0f;  // NaN or negative: a frame with no time
    }
    unscaledSeconds = std::min(unscaledSeconds, kMaxFrameSeconds);
    ++frame_;
    if (!message_.empty()) {
        messageSecondsLeft_ -= unscaledSeconds;
        if (!(messageSecondsLeft_ > 0.0f)) {
            clearMessage();
        }
    }
    unscaledDeltaTime_ = unscaledSeconds;
    deltaTime_ = unscaledSeconds * timeScale_;
    gameTime_ += deltaTime_;

    runStartPass();

    physicsAccumulator_ += deltaTime_;
    int steps = 0;
    while (physicsAccumulator_ >= kFixedStep) {
        physicsAccumulator_ -= kFixedStep;
        if (steps++ < kMaxStepsPerFrame) {
            physics_->step(kFixedStep);
        }
    }

    runUpdatePass();
    runScheduled();
    runTasks();
    endOfFrame();
    saveNotice_.refresh(*this, services_.prefs);
}

void Engine::tick(float unscaledSeconds) {
    if (!frameDriver_) {
        runFrame(unscaledSeconds);
        return;
    }
    // A copy: the driver may replace or clear itself while it runs.
    const FrameDriver driver = frameDriver_;
    driver(*this, unscaledSeconds);
}

// Rebuilds both lists if activity has changed since they were made. They are filled from
// components_, so they keep creation order, which the resuming walk needs.
void Engine::refreshActiveComponents() {
    if (activeComponentsVersion_ == activityVersion_) {
        return;
    }
    activeComponents_.clear();
    activeUpdaters_.clear();
    for (Component* c : components_) {
        if (c->isActiveAndEnabled()) {
            activeComponents_.push_back(c);
            if (c->updates_) {
                activeUpdaters_.push_back(c);
            }
        }
    }
    activeComponentsVersion_ = activityVersion_;
}

// Visits what a walk over every component would: the components that existed when the pass
// began, in creation order, each if it is active and enabled when reached. A hook that
// changes activity makes the walk take the list anew and go on after the last component
// it visited.
//
// `list` is activeComponents_ or a subset of it that refreshActiveComponents() keeps.
template <class Fn>
void Engine::forEachActiveComponent(const std::vector<Component*>& list, Fn fn) {
    const std::uint64_t createdBefore = nextComponentOrder_;
    refreshActiveComponents();
    std::uint64_t version = activeComponentsVersion_;
    std::uint64_t lastVisited = 0;
    for (std::size_t i = 0;;) {
        if (version != activityVersion_) {
            refreshActiveComponents();
            version = activeComponentsVersion_;
            i = static_cast<std::size_t>(
                std::upper_bound(
                    list.begin(), list.end(), lastVisited,
                    [](std::uint64_t order, const Component* c) { return order < c->order_; }) -
                list.begin());
        }
        if (i >= list.size()) {
            return;
        }
        Component* c = list[i++];
        if (c->order_ >= createdBefore) {
            return;  // made during this pass, as is everything after it
        }
        lastVisited = c->order_;
        if (c->isActiveAndEnabled()) {
            fn(*c);
        }
    }
}

void Engine::runStartPass() {
    // Only a change of activity (a new, enabled or activated component) makes a component
    // that still needs its start().
    const std::uint64_t version = activityVersion_;
    if (allStartedVersion_ == version) {
        return;
    }
    forEachActiveComponent(activeComponents_, [](Component& c) {
        if (!c.started_) {
            c.started_ = true;
            c.start();
        }
    });
    // If a start() changed activity, it may have made a component that this walk left out, so the
    // next frame has to run the pass again.
    if (activityVersion_ == version) {
        allStartedVersion_ = version;
    }
}

void Engine::runUpdatePass() {
    forEachActiveComponent(activeUpdaters_, [](Component& c) {
        // A component made or enabled since the start pass, by a physics hook for instance, waits
        // for its start() in the next frame before it is updated.
        if (c.started_) {
            c.update();
        }
    });
}

// The part of a fixed step left over after stepping: a quarter of a step gives 0.25.
float Engine::physicsInterpolation() const {
    return static_cast<float>(std::clamp(physicsAccumulator_ / kFixedStep, 0.0, 1.0));
}

// Zero is allowed and stops game time from the next frame on: no physics steps and no scheduled
// calls run, while update hooks and tasks waiting for a frame go on.
void Engine::setTimeScale(float scale) {
    if (!(scale >= 0.0f) || !std::isfinite(scale)) {
        log::error("setTimeScale: the time scale must be a finite number of at least 0; kept " +
                   std::to_string(timeScale_));
        return;
    }
    timeScale_ = scale;
    if (services_.calls != nullptr) {
        services_.calls->record("engine", "timeScale", {{"value", jsonFloat(scale)}});
    }
}

// --- Scheduled calls and tasks ---------------------------------------------------------------

void Engine::invoke(Component& owner, std::function<void()> fn, float seconds) {
    if (owner.destroyed_ || !fn) {
        return;
    }
    auto s = std::make_unique<Scheduled>();
    s->owner = &owner;
    s->object = owner.object_;
    s->fn = std::move(fn);
    // A negative delay counts as 0. With no delay, a call made in update() runs later in the same
    // frame, but one made by a scheduled call waits for the next frame, because runScheduled() has
    // already chosen its calls.
    s->due = gameTime_ + std::max(0.0f, seconds);
    s->sequence = scheduleSequence_++;
    scheduled_.push_back(std::move(s));
}

void Engine::runScheduled() {
    // Only calls that existed when the step began, due ones first by time then by order.
    std::vector<Scheduled*> due;
    for (auto& s : scheduled_) {
        if (s->due <= gameTime_ && timeScale_ > 0.0f) {
            due.push_back(s.get());
        }
    }
    if (due.empty()) {
        return;
    }
    std::sort(due.begin(), due.end(), [](const Scheduled* a, const Scheduled* b) {
        return a->due != b->due ? a->due < b->due : a->sequence < b->sequence;
    });
    std::vector<std::uint64_t> order;
    order.reserve(due.size());
    for (Scheduled* s : due) {
        order.push_back(s->sequence);
    }
    for (std::uint64_t seq : order) {
        auto it = std::find_if(scheduled_.begin(), scheduled_.end(),
                               [&](const auto& s) { return s->sequence == seq; });
        if (it == scheduled_.end()) {
            continue;  // its object was destroyed by an earlier call
        }
        std::function<void()> fn = std::move((*it)->fn);
        scheduled_.erase(it);
        fn();
    }
}

void Engine::startTask(Component& owner, Task task) {
    if (owner.destroyed_ || !task.valid()) {
        return;
    }
    auto running = std::make_unique<RunningTask>();
    running->handle = task.release();
    running->handle.promise().engine = this;
    running->owner = &owner;
    running->object = owner.object_;
    // The entry lives on the heap, so this pointer survives if the first step starts further tasks
    // and tasks_ grows.
    RunningTask* raw = running.get();
    tasks_.push_back(std::move(running));
    // The first step runs now, in the caller's frame.
    raw->running = true;
    raw->handle.resume();
    raw->running = false;
    // The first step may have finished the task or destroyed its object. The emptied entry stays
    // until runTasks() sweeps it out.
    if (raw->killed || raw->handle.done()) {
        raw->handle.destroy();
        raw->handle = {};
    }
}

// Entries of finished or killed tasks can linger until the sweep, so the size of tasks_ would be
// too high.
std::size_t Engine::runningTaskCount() const {
    return static_cast<std::size_t>(std::count_if(
        tasks_.begin(), tasks_.end(), [](const auto& t) { return t->handle && !t->killed; }));
}

void Engine::runTasks() {
    const std::size_t count = tasks_.size();
    for (std::size_t i = 0; i < count; ++i) {
        RunningTask* t = tasks_[i].get();
        if (!t->handle || t->killed) {
            continue;
        }
        auto& p = t->handle.promise();
        bool due = false;
        switch (p.wait) {
            case Task::promise_type::Wait::None:
                due = true;
                break;
            case Task::promise_type::Wait::Frame:
                due = frame_ > p.waitFrame;
                break;
            case Task::promise_type::Wait::Time:
                due = frame_ > p.waitFrame && gameTime_ >= p.waitUntil;
                break;
        }
        if (!due) {
            continue;
        }
        t->running = true;
        t->handle.resume();
        t = tasks_[i].get();  // tasks_ may have grown; the element itself stays put
        t->running = false;
        if (t->killed || t->handle.done()) {
            t->handle.destroy();
            t->handle = {};
        }
    }
    tasks_.erase(
        std::remove_if(tasks_.begin(), tasks_.end(), [](const auto& t) { return !t->handle; }),
        tasks_.end());
}

// --- End of frame ---------------------------------------------------------------------------

void Engine::endOfFrame() {
    // Runs on both sides of the load step: first for what the frame's hooks queued, then for what
    // the hooks of a scene change queued.
    collectDestroyed();
    advanceLoads();
    collectDestroyed();
    // Free what was destroyed this frame; nobody up the stack can hold it any more.
    if (objectsToFree_) {
        objectsToFree_ = false;
        physics_->forgetDestroyedObjects();
        // Stable, so live objects keep the creation order that roots() returns.
        auto firstDead = std::stable_partition(objects_.begin(), objects_.end(),
                                               [](const auto& o) { return !o->destroyed_; });
        for (auto it = firstDead; it != objects_.end(); ++it) {
            graveyard_.push_back(std::move(*it));
        }
        objects_.erase(firstDead, objects_.end());
    }
    // Has to come before the graveyard is emptied, since it reads the destroyed flags through
    // pointers to these components and their objects.
    forgetDestroyedComponents();
    graveyard_.clear();
}

void Engine::forgetDestroyedComponents() {
    if (componentsToForget_) {
        // A component attached to a dying object (by an onDestroy hook) was never marked
        // itself, but goes with its object.
        const auto gone = [](const Component* c) {
            return c->destroyed_ || c->object_->destroyed_;
        };
        std::erase_if(components_, gone);
        // What is left of each type is still in creation order: keep those lists.
        for (auto& [type, matching] : componentsByType_) {
            std::erase_if(matching, gone);
        }
        for (auto& [exact, members] : componentsByClass_) {
            std::erase_if(members, gone);
        }
        activeComponents_.clear();
        activeUpdaters_.clear();
        // Built again from the swept list, also by a pass that is under way (a scene
        // loaded from inside a hook).
        noteActivityChanged();
        componentsToForget_ = false;
    }
}

void Engine::collectDestroyed() {
    while (!pendingDestroy_.empty() || !pendingComponentDestroy_.empty()) {
        std::vector<GameObject*> objects;
        objects.swap(pendingDestroy_);
        for (GameObject* o : objects) {
            destroyNow(*o);
        }
        std::vector<Component*> comps;
        comps.swap(pendingComponentDestroy_);
        for (Component* c : comps) {
            if (c->awoken_) {
                c->onDestroy();
            }
            GameObject& owner = *c->object_;
            componentsToForget_ = true;
            scheduled_.erase(std::remove_if(scheduled_.begin(), scheduled_.end(),
                                            [&](const auto& s) { return s->owner == c; }),
                             scheduled_.end());
            auto& list = owner.components_;
            auto found =
                std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == c; });
            if (found != list.end()) {
                graveyardComponents_.push_back(std::move(*found));
                list.erase(found);
            }
        }
    }
    forgetDestroyedComponents();
    graveyardComponents_.clear();
}

// --- Scenes ---------------------------------------------------------------------------------

std::shared_ptr<LoadOperation> Engine::loadSceneAsync(const std::string& name) {
    auto op = std::make_shared<LoadOperation>(name);
    if (services_.calls != nullptr) {
        services_.calls->record("scene", "loadAsync", {{"scene", name}});
    }
    if (!scenes_.contains(name)) {
        log::error("loadSceneAsync: there is no scene named '" + name +
                   "'; the running scene stays");
        op->done_ = true;
        op->failed_ = true;
        op->error_ = "there is no scene named '" + name + "'";
        return op;
    }
    loads_.push_back(op);
    return op;
}

void Engine::showMessage(std::string text, float seconds) {
    showMessage(std::vector<Message>{Message{std::move(text), {}}}, seconds);
}

void Engine::showMessage(std::vector<Message> lines, float seconds) {
    messageLines_ = std::move(lines);
    message_.clear();
    for (const Message& line : messageLines_) {
        message_ += (message_.empty() ? "" : "\n") + line.english();
    }
    messageSecondsLeft_ = seconds;
    if (message_.empty() || !(seconds > 0.0f)) {
        clearMessage();
    }
}

void Engine::clearMessage() {
    message_.clear();
    messageLines_.clear();
    messageSecondsLeft_ = 0.0f;
}

std::string Engine::shownMessage() const {
    std::string shown;
    for (const Message& line : messageLines_) {
        shown += (shown.empty() ? "" : "\n") + translations_.format(line.format, line.args);
    }
    return shown;
}

std::shared_ptr<LoadOperation> Engine::pendingLoad() const {
    return loads_.empty() ? nullptr : loads_.front();
}

void Engine::advanceLoads() {
    if (loads_.empty()) {
        return;
    }
    auto op = loads_.front();
    if (op->progress_ < 0.9f) {
        std::string error;
        if (!buildScene(op->scene_, error)) {
            log::error("could not load scene '" + op->scene_ + "': " + error);
            op->done_ = true;
            op->failed_ = true;
            op->error_ = error;
            loads_.erase(loads_.begin());
            return;
        }
        op->progress_ = 0.9f;
        // The swap comes at the end of the next frame, before it is drawn: this frame is
        // the last one a loading screen is seen in.
        forEachActiveComponent(activeComponents_, [&op](Component& c) {
            if (c.started_) {
                c.onSceneLoadProgress(*op);
            }
        });
        return;
    }
    unloadScene();
    handOverScene();
    commitStaging();
    activeScene_ = op->scene_;
    op->progress_ = 1.0f;
    op->done_ = true;
    loads_.erase(loads_.begin());
}

// Builds the scene staged beside the running one. On success the caller still has to call
// commitStaging(); on failure the staged objects are dropped and `error` tells why. A source's
// build function takes precedence over its file.
bool Engine::buildScene(const std::string& name, std::string& error) {
    const SceneSource* source = scenes_.find(name);
    if (source == nullptr) {
        error = "there is no scene of that name";
        return false;
    }
    beginStaging();
    try {
        if (source->build) {
            source->build(*this);
        } else {
            SceneLoader::build(*this, source->file);
        }
    } catch (const std::exception& e) {
        abortStaging();
        error = e.what();
        return false;
    }
    // Cleared here so that objects the running scene creates before the commit do not join the
    // staged ones.
    staging_ = false;  // staged objects stay off-stage until commitStaging()
    return true;
}

bool Engine::loadSceneNow(const std::string& name) {
    std::string error;
    if (!buildScene(name, error)) {
        log::error("could not load scene '" + name + "': " + error);
        return false;
    }
    unloadScene();
    handOverScene();
    commitStaging();
    activeScene_ = name;
    saveNotice_.refresh(*this, services_.prefs);
    return true;
}

void Engine::handOverScene() {
    // A new scene's physics starts on a whole step, whatever the last scene left over, so
    // a level loaded again steps at the same moments as before.
    physicsAccumulator_ = 0.0;
    sceneStartRandom_ = random_;
}

void Engine::unloadScene() {
    for (GameObject* root : roots()) {
        // Only the flag of the root counts: a persistent root keeps everything below it, and a
        // persistent child goes with its root.
        if (!root->persistent_) {
            destroyNow(*root);
        }
    }
    // Carries out destructions still queued, so that none is left over when the new scene goes
    // live.
    collectDestroyed();
}

void Engine::beginStaging() {
    staging_ = true;
    staged_.clear();
}

// The counterpart of roots() for a scene under construction, which roots() leaves out.
std::vector<GameObject*> Engine::stagedRoots() const {
    std::vector<GameObject*> out;
    for (GameObject* o : staged_) {
        if (o->parent_ == nullptr && !o->destroyed_) {
            out.push_back(o);
        }
    }
    return out;
}

void Engine::commitStaging() {
    staging_ = false;
    std::vector<GameObject*> staged;
    staged.swap(staged_);
    for (GameObject* o : staged) {
        o->staged_ = false;
    }
    noteActivityChanged();
    for (GameObject* o : staged) {
        if (o->parent_ == nullptr && !o->destroyed_) {
            o->refreshActiveInHierarchy();
        }
    }
}

// Marks and unlinks the staged objects without calling hooks; endOfFrame() frees them because
// objectsToFree_ is set.
void Engine::abortStaging() {
    staging_ = false;
    std::vector<GameObject*> staged;
    staged.swap(staged_);
    // Nothing staged has run a hook: drop it silently.
    objectsToFree_ = true;
    noteActivityChanged();
    for (GameObject* o : staged) {
        o->destroyed_ = true;
        for (auto& c : o->components_) {
            c->destroyed_ = true;
        }
        componentsToForget_ = true;
    }
    for (GameObject* o : staged) {
        o->children_.clear();
        o->parent_ = nullptr;
        GameObject::bumpHierarchy();
        o->bumpTransform();
    }
}

}  // namespace platform
