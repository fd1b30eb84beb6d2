/*
 * Keeps a tree of objects whose local position, rotation and scale are stored and whose world
 * values are derived from the parent chain. Each local change goes through bumpTransform, which
 * stamps the object from one global counter, and worldPose recomposes only when the highest stamp
 * on the chain differs from the cached one. Activity flows downwards: refreshActiveInHierarchy
 * combines an object's own flags with its parent's result, tells the engine and then visits the
 * children. setParent joins these parts, so its order of steps matters.
 */
#include "platform/core/GameObject.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/PhysicsWorld.h"

namespace platform {
namespace {
// One counter for all objects, so that "max over the parent chain" changes whenever any
// ancestor moves.
std::uint64_t g_transformCounter = 1;
std::uint64_t g_hierarchyCounter = 1;

// A scale of zero has no inverse, so the axis collapses to 0 instead of turning into infinity or
// NaN.
float safeInverse(float v) {
    return v == 0.0f ? 0.0f : 1.0f / v;
}
}  // namespace

GameObject::GameObject(Engine& engine, std::uint64_t id, std::string name)
    : engine_(&engine), id_(id), name_(std::move(name)) {}

GameObject::~GameObject() = default;

void GameObject::setActive(bool active) {
    if (activeSelf_ == active || destroyed_) {
        return;
    }
    activeSelf_ = active;
    refreshActiveInHierarchy();
}

// The parent's stored result is enough, because a parent updates its own flag before it visits its
// children. Without a change the walk stops, since children depend on this object only through
// that flag.
void GameObject::refreshActiveInHierarchy() {
    const bool now = activeSelf_ && !staged_ && !destroyed_ &&
                     (parent_ == nullptr || parent_->activeInHierarchy_);
    if (now == activeInHierarchy_) {
        return;
    }
    // Stored before the engine is told, so that a nested refresh from a hook sees the new state
    // and stops at the comparison above.
    activeInHierarchy_ = now;
    engine_->noteActivityChanged();
    if (now) {
        engine_->onObjectActivated(*this);
    } else {
        engine_->onObjectDeactivated(*this);
    }
    // Hooks may have re-parented or destroyed children: walk a copy, check each.
    const std::vector<GameObject*> snapshot = children_;
    for (GameObject* child : snapshot) {
        if (child->parent_ == this && !child->destroyed_) {
            child->refreshActiveInHierarchy();
        }
    }
}

// A null parent makes the object a root. The current parent, the object itself or one of its
// descendants leaves everything unchanged.
void GameObject::setParent(GameObject* parent, bool keepWorld) {
    if (parent == parent_ || parent == this) {
        return;
    }
    for (const GameObject* p = parent; p != nullptr; p = p->parent_) {
        if (p == this) {
            return;  // would make a cycle
        }
    }
    // The world pose has to be read while the old parent chain is still in place.
    const Vec3 worldPos = position();
    const Quat worldRot = rotation();
    if (parent_ != nullptr) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    // The colliders below this object now count below the new parent's line instead.
    PhysicsWorld::countColliders(parent_, -collidersBelow_);
    parent_ = parent;
    PhysicsWorld::countColliders(parent_, collidersBelow_);
    bumpHierarchy();
    if (parent_ != nullptr) {
        parent_->children_.push_back(this);
        persistent_ = false;
    }
    if (keepWorld) {
        // Only position and rotation are preserved; the local scale stays, so the world scale can
        // change under a parent of another scale.
        setPosition(worldPos);
        setRotation(worldRot);
    }
    // Needed even without keepWorld: with an own stamp of 9, an old parent at 3 and a new one at
    // 5, the maximum stays 9 and the stale pose would be kept.
    bumpTransform();
    // Comes last, so that activation hooks see the finished links and pose.
    refreshActiveInHierarchy();
}

GameObject* GameObject::child(int index) const {
    if (index < 0 || index >= childCount()) {
        return nullptr;
    }
    return children_[static_cast<std::size_t>(index)];
}

GameObject* GameObject::findChild(std::string_view name) const {
    for (GameObject* c : children_) {
        if (c->name_ == name) {
            return c;
        }
    }
    return nullptr;
}

int GameObject::siblingIndex() const {
    if (parent_ == nullptr) {
        return 0;
    }
    const auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

// Names are put in front while walking up, so Door below House gives /House/Door.
std::string GameObject::path() const {
    std::string out;
    for (const GameObject* o = this; o != nullptr; o = o->parent_) {
        out.insert(0, "/" + o->name_);
    }
    return out;
}

// The new stamp is higher than all earlier ones, so it becomes the maximum for the whole subtree
// and outdates the cached poses there without visiting a child.
void GameObject::bumpTransform() {
    transformVersion_ = ++g_transformCounter;
    if (collidersBelow_ > 0) {
        engine_->physics().queueMoved(*this);
    }
}

void GameObject::bumpHierarchy() {
    ++g_hierarchyCounter;
}

std::uint64_t GameObject::hierarchyVersion() {
    return g_hierarchyCounter;
}

std::uint64_t GameObject::lastTransformVersion() {
    return g_transformCounter;
}

std::uint64_t GameObject::transformVersion() const {
    std::uint64_t v = 0;
    for (const GameObject* o = this; o != nullptr; o = o->parent_) {
        v = std::max(v, o->transformVersion_);
    }
    return v;
}

void GameObject::setLocalPosition(Vec3 p) {
    localPosition_ = p;
    bumpTransform();
}

void GameObject::setLocalRotation(Quat q) {
    localRotation_ = q.normalized();
    bumpTransform();
}

void GameObject::setLocalScale(Vec3 s) {
    localScale_ = s;
    bumpTransform();
}

const GameObject::WorldPose& GameObject::worldPose() const {
    const std::uint64_t version = transformVersion();
    if (world_.version != version) {
        if (parent_ == nullptr) {
            world_.position = localPosition_;
            world_.rotation = localRotation_;
        } else {
            // The same arithmetic as composing the parent's pose anew, so the cached pose
            // is bit for bit the one a fresh composition gives.
            const WorldPose& parent = parent_->worldPose();
            world_.position = parent.position +
                              parent.rotation * Vec3::scale(parent_->lossyScale(), localPosition_);
            world_.rotation = (parent.rotation * localRotation_).normalized();
        }
        world_.version = version;
    }
    return world_;
}

Vec3 GameObject::position() const {
    return worldPose().position;
}

void GameObject::setPosition(Vec3 p) {
    localPosition_ = parent_ == nullptr ? p : parent_->inverseTransformPoint(p);
    bumpTransform();
}

Quat GameObject::rotation() const {
    return worldPose().rotation;
}

void GameObject::setRotation(Quat q) {
    localRotation_ =
        parent_ == nullptr ? q.normalized() : (parent_->rotation().inverse() * q).normalized();
    bumpTransform();
}

void GameObject::rotate(Vec3 eulerDegrees) {
    localRotation_ = (localRotation_ * Quat::euler(eulerDegrees)).normalized();
    bumpTransform();
}

// Multiplies scales axis by axis and ignores rotation, so it is inexact when a rotated object sits
// below a non-uniformly scaled one.
Vec3 GameObject::lossyScale() const {
    Vec3 s = localScale_;
    for (const GameObject* o = parent_; o != nullptr; o = o->parent_) {
        s = Vec3::scale(s, o->localScale_);
    }
    return s;
}

Vec3 GameObject::transformPoint(Vec3 local) const {
    const WorldPose& pose = worldPose();
    return pose.position + pose.rotation * Vec3::scale(lossyScale(), local);
}

// Undoes transformPoint in reverse order: translation, rotation, then scale. With scale (2, 0, 1),
// an unrotated offset of (4, 3, 5) gives (2, 0, 5).
Vec3 GameObject::inverseTransformPoint(Vec3 world) const {
    const Vec3 s = lossyScale();
    const Vec3 r = rotation().inverse() * (world - position());
    return {r.x * safeInverse(s.x), r.y * safeInverse(s.y), r.z * safeInverse(s.z)};
}

// Takes ownership. The owner and type are filled in before the engine registers the component, and
// enabling follows registration.
Component& GameObject::attach(std::unique_ptr<Component> component, std::type_index type) {
    Component& c = *component;
    c.object_ = this;
    if (c.type_ == nullptr) {
        c.type_ = engine_->types().find(type);
    }
    components_.push_back(std::move(component));
    engine_->registerComponent(c);
    if (activeInHierarchy_) {
        engine_->enableComponent(c);
    }
    return c;
}

// Detaches first, keeping the world pose, because setParent clears the flag whenever it sets a
// parent.
void GameObject::markPersistent() {
    if (parent_ != nullptr) {
        setParent(nullptr, true);
    }
    persistent_ = true;
}

}  // namespace platform
