#pragma once
// The engine: objects, the frame, time, scheduled calls, frame tasks, scenes, physics.
//
// runFrame() runs, on the main thread: start(), the fixed physics steps and their events,
// update(), due scheduled calls, due frame tasks, then the end of frame (queued destroys
// and scene hand-over). At time scale 0 game time, physics, scheduled calls and timed task
// waits stop; update() keeps running. docs/engine.md gives the order in full.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/core/AppSettings.h"
#include "platform/core/Assets.h"
#include "platform/core/GameObject.h"
#include "platform/core/InputBindings.h"
#include "platform/core/Random.h"
#include "platform/core/SaveNotice.h"
#include "platform/core/Scene.h"
#include "platform/core/Services.h"
#include "platform/core/Task.h"
#include "platform/core/Translations.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/UiFocus.h"

namespace platform {

class PhysicsWorld;
class CallLog;

class Engine {
  public:
    explicit Engine(Services services);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // --- Services -------------------------------------------------------------------
    Prefs& prefs() const { return *services_.prefs; }
    SoundService& sound() const { return *services_.sound; }
    AdService& ads() const { return *services_.ads; }
    Application& app() const { return *services_.app; }
    /// The application, or null for an engine built without one (tests of the core alone).
    Application* appOrNull() const { return services_.app; }
    /// Engine-level call record (headless), or null.
    CallLog* calls() const { return services_.calls; }
    Random& random() { return random_; }
    /// The randomness as the current scene was handed over, before any of its hooks drew
    /// from it: set random() to it before loading the scene again to repeat what it drew.
    const Random& sceneStartRandom() const { return sceneStartRandom_; }
    AssetLibrary& assets() { return assets_; }
    TypeRegistry& types() { return types_; }
    const TypeRegistry& types() const { return types_; }
    SceneRegistry& scenes() { return scenes_; }
    /// The application's settings (content/settings.json), as the launcher read them.
    AppSettings& settings() { return settings_; }
    const AppSettings& settings() const { return settings_; }
    PhysicsWorld& physics() { return *physics_; }
    /// The player's key and pad bindings, read from and saved to prefs().
    InputBindings& bindings() { return bindings_; }
    const InputBindings& bindings() const { return bindings_; }
    /// The languages the game is shown in and the one in force (Translations.h).
    Translations& translations() { return translations_; }
    const Translations& translations() const { return translations_; }
    /// The player's data folder (Services::dataDirectory): empty when files are not kept.
    const std::filesystem::path& dataDirectory() const { return services_.dataDirectory; }
    /// The game's debug log: one line to the log and, headless, to the call record.
    void debugLog(std::string_view line);

    // --- Objects ----------------------------------------------------------------------
    /// Creates an active object under parent (or as a root).
    GameObject& createObject(std::string name, GameObject* parent = nullptr);
    /// Makes room for `count` more objects under parent (or as roots), so that creating a
    /// long list of them, as a catalogue's children, grows nothing one at a time.
    void reserveObjects(std::size_t count, GameObject* parent = nullptr);
    /// Destroys the object (with its children) at the end of the frame.
    void destroy(GameObject& object);
    /// Destroys a component at the end of the frame; its hooks stop at once.
    void destroy(Component& component);
    /// Destroys the object now: onDisable()/onDestroy() run and it leaves the scene at
    /// once. Its memory is kept until the end of the frame, so callers up the stack stay
    /// safe. Meant for the one case that needs it: a singleton duplicate removing itself
    /// during creation.
    void destroyImmediate(GameObject& object);

    /// Root objects (persistent ones included), in creation order.
    std::vector<GameObject*> roots() const;
    /// "/A/B[2]/C": by names from the roots; the first match wins where names repeat;
    /// "Name[k]" picks the k-th (from 0) child of that name. Null when nothing matches.
    GameObject* findByPath(std::string_view path) const;
    /// The first live component of type T (or derived from it) on an active object, in
    /// creation order; null when there is none.
    template <class T>
    T* findObjectOfType() const {
        return findObjectOfType<T>([](const T&) { return true; });
    }
    /// The first of those for which `wanted` holds; null when there is none. Lists
    /// nothing, for lookups made several times a frame; `wanted` only looks (it must not
    /// add components, which would change the list it is asked over).
    template <class T, class Pred>
    T* findObjectOfType(Pred wanted) const {
        for (Component* c : componentsMatching(typeid(T), &isA<T>)) {
            // Every listed component passed isA<T>, so the cast down is known to be right.
            if (listedAndActive(*c) && wanted(*static_cast<T*>(c))) {
                return static_cast<T*>(c);
            }
        }
        return nullptr;
    }
    /// Calls `visit` with each live component of type T (or derived from it) on an active
    /// object, in creation order. Lists nothing, as findObjectOfType(wanted) does, and
    /// under the same rule: `visit` only looks.
    template <class T, class Visit>
    void forEachObjectOfType(Visit visit) const {
        for (Component* c : activeComponentsMatching(typeid(T), &isA<T>)) {
            visit(static_cast<const T&>(*c));
        }
    }
    /// Every live component of type T (or derived from it) on an active object, in
    /// creation order.
    template <class T>
    std::vector<T*> findObjectsOfType() const {
        const std::vector<Component*>& active = activeComponentsMatching(typeid(T), &isA<T>);
        std::vector<T*> out;
        out.reserve(active.size());
        for (Component* c : active) {
            out.push_back(static_cast<T*>(c));
        }
        return out;
    }
    /// Every live component in creation order (active or not).
    std::vector<Component*> liveComponents() const;
    /// The live components on active objects for which `matches` holds, in creation order.
    /// Which components match is remembered per `type` until a component is added or
    /// removed, so a lookup made every frame costs only the matches, not the whole scene.
    std::vector<Component*> activeComponentsOfType(const std::type_info& type,
                                                   bool (*matches)(const Component&)) const;

    // --- Frame and time ---------------------------------------------------------------
    /// Runs one frame of `unscaledSeconds` (clamped to 0..0.25 s of real time).
    void runFrame(float unscaledSeconds);
    /// Runs the frames of a real frame in place of runFrame() (a replay viewer that plays
    /// recorded frames of their own length, or several at once). Called between frames, so
    /// it may load scenes with loadSceneNow() and run frames; it may set another driver
    /// or clear it (an empty function), which takes effect from the next tick().
    using FrameDriver = std::function<void(Engine&, float unscaledSeconds)>;
    void setFrameDriver(FrameDriver driver) { frameDriver_ = std::move(driver); }
    bool hasFrameDriver() const { return static_cast<bool>(frameDriver_); }
    /// What a runtime calls once per real frame: the frame driver when one is set,
    /// otherwise runFrame().
    void tick(float unscaledSeconds);
    std::uint64_t frameCount() const { return frame_; }
    float timeScale() const { return timeScale_; }
    void setTimeScale(float scale);
    /// Game time in seconds: the sum of scaled frame times.
    double time() const { return gameTime_; }
    /// The scaled time of the current frame.
    float deltaTime() const { return deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    static constexpr float kFixedStep = 0.02f;
    /// How far the physics has got into the next fixed step (0..1), for drawing bodies
    /// between steps.
    float physicsInterpolation() const;

    // --- Scheduled calls and tasks ------------------------------------------------------
    void invoke(Component& owner, std::function<void()> fn, float seconds);
    void startTask(Component& owner, Task task);
    std::size_t runningTaskCount() const;

    // --- Scenes -----------------------------------------------------------------------
    /// Starts a background load of a registered scene; see Scene.h.
    std::shared_ptr<LoadOperation> loadSceneAsync(const std::string& name);
    /// Loads a scene now, replacing the current one (used at launch and by tests).
    /// Returns false, with the reason logged, when it cannot be loaded.
    bool loadSceneNow(const std::string& name);
    const std::string& activeSceneName() const { return activeScene_; }
    /// The load in progress, or null.
    std::shared_ptr<LoadOperation> pendingLoad() const;

    // --- A message to the player ----------------------------------------------------------
    /// Puts up a message for the player above everything else (the desktop renderer draws
    /// it across the top of the window, the automation driver's "state" reads it), in
    /// place of any message up now. It stays for `seconds` of unscaled time whatever the
    /// time scale; an infinite time keeps it up until it is replaced or cleared.
    void showMessage(std::string text, float seconds);
    /// A message of several lines, each a format and its values (Tr.h), translated where
    /// shown.
    void showMessage(std::vector<Message> lines, float seconds);
    void clearMessage();
    /// The message up now in English, its lines joined by line breaks, or "" when there
    /// is none.
    const std::string& message() const { return message_; }
    /// The message up now as the player reads it, in the language in force.
    std::string shownMessage() const;

    /// The keyboard and pad focus of the UI (UiFocus.h): one per engine, so every screen
    /// the engine shows shares it.
    ui::UiFocus& uiFocus() { return uiFocus_; }
    const ui::UiFocus& uiFocus() const { return uiFocus_; }

    /// The content folder (scene files, prefabs, catalogues, settings, clips).
    const std::filesystem::path& contentDirectory() const { return contentDir_; }
    void setContentDirectory(std::filesystem::path dir) { contentDir_ = std::move(dir); }

    // --- Staging (the scene loader) -----------------------------------------------------
    /// While staging, new objects are built off-stage: not activated, not roots, not found
    /// by lookups. commitStaging() makes them live and runs their activation in creation
    /// order; abortStaging() throws them away without calling any hook.
    void beginStaging();
    bool staging() const { return staging_; }
    std::vector<GameObject*> stagedRoots() const;
    void commitStaging();
    void abortStaging();

    // Internal, for GameObject and Component.
    void onObjectActivated(GameObject& object);
    void onObjectDeactivated(GameObject& object);
    void registerComponent(Component& component);
    void enableComponent(Component& component);
    void disableComponent(Component& component);
    /// Something that decides Component::isActiveAndEnabled() changed for some component
    /// (enabled, destroyed, its object's activity, a new component): the frame's passes
    /// take their list of active components anew.
    void noteActivityChanged() { ++activityVersion_; }
    /// Calls fn for each component of the object that is enabled, not destroyed and on
    /// an active object, over a snapshot (hooks may add or destroy components).
    void sendToObject(GameObject& object, const std::function<void(Component&)>& fn);

  private:
    struct Scheduled;
    struct RunningTask;

    template <class T>
    static bool isA(const Component& c) {
        return dynamic_cast<const T*>(&c) != nullptr;
    }

    void runStartPass();
    void runUpdatePass();
    /// Calls fn for each component active and enabled when it is reached, in creation order,
    /// among those that existed when the pass began (the frame's passes).
    template <class Fn>
    void forEachActiveComponent(const std::vector<Component*>& list, Fn fn);
    /// Every listed component (live or not) for which `matches` holds, remembered per type.
    const std::vector<Component*>& componentsMatching(const std::type_info& type,
                                                      bool (*matches)(const Component&)) const;
    /// Those of componentsMatching() that are live and on an active object, remembered per
    /// type until activity changes (noteActivityChanged()): most of a scene lies inactive,
    /// and the lists asked for every frame would otherwise be filtered every frame.
    const std::vector<Component*>& activeComponentsMatching(
        const std::type_info& type, bool (*matches)(const Component&)) const;
    /// Whether a component of those lists is live and on an active object.
    static bool listedAndActive(const Component& c) {
        return !c.destroyed_ && !c.object_->destroyed_ && !c.object_->staged_ &&
               c.object_->activeInHierarchy_;
    }
    void refreshActiveComponents();
    void runScheduled();
    void runTasks();
    void endOfFrame();
    void collectDestroyed();
    void forgetDestroyedComponents();
    void destroyNow(GameObject& object);
    void releaseObject(GameObject& object);
    void dropOwnedWork(const GameObject& object);
    void advanceLoads();
    bool buildScene(const std::string& name, std::string& error);
    void unloadScene();
    void handOverScene();

    Services services_;
    Random random_;
    Random sceneStartRandom_;
    FrameDriver frameDriver_;
    AssetLibrary assets_;
    TypeRegistry types_;
    SceneRegistry scenes_;
    AppSettings settings_;
    Translations translations_;
    std::unique_ptr<PhysicsWorld> physics_;
    InputBindings bindings_{*this};
    std::filesystem::path contentDir_;
    SaveNotice saveNotice_;
    ui::UiFocus uiFocus_;

    std::vector<std::unique_ptr<GameObject>> objects_;    // creation order
    std::vector<std::unique_ptr<GameObject>> graveyard_;  // destroyed, freed at end of frame
    // Creation order. A destroyed component stays listed (marked destroyed) until
    // forgetDestroyedComponents() sweeps the list, always before its memory is freed.
    std::vector<Component*> components_;
    bool componentsToForget_ = false;
    bool objectsToFree_ = false;  // an object was destroyed since the last end of frame
    // The components active and enabled as of activityVersion_, in creation order: the
    // passes walk these instead of the whole scene, most of which (the levels not being
    // played) is inactive.
    std::vector<Component*> activeComponents_;
    // Those of activeComponents_ with an update() of their own, for the update pass: most
    // of a scene (renderers, colliders, UI) has none.
    std::vector<Component*> activeUpdaters_;
    std::uint64_t activityVersion_ = 1;
    std::uint64_t activeComponentsVersion_ = 0;
    // The activity version at which a start pass last found every active component started:
    // until activity changes, the next start pass has nothing to do.
    std::uint64_t allStartedVersion_ = 0;
    // componentsMatching's memory: every listed component matching each type asked for,
    // live or not; emptied when a component is added, swept with components_. Keyed by the
    // type_info's address, which is far cheaper to hash than its name: should one type
    // ever have two (across shared libraries), it only gets two equal entries.
    struct TypeInfoAddressHash {
        std::size_t operator()(const std::type_info* t) const {
            return std::hash<const void*>()(t);
        }
    };
    mutable std::unordered_map<const std::type_info*, std::vector<Component*>, TypeInfoAddressHash>
        componentsByType_;
    // activeComponentsMatching's memory: each type's list and the activity version it holds for.
    struct ActiveOfType {
        std::uint64_t version = 0;
        std::vector<Component*> components;
    };
    mutable std::unordered_map<const std::type_info*, ActiveOfType, TypeInfoAddressHash>
        activeByType_;
    // Every listed component by its exact class, each list in creation order: the lists
    // above are built again after every scene load from these and the verdicts below,
    // without looking at the scene's thousands of components one by one.
    std::unordered_map<const std::type_info*, std::vector<Component*>, TypeInfoAddressHash>
        componentsByClass_;
    // Whether each exact class is a match for each type asked for.
    mutable std::unordered_map<const std::type_info*,
                               std::unordered_map<const std::type_info*, bool, TypeInfoAddressHash>,
                               TypeInfoAddressHash>
        classMatches_;
    std::vector<GameObject*> pendingDestroy_;
    std::vector<Component*> pendingComponentDestroy_;
    std::vector<std::unique_ptr<Component>> graveyardComponents_;
    std::uint64_t nextObjectId_ = 1;
    std::uint64_t nextComponentOrder_ = 1;

    std::uint64_t frame_ = 0;
    float timeScale_ = 1.0f;
    double gameTime_ = 0.0;
    float deltaTime_ = 0.0f;
    float unscaledDeltaTime_ = 0.0f;
    double physicsAccumulator_ = 0.0;

    std::vector<std::unique_ptr<Scheduled>> scheduled_;
    std::uint64_t scheduleSequence_ = 0;
    std::vector<std::unique_ptr<RunningTask>> tasks_;

    std::string activeScene_;
    std::vector<std::shared_ptr<LoadOperation>> loads_;
    std::string message_;
    std::vector<Message> messageLines_;
    float messageSecondsLeft_ = 0.0f;
    bool staging_ = false;
    std::vector<GameObject*> staged_;
};

}  // namespace platform
