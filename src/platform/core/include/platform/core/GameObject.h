#pragma once
// Scene objects: name, tag, active flag, transform, children and components.
//
// The engine owns every object; game code holds plain pointers to objects of its own
// scene (and to persistent ones). An object created while its parent chain is active
// runs its components' awake()/onEnable() as they are added.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {

class Engine;

class GameObject {
  public:
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    Engine& engine() const { return *engine_; }
    std::uint64_t id() const { return id_; }

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }

    // Activation. activeInHierarchy is true when this object and every ancestor is active.
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    // Hierarchy.
    GameObject* parent() const { return parent_; }
    /// Re-parents, keeping the world pose (or the local pose when keepWorld is false).
    void setParent(GameObject* parent, bool keepWorld = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    /// Child by index; null when out of range.
    GameObject* child(int index) const;
    /// The first direct child with that name, or null.
    GameObject* findChild(std::string_view name) const;
    const std::vector<GameObject*>& children() const { return children_; }
    int siblingIndex() const;
    /// "/Root/Child/Grandchild" from the scene's root objects.
    std::string path() const;

    // Transform. World values are derived from the parent chain.
    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p);
    Quat localRotation() const { return localRotation_; }
    void setLocalRotation(Quat q);
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s);
    Vec3 position() const;
    void setPosition(Vec3 p);
    Quat rotation() const;
    void setRotation(Quat q);
    Vec3 eulerAngles() const { return rotation().eulerAngles(); }
    void setEulerAngles(Vec3 degrees) { setRotation(Quat::euler(degrees)); }
    /// Turns the object by Euler degrees about its own local axes.
    void rotate(Vec3 eulerDegrees);
    /// Product of the scales along the parent chain (ignores rotation, as is customary).
    Vec3 lossyScale() const;
    Vec3 forward() const { return rotation() * Vec3{0, 0, 1}; }
    Vec3 right() const { return rotation() * Vec3{1, 0, 0}; }
    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;
    /// Bumped on every change of this object's or an ancestor's transform by code.
    std::uint64_t transformVersion() const;
    /// Changes whenever an object anywhere gets a new parent or loses its parent, so what
    /// is worked out from the chain of ancestors can be kept until then.
    static std::uint64_t hierarchyVersion();
    /// The last transformVersion() handed out to any object: unchanged for as long as no
    /// object anywhere is moved, turned or scaled.
    static std::uint64_t lastTransformVersion();

    // Components.
    template <class T>
    T* getComponent() const {
        for (const auto& c : components_) {
            if (auto* t = as<T>(*c); t != nullptr && !c->destroyed()) {
                return t;
            }
        }
        return nullptr;
    }
    template <class T>
    T* getComponentInParent() const {
        for (const GameObject* o = this; o != nullptr; o = o->parent_) {
            if (T* t = o->getComponent<T>()) {
                return t;
            }
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_) {
            if (auto* t = as<T>(*c); t != nullptr && !c->destroyed()) {
                out.push_back(t);
            }
        }
        return out;
    }
    /// Adds a component; init runs before the component's awake(), so fields can be set
    /// the way a scene file would set them.
    template <class T, class Init>
    T& addComponent(Init&& init) {
        auto owned = std::make_unique<T>();
        T& ref = *owned;
        init(ref);
        attach(std::move(owned), std::type_index(typeid(T)));
        return ref;
    }
    template <class T>
    T& addComponent() {
        return addComponent<T>([](T&) {});
    }
    /// Adds an already constructed component (the scene loader's path).
    Component& attach(std::unique_ptr<Component> component, std::type_index type);
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    /// Marks the object to survive scene loads (it becomes a root object).
    void markPersistent();
    bool persistent() const { return persistent_; }
    /// Gone from the scene (destroyed at an end of frame, or with destroyImmediate).
    bool destroyed() const { return destroyed_; }
    /// destroy() was called: the object goes at the end of this frame.
    bool destroyRequested() const { return pendingDestroy_; }

  private:
    friend class Engine;
    friend class PhysicsWorld;
    GameObject(Engine& engine, std::uint64_t id, std::string name);

    // The component as a T, or null. Whether a class is a T is remembered per class (by
    // the address of its type_info), because lookups made every frame, such as a button
    // asking for its image, mostly pass over components of other classes, and a failed
    // dynamic_cast walks the class tree comparing type names each time. The table is
    // small and direct-mapped: a class whose slot another took is asked again.
    template <class T>
    static T* as(Component& c) {
        if constexpr (std::is_base_of_v<Component, T>) {
            struct Verdict {
                const std::type_info* exact = nullptr;
                bool is = false;
            };
            thread_local std::array<Verdict, 16> verdicts;
            const std::type_info& exact = typeid(c);
            Verdict& v =
                verdicts[(reinterpret_cast<std::uintptr_t>(&exact) >> 4) % verdicts.size()];
            if (v.exact != &exact) {
                v = {&exact, dynamic_cast<T*>(&c) != nullptr};
            }
            return v.is ? static_cast<T*>(&c) : nullptr;
        } else {
            return dynamic_cast<T*>(&c);  // an interface beside Component: a cross-cast
        }
    }

    void refreshActiveInHierarchy();
    void bumpTransform();
    static void bumpHierarchy();

    Engine* engine_;
    std::uint64_t id_;
    std::string name_;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool persistent_ = false;
    bool destroyed_ = false;
    bool pendingDestroy_ = false;
    bool staged_ = false;
    // Colliders taking part in the physics on this object or below it, as the physics
    // world counts them. Only a move of an object with some can move a collider, so only
    // such moves are queued for the physics' next step (queuedForPhysics_ while queued).
    int collidersBelow_ = 0;
    bool queuedForPhysics_ = false;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    Vec3 localPosition_{};
    Quat localRotation_{};
    Vec3 localScale_{1, 1, 1};
    std::uint64_t transformVersion_ = 1;
    // The world position and rotation as of a transformVersion(): the physics asks for the
    // poses of deep objects many times a step, and each would otherwise walk its ancestors
    // again for every level above it.
    struct WorldPose {
        std::uint64_t version = ~std::uint64_t{0};
        Vec3 position;
        Quat rotation;
    };
    mutable WorldPose world_;
    const WorldPose& worldPose() const;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace platform
