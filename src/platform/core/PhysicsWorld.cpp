#include "platform/core/PhysicsWorld.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "Box2dStepClock.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace platform {
namespace {

// How far a recomputed shape may sit from the fixture's before it is rebuilt: a body that
// turns recomputes its colliders' shapes in its own frame with rounding noise far below this.
constexpr float kShapeTolerance = 1e-5f;

bool near(b2Vec2 a, b2Vec2 b) {
    return std::fabs(a.x - b.x) <= kShapeTolerance && std::fabs(a.y - b.y) <= kShapeTolerance;
}

// True when the fixture already has `shape`, within rounding.
bool fixtureHas(const b2Fixture& fixture, const ColliderShape& shape) {
    const b2Shape* current = fixture.GetShape();
    if (shape.kind == ColliderShape::Kind::Box && current->GetType() == b2Shape::e_polygon) {
        const auto& box = *static_cast<const b2PolygonShape*>(current);
        if (box.m_count != shape.box.m_count ||
            std::fabs(box.m_radius - shape.box.m_radius) > kShapeTolerance) {
            return false;
        }
        for (int i = 0; i < box.m_count; ++i) {
            if (!near(box.m_vertices[i], shape.box.m_vertices[i])) {
                return false;
            }
        }
        return true;
    }
    if (shape.kind == ColliderShape::Kind::Circle && current->GetType() == b2Shape::e_circle) {
        const auto& circle = *static_cast<const b2CircleShape*>(current);
        return near(circle.m_p, shape.circle.m_p) &&
               std::fabs(circle.m_radius - shape.circle.m_radius) <= kShapeTolerance;
    }
    return false;
}

// True when the body's fixtures cover exactly the ground they covered at `before`: a
// circle turned about its own centre (a spinning pickup) does, anything else that moved
// or turned does not.
bool coversTheSameGround(const b2Body& body, const b2Transform& before) {
    const b2Transform& now = body.GetTransform();
    const bool samePose = before.p == now.p && before.q.s == now.q.s && before.q.c == now.q.c;
    for (const b2Fixture* f = body.GetFixtureList(); f != nullptr; f = f->GetNext()) {
        if (f->GetShape()->GetType() == b2Shape::e_circle) {
            const b2Vec2 centre = static_cast<const b2CircleShape*>(f->GetShape())->m_p;
            if (!(b2Mul(before, centre) == b2Mul(now, centre))) {
                return false;
            }
        } else if (!samePose) {
            return false;
        }
    }
    return true;
}

constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;

// The box round a fixture's shape where its body stands now, for one child of the shape.
b2AABB boxNow(const b2Fixture& fixture, int child) {
    b2AABB box;
    fixture.GetShape()->ComputeAABB(&box, fixture.GetBody()->GetTransform(), child);
    return box;
}

// True when the fixture's shape, where its body stands now, lies inside the boxes the broad
// phase keeps for it (they are larger than the shape, so a small turn of a steered wheel
// stays inside): the broad phase then has nothing to refit, and the pairs it would find
// are those it has.
bool insideBroadPhaseBoxes(const b2World& world, const b2Fixture& fixture) {
    const b2BroadPhase& broadPhase = world.GetContactManager().m_broadPhase;
    for (int child = 0; child < fixture.GetShape()->GetChildCount(); ++child) {
        // The fixture's box for a child is the first member of that child's proxy, a
        // standard-layout struct, so it leads to the proxy and its id in the broad phase.
        const auto* proxy = reinterpret_cast<const b2FixtureProxy*>(&fixture.GetAABB(child));
        if (!broadPhase.GetFatAABB(proxy->proxyId).Contains(boxNow(fixture, child))) {
            return false;
        }
    }
    return true;
}

// Wakes every body whose fixture might overlap the queried box.
class WakeQuery : public b2QueryCallback {
  public:
    bool ReportFixture(b2Fixture* fixture) override {
        fixture->GetBody()->SetAwake(true);
        return true;
    }
};

// A vector kept between calls and lent to one, for its capacity: the step's bookkeeping
// then allocates nothing once it has seen its largest step. A call made while it is lent
// (a hook that steps the world) gets an empty one of its own.
template <class T>
class Borrowed {
  public:
    explicit Borrowed(std::vector<T>& spare) : spare_(spare), lent_(std::move(spare)) {
        lent_.clear();
    }
    ~Borrowed() { spare_ = std::move(lent_); }
    Borrowed(const Borrowed&) = delete;
    Borrowed& operator=(const Borrowed&) = delete;
    std::vector<T>& operator*() { return lent_; }
    std::vector<T>* operator->() { return &lent_; }

  private:
    std::vector<T>& spare_;
    std::vector<T> lent_;
};

template <class Map>
void eraseWithId(Map& map, std::uint64_t id) {
    std::erase_if(map, [id](const auto& entry) {
        return entry.first.first == id || entry.first.second == id;
    });
}

bool refuseWhileLocked(const b2World& world, const char* what) {
    // The contact listener only records, so nothing of ours runs inside a step; a call
    // here from inside one is a bug in the engine.
    assert(!world.IsLocked());
    if (world.IsLocked()) {
        log::error(std::string("physics: ") + what + " during a physics step was ignored");
        return true;
    }
    return false;
}
}  // namespace

b2Transform groundTransform(const GameObject& object) {
    const Vec3 p = object.position();
    const float angle = box2dAngle(object.rotation());
    // Box2D asserts on a pose that is not finite (code can set one): such an object is
    // placed at the origin, unturned, as far as the physics goes.
    if (!std::isfinite(p.x) || !std::isfinite(p.z) || !std::isfinite(angle)) {
        return {b2Vec2(0.0f, 0.0f), b2Rot(0.0f)};
    }
    return {b2Vec2(p.x, p.z), b2Rot(angle)};
}

float box2dAngle(Quat rotation) {
    return -rotation.yawDegrees() * kDegToRad;
}

class PhysicsWorld::Listener : public b2ContactListener {
  public:
    explicit Listener(PhysicsWorld& owner) : owner_(owner) {}
    void BeginContact(b2Contact* contact) override { owner_.record(true, *contact); }
    void EndContact(b2Contact* contact) override { owner_.record(false, *contact); }

  private:
    PhysicsWorld& owner_;
};

PhysicsWorld::PhysicsWorld(Engine& engine)
    : engine_(engine), world_(b2Vec2(0.0f, 0.0f)), listener_(std::make_unique<Listener>(*this)) {
    world_.SetContactListener(listener_.get());
    linkUntimedBox2dClock();
}

PhysicsWorld::~PhysicsWorld() {
    // The engine removes its objects first; whatever is left must not point into a world
    // that is about to go.
    world_.SetContactListener(nullptr);
    for (RigidBody* rb : rigidBodies_) {
        rb->body_ = nullptr;
    }
    ++RigidBody::bodiesVersion_;
    for (Collider* c : colliders_) {
        c->fixture_ = nullptr;
        c->ownStaticBody_ = nullptr;
    }
}

Collider* PhysicsWorld::colliderOf(b2Fixture& fixture) {
    // Box2D keeps a fixture's user data as an integer; it holds the collider's address.
    return reinterpret_cast<Collider*>(
        fixture.GetUserData().pointer);  // NOLINT(performance-no-int-to-ptr)
}

b2Body* PhysicsWorld::bodyOf(const Collider& collider) {
    return collider.fixture_ != nullptr ? collider.fixture_->GetBody() : collider.ownStaticBody_;
}

// --- Stepping ------------------------------------------------------------------------------

void PhysicsWorld::step(float seconds) {
    if (refuseWhileLocked(world_, "step")) {
        return;
    }
    syncTransforms();
    world_.Step(seconds, kVelocityIterations, kPositionIterations);
    ++steps_;
    writeBack();
    deliverEvents();
}

void PhysicsWorld::syncTransforms() {
    if (refuseWhileLocked(world_, "syncTransforms")) {
        return;
    }
    ++syncs_;
    // Which body a collider belongs to changes only when an object changes parent or a
    // body joins or leaves the world; until then a collider can only have moved if an
    // object on or above it moved (it is then queued), and only have changed if one of its
    // settings was set (it queues itself).
    const bool bodiesMayHaveChanged = GameObject::hierarchyVersion() != syncedHierarchy_ ||
                                      RigidBody::bodiesVersion() != syncedBodies_;
    syncedHierarchy_ = GameObject::hierarchyVersion();
    syncedBodies_ = RigidBody::bodiesVersion();
    // Between the two steps of one frame nothing but the write-back of the first has
    // moved anything: then no pose needs looking at. (The write-back leaves the versions
    // of what it moved as synced, and whatever it moved stays in place in its body.) A
    // change of parents or bodies is looked at as a move too, whatever it did to versions.
    const bool movedByCode =
        GameObject::lastTransformVersion() != quietSince_ || bodiesMayHaveChanged;
    std::vector<b2Body*> moved;
    for (RigidBody* rb : rigidBodies_) {
        if (rb->wanted() != rb->applied_) {
            rb->applySettings();
        }
        if (!movedByCode) {
            continue;
        }
        const std::uint64_t version = rb->gameObject().transformVersion();
        if (version != rb->syncedVersion_) {
            const b2Transform pose = groundTransform(rb->gameObject());
            rb->body_->SetTransform(pose.p, pose.q.GetAngle());
            rb->syncedVersion_ = version;
            moved.push_back(rb->body_);
        }
    }
    // Every collider when the bodies may have changed, else those queued; in the order
    // they joined either way, so Box2D sees the same calls in the same order.
    toLookAt_.clear();
    takeQueuedColliders(toLookAt_);
    const std::vector<Collider*>& colliders = bodiesMayHaveChanged ? colliders_ : toLookAt_;
    for (std::size_t i = 0; i < colliders.size(); ++i) {
        if (b2Body* body = syncCollider(*colliders[i], bodiesMayHaveChanged)) {
            moved.push_back(body);
        }
    }
    // Each body once: its mass always, its broad-phase boxes only when a new shape left
    // them (refitting moves every fixture of the body in the broad phase's tree).
    for (std::size_t i = 0; i < reshaped_.size(); ++i) {
        b2Body* body = reshaped_[i]->GetBody();
        const auto sameBody = [body](const b2Fixture* f) { return f->GetBody() == body; };
        const auto begin = reshaped_.begin();
        if (std::any_of(begin, begin + static_cast<std::ptrdiff_t>(i), sameBody)) {
            continue;
        }
        const bool inside = std::all_of(
            begin + static_cast<std::ptrdiff_t>(i), reshaped_.end(),
            [&](const b2Fixture* f) { return !sameBody(f) || insideBroadPhaseBoxes(world_, *f); });
        if (inside) {
            applyMassOf(body);
        } else {
            refit(*body);
        }
    }
    for (b2Fixture* fixture : reshaped_) {
        wakeAround(*fixture);
    }
    reshaped_.clear();
    // Once each: waking what is around a body twice wakes nothing more.
    for (std::size_t i = 0; i < moved.size(); ++i) {
        if (std::find(moved.begin(), moved.begin() + static_cast<std::ptrdiff_t>(i), moved[i]) ==
            moved.begin() + static_cast<std::ptrdiff_t>(i)) {
            wakeAround(*moved[i]);
        }
    }
    quietSince_ = GameObject::lastTransformVersion();
}

b2Body* PhysicsWorld::syncCollider(Collider& c, bool bodiesMayHaveChanged) {
    if (c.fixture_ == nullptr) {
        return nullptr;  // a collider without a shape has nothing in the world
    }
    const std::uint64_t version = c.gameObject().transformVersion();
    if (!bodiesMayHaveChanged && !c.changed_ && version == c.syncedVersion_) {
        return nullptr;  // the usual case: nothing about it changed
    }
    RigidBody* rb = c.attachedRigidBody();
    const bool wrongBody = rb != nullptr ? bodyOf(c) != rb->body_ : c.ownStaticBody_ == nullptr;
    if (!wrongBody && version == c.syncedVersion_ && c.hasAppliedSettings()) {
        c.changed_ = false;  // set back to what it was
        return nullptr;
    }
    const Collider::Settings now = c.settings();
    if (wrongBody || now.trigger != c.applied_.trigger) {
        // Re-parented, or a trigger became solid: Box2D can only do that with a new
        // fixture (attach wakes what it touches).
        detach(c);
        attach(c);
        return nullptr;
    }
    if (version != c.syncedVersion_ && c.ownStaticBody_ != nullptr) {
        b2Body& body = *c.ownStaticBody_;
        const b2Transform before = body.GetTransform();
        const b2Transform pose = groundTransform(c.gameObject());
        body.SetTransform(pose.p, pose.q.GetAngle());
        if (now == c.applied_) {
            // The shape in its own body's frame changes only with its scale (or a turn out
            // of the ground's plane); a turn in the plane only adds rounding noise, which
            // is kept out as for a rigid body's colliders (the fixture is compared, not the
            // last shape worked out, so a slow growth is not lost). What it touched it
            // still touches if it covers the same ground, so nothing needs waking then.
            const ColliderShape shape = shapeInBodyFrame(c, c.gameObject());
            if (fixtureHas(*c.fixture_, shape)) {
                c.syncedVersion_ = version;
                c.changed_ = false;
                return coversTheSameGround(body, before) ? nullptr : &body;
            }
            reshape(c, shape, true);
            return &body;
        }
    } else if (rb != nullptr && now == c.applied_) {
        const ColliderShape shape = shapeInBodyFrame(c, rb->gameObject());
        if (fixtureHas(*c.fixture_, shape)) {
            // Moved only with its body (a car turning, a turntable): the shape in the
            // body's frame is the same, and the body's own move was pushed in above.
            c.syncedVersion_ = version;
            c.changed_ = false;
            return nullptr;
        }
        // The body is the rigid body's, so the shape is for its frame. Its broad-phase
        // boxes and mass are brought up to date once the sync has reshaped all of its
        // colliders (two steering wheels of one car), and only what the new shape may
        // touch is woken: the body's other fixtures did not move.
        reshape(c, shape, false);
        reshaped_.push_back(c.fixture_);
        return nullptr;
    }
    reshape(c);
    return bodyOf(c);
}

void PhysicsWorld::queueMoved(GameObject& object) {
    if (!object.queuedForPhysics_) {
        object.queuedForPhysics_ = true;
        queued_.push_back(&object);
    }
}

void PhysicsWorld::forgetDestroyedObjects() {
    std::erase_if(queued_, [](GameObject* o) {
        if (!o->destroyed()) {
            return false;
        }
        o->queuedForPhysics_ = false;
        return true;
    });
}

void PhysicsWorld::countColliders(GameObject* object, int delta) {
    for (GameObject* o = object; o != nullptr && delta != 0; o = o->parent_) {
        o->collidersBelow_ += delta;
    }
}

void PhysicsWorld::takeQueuedColliders(std::vector<Collider*>& out) {
    const std::size_t first = out.size();
    std::vector<GameObject*>& pending = walk_;
    for (GameObject* root : queued_) {
        root->queuedForPhysics_ = false;
        pending.push_back(root);
        while (!pending.empty()) {
            GameObject* o = pending.back();
            pending.pop_back();
            if (o->collidersBelow_ <= 0) {
                continue;  // nothing below it takes part
            }
            for (const auto& component : o->components()) {
                Collider* c = component->asCollider();
                if (c != nullptr && c->worldId_ != 0 && c->lookedAtInSync_ != syncs_) {
                    c->lookedAtInSync_ = syncs_;
                    out.push_back(c);
                }
            }
            pending.insert(pending.end(), o->children().begin(), o->children().end());
        }
    }
    queued_.clear();
    std::sort(out.begin() + static_cast<std::ptrdiff_t>(first), out.end(),
              [](const Collider* a, const Collider* b) { return a->worldId_ < b->worldId_; });
}

void PhysicsWorld::writeBack() {
    const bool quietBefore = GameObject::lastTransformVersion() == quietSince_;
    const std::size_t queuedBefore = queued_.size();
    bool wrote = false;
    for (RigidBody* rb : rigidBodies_) {
        b2Body* body = rb->body_;
        if (body->GetType() == b2_staticBody) {
            continue;
        }
        GameObject& object = rb->gameObject();
        const b2Vec2 p = body->GetPosition();
        const float angle = body->GetAngle();
        if (rb->writtenVersion_ == object.transformVersion() && p.x == rb->writtenX_ &&
            p.y == rb->writtenY_ && angle == rb->writtenAngle_) {
            continue;  // at rest where it was last written, and nothing moved it since
        }
        // Both read before either is set: one working out of the world pose serves both.
        const float height = object.position().y;
        const Quat q = object.rotation();
        object.setPosition({p.x, height, p.y});
        // Replace the yaw only: the rest of the rotation is the object's own.
        const Quat tilt = Quat::axisAngle({0, 1, 0}, q.yawDegrees()).inverse() * q;
        object.setRotation(Quat::axisAngle({0, 1, 0}, -angle * kRadToDeg) * tilt);
        rb->writtenX_ = p.x;
        rb->writtenY_ = p.y;
        rb->writtenAngle_ = angle;
        wrote = true;
        // Its fixtures moved with it and are where Box2D has them. Each is on the body's
        // object or below it, so its version is the one the write just handed out. (A
        // collider on another body below this one moved with it in its own body's frame
        // too, and stays where it is in that body.)
        const std::uint64_t written = GameObject::lastTransformVersion();
        for (b2Fixture* f = body->GetFixtureList(); f != nullptr; f = f->GetNext()) {
            colliderOf(*f)->syncedVersion_ = written;
        }
    }
    // What the lines above queued is in place already.
    for (std::size_t i = queuedBefore; i < queued_.size(); ++i) {
        queued_[i]->queuedForPhysics_ = false;
    }
    queued_.resize(queuedBefore);
    if (!wrote) {
        return;  // every version is still the one syncTransforms() left
    }
    // Nothing else ran since the poses were pushed in, so every version that moved since
    // moved because of the lines above and is not a move by code.
    for (RigidBody* rb : rigidBodies_) {
        rb->syncedVersion_ = rb->gameObject().transformVersion();
        rb->writtenVersion_ = rb->syncedVersion_;
    }
    if (quietBefore) {
        quietSince_ = GameObject::lastTransformVersion();
    }
}

// --- Bodies -------------------------------------------------------------------------------

b2Body* PhysicsWorld::createBody(b2BodyType type, GameObject& object, RigidBody* rigid) {
    const b2Transform pose = groundTransform(object);
    b2BodyDef def;
    def.type = type;
    def.position = pose.p;
    def.angle = pose.q.GetAngle();
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(&object);
    b2Body* body = world_.CreateBody(&def);
    const Id id = nextId_++;
    bodyIds_[body] = id;
    bodies_[id] = BodyRecord{body, &object, rigid};
    return body;
}

void PhysicsWorld::destroyBody(b2Body* body) {
    if (auto it = bodyIds_.find(body); it != bodyIds_.end()) {
        eraseWithId(touching_, it->second);
        bodies_.erase(it->second);
        bodyIds_.erase(it);
    }
    world_.DestroyBody(body);
}

const PhysicsWorld::BodyRecord* PhysicsWorld::recordOf(const b2Body* body) const {
    const auto id = bodyIds_.find(body);
    if (id == bodyIds_.end()) {
        return nullptr;
    }
    const auto it = bodies_.find(id->second);
    return it != bodies_.end() ? &it->second : nullptr;
}

void PhysicsWorld::wakeAround(b2Fixture& fixture) {
    b2Body& body = *fixture.GetBody();
    const bool wasAwake = body.IsAwake() && body.GetType() != b2_staticBody;
    body.SetAwake(true);
    if (wasAwake) {
        // Box2D updates every contact of an awake body, and finds new ones whatever sleeps:
        // what the fixture now touches hears of it without being woken.
        return;
    }
    for (b2ContactEdge* e = body.GetContactList(); e != nullptr; e = e->next) {
        if (e->contact->GetFixtureA() == &fixture || e->contact->GetFixtureB() == &fixture) {
            e->other->SetAwake(true);
        }
    }
    WakeQuery query;
    for (int child = 0; child < fixture.GetShape()->GetChildCount(); ++child) {
        world_.QueryAABB(&query, boxNow(fixture, child));  // its own box may not be refitted
    }
}

void PhysicsWorld::wakeAround(b2Body& body) {
    // Box2D only updates contacts that involve an awake body, so a static body moved onto
    // (or away from) a sleeping one must wake it, or no event would follow.
    body.SetAwake(true);
    for (b2ContactEdge* e = body.GetContactList(); e != nullptr; e = e->next) {
        e->other->SetAwake(true);
    }
    WakeQuery query;
    for (b2Fixture* f = body.GetFixtureList(); f != nullptr; f = f->GetNext()) {
        for (int child = 0; child < f->GetShape()->GetChildCount(); ++child) {
            world_.QueryAABB(&query, f->GetAABB(child));
        }
    }
}

void PhysicsWorld::addBody(RigidBody& rb) {
    if (rb.body_ != nullptr || refuseWhileLocked(world_, "adding a rigid body")) {
        return;
    }
    rb.body_ = createBody(toBox2d(rb.bodyType), rb.gameObject(), &rb);
    ++RigidBody::bodiesVersion_;
    rb.syncedVersion_ = rb.gameObject().transformVersion();
    rigidBodies_.push_back(&rb);
    // Colliders enabled before their rigid body sit on static bodies of their own (or on a
    // farther ancestor's body): move them over.
    for (std::size_t i = 0; i < colliders_.size(); ++i) {
        Collider& c = *colliders_[i];
        if (c.fixture_ != nullptr && bodyOf(c) != rb.body_ && c.attachedRigidBody() == &rb) {
            detach(c);
            attach(c);
        }
    }
    rb.applySettings();
}

void PhysicsWorld::removeBody(RigidBody& rb) {
    if (rb.body_ == nullptr || refuseWhileLocked(world_, "removing a rigid body")) {
        return;
    }
    b2Body* body = rb.body_;
    std::vector<Collider*> orphans;
    for (Collider* c : colliders_) {
        if (c->fixture_ != nullptr && c->fixture_->GetBody() == body) {
            orphans.push_back(c);
        }
    }
    for (Collider* c : orphans) {
        detach(*c);
    }
    rb.body_ = nullptr;
    ++RigidBody::bodiesVersion_;
    std::erase(rigidBodies_, &rb);
    destroyBody(body);
    // Colliders that stay fall back to static bodies (or a farther ancestor's body);
    // those whose object is going inactive with the body leave.
    for (Collider* c : orphans) {
        if (participates(*c)) {
            attach(*c);
        } else {
            forget(*c);
        }
    }
}

// --- Colliders ----------------------------------------------------------------------------

bool PhysicsWorld::registered(const Collider& collider) const {
    return colliderIds_.contains(&collider);
}

bool PhysicsWorld::participates(const Collider& collider) const {
    if (!collider.enabled() || collider.destroyed()) {
        return false;
    }
    // Every ancestor, not only the object: while a hierarchy goes inactive the children
    // still read as active when their parent's components are switched off.
    for (const GameObject* o = &collider.gameObject(); o != nullptr; o = o->parent()) {
        if (!o->activeInHierarchy()) {
            return false;
        }
    }
    return true;
}

Collider* PhysicsWorld::liveCollider(Id id) const {
    const auto it = collidersById_.find(id);
    if (it == collidersById_.end() || it->second->destroyed()) {
        return nullptr;
    }
    // An object destroyed with destroy() stays in the world, and keeps hearing the step's
    // events, until the end of the frame: two colliders entering a pickup in one step both
    // count. Only objects already gone hear nothing.
    for (const GameObject* o = &it->second->gameObject(); o != nullptr; o = o->parent()) {
        if (o->destroyed()) {
            return nullptr;
        }
    }
    return it->second;
}

void PhysicsWorld::addCollider(Collider& collider) {
    if (registered(collider) || !participates(collider) ||
        refuseWhileLocked(world_, "adding a collider")) {
        return;
    }
    const Id id = nextId_++;
    colliderIds_[&collider] = id;
    collidersById_[id] = &collider;
    colliders_.push_back(&collider);
    collider.worldId_ = id;
    countColliders(&collider.gameObject(), 1);
    attach(collider);
}

void PhysicsWorld::removeCollider(Collider& collider) {
    if (!registered(collider) || refuseWhileLocked(world_, "removing a collider")) {
        return;
    }
    detach(collider);
    forget(collider);
}

void PhysicsWorld::refreshCollider(Collider& collider) {
    if (!registered(collider) || refuseWhileLocked(world_, "changing a collider")) {
        return;
    }
    if (collider.settings().trigger != collider.applied_.trigger) {
        detach(collider);
        attach(collider);
        return;
    }
    if (collider.fixture_ != nullptr) {
        reshape(collider);
        wakeAround(*bodyOf(collider));
    }
}

void PhysicsWorld::forget(Collider& collider) {
    const auto it = colliderIds_.find(&collider);
    if (it == colliderIds_.end()) {
        return;
    }
    // Its overlaps go without an exit; events still queued for it are dropped by id.
    eraseWithId(overlaps_, it->second);
    collidersById_.erase(it->second);
    colliderIds_.erase(it);
    std::erase(colliders_, &collider);
    collider.worldId_ = 0;
    countColliders(&collider.gameObject(), -1);
}

void PhysicsWorld::attach(Collider& collider) {
    RigidBody* rb = collider.attachedRigidBody();
    GameObject& bodyObject = rb != nullptr ? rb->gameObject() : collider.gameObject();
    const ColliderShape shape = shapeInBodyFrame(collider, bodyObject);
    collider.applied_ = collider.settings();
    collider.changed_ = false;
    collider.syncedVersion_ = collider.gameObject().transformVersion();
    if (shape.kind == ColliderShape::Kind::None) {
        return;
    }
    b2Body* body = rb != nullptr ? rb->body_ : nullptr;
    if (body == nullptr) {
        body = createBody(b2_staticBody, collider.gameObject(), nullptr);
        collider.ownStaticBody_ = body;
    }
    b2FixtureDef def;
    def.shape = shape.shape();
    def.friction = collider.friction();
    def.restitution = collider.restitution();
    // Created without density so that Box2D does not work out the mass (see
    // withoutBox2dMass); applyMassOf() below sets it.
    def.density = 0.0f;
    def.isSensor = collider.isTrigger();
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(&collider);
    collider.fixture_ = body->CreateFixture(&def);
    collider.fixture_->SetDensity(std::max(collider.density(), 0.0f));
    collider.massPartKnown_ = false;
    applyMassOf(body);
    wakeAround(*body);
}

void PhysicsWorld::detach(Collider& collider) {
    if (collider.fixture_ != nullptr) {
        b2Body* body = collider.fixture_->GetBody();
        // Box2D reports the contacts this ends; they are dropped or netted out by id.
        withoutBox2dMass(*body, [&] { body->DestroyFixture(collider.fixture_); });
        collider.fixture_ = nullptr;
        body->SetAwake(true);
        applyMassOf(body);
    }
    if (collider.ownStaticBody_ != nullptr) {
        destroyBody(collider.ownStaticBody_);
        collider.ownStaticBody_ = nullptr;
    }
}

void PhysicsWorld::reshape(Collider& collider) {
    const BodyRecord* owner = recordOf(collider.fixture_->GetBody());
    reshape(collider, shapeInBodyFrame(collider, *owner->object));
}

void PhysicsWorld::reshape(Collider& collider, const ColliderShape& shape, bool refitNow) {
    b2Fixture* fixture = collider.fixture_;
    b2Body* body = fixture->GetBody();
    // Changed in place rather than replaced, so contacts (and the game's overlaps) carry on.
    b2Shape* target = fixture->GetShape();
    if (target->GetType() == b2Shape::e_polygon && shape.kind == ColliderShape::Kind::Box) {
        *static_cast<b2PolygonShape*>(target) = shape.box;
    } else if (target->GetType() == b2Shape::e_circle &&
               shape.kind == ColliderShape::Kind::Circle) {
        *static_cast<b2CircleShape*>(target) = shape.circle;
    }
    fixture->SetFriction(collider.friction());
    fixture->SetRestitution(collider.restitution());
    fixture->SetDensity(std::max(collider.density(), 0.0f));
    collider.massPartKnown_ = false;
    for (b2ContactEdge* e = body->GetContactList(); e != nullptr; e = e->next) {
        if (e->contact->GetFixtureA() == fixture || e->contact->GetFixtureB() == fixture) {
            e->contact->ResetFriction();
            e->contact->ResetRestitution();
        }
    }
    if (refitNow) {
        refit(*body);
    }
    collider.applied_ = collider.settings();
    collider.changed_ = false;
    collider.syncedVersion_ = collider.gameObject().transformVersion();
}

void PhysicsWorld::refit(b2Body& body) {
    // Setting the same pose refits the fixtures' broad-phase boxes to their new shapes.
    body.SetTransform(body.GetPosition(), body.GetAngle());
    applyMassOf(&body);
}

void PhysicsWorld::withoutBox2dMass(b2Body& body, const std::function<void()>& change) {
    std::vector<std::pair<b2Fixture*, float>> densities;
    if (body.GetType() == b2_dynamicBody) {
        for (b2Fixture* f = body.GetFixtureList(); f != nullptr; f = f->GetNext()) {
            densities.emplace_back(f, f->GetDensity());
            f->SetDensity(0.0f);
        }
    }
    change();
    for (auto [fixture, density] : densities) {
        // A fixture the change destroyed is no longer on the body.
        for (b2Fixture* f = body.GetFixtureList(); f != nullptr; f = f->GetNext()) {
            if (f == fixture) {
                f->SetDensity(density);
                break;
            }
        }
    }
}

void PhysicsWorld::applyMassOf(b2Body* body) {
    if (const BodyRecord* owner = recordOf(body); owner != nullptr && owner->rigid != nullptr) {
        owner->rigid->applyMass();
    }
}

// --- Events -------------------------------------------------------------------------------

std::pair<PhysicsWorld::Key, bool> PhysicsWorld::triggerKey(Id a, bool sensorA, Id b,
                                                            bool sensorB) const {
    // The trigger comes first; of two triggers, the one that joined first.
    const bool swap = (!sensorA && sensorB) || (sensorA && sensorB && b < a);
    return {swap ? Key{b, a} : Key{a, b}, swap};
}

void PhysicsWorld::record(bool begin, b2Contact& contact) {
    b2Fixture& fa = *contact.GetFixtureA();
    b2Fixture& fb = *contact.GetFixtureB();
    const auto ca = colliderIds_.find(colliderOf(fa));
    const auto cb = colliderIds_.find(colliderOf(fb));
    const auto ba = bodyIds_.find(fa.GetBody());
    const auto bb = bodyIds_.find(fb.GetBody());
    if (ca == colliderIds_.end() || cb == colliderIds_.end() || ba == bodyIds_.end() ||
        bb == bodyIds_.end()) {
        return;  // something that is leaving the world
    }
    ContactEvent e;
    e.begin = begin;
    e.sensor = fa.IsSensor() || fb.IsSensor();
    const auto [key, swapped] = triggerKey(ca->second, fa.IsSensor(), cb->second, fb.IsSensor());
    e.trigger = e.sensor ? key.first : ca->second;
    e.other = e.sensor ? key.second : cb->second;
    const bool flip = e.sensor && swapped;
    e.bodyA = flip ? bb->second : ba->second;
    e.bodyB = flip ? ba->second : bb->second;
    pending_.push_back(e);
}

void PhysicsWorld::applyTriggerEvents(const std::vector<ContactEvent>& events) {
    for (const ContactEvent& e : events) {
        if (!e.sensor || !collidersById_.contains(e.trigger) || !collidersById_.contains(e.other)) {
            continue;
        }
        Overlap& o = overlaps_[{e.trigger, e.other}];
        if (e.begin) {
            if (++o.touching == 1 && !o.overlapping) {
                o.overlapping = true;
                o.since = ++sequence_;
            }
        } else if (o.touching > 0 && --o.touching == 0 && o.overlapping) {
            o.overlapping = false;
            o.until = ++sequence_;
        }
    }
}

std::vector<PhysicsWorld::PendingCollision> PhysicsWorld::applyBodyEvents(
    const std::vector<ContactEvent>& events) {
    std::map<Key, int> atStart;
    std::vector<PendingCollision> began;
    for (const ContactEvent& e : events) {
        if (e.sensor || !bodies_.contains(e.bodyA) || !bodies_.contains(e.bodyB)) {
            continue;
        }
        const bool swap = e.bodyB < e.bodyA;
        const Key key = swap ? Key{e.bodyB, e.bodyA} : Key{e.bodyA, e.bodyB};
        int& touching = touching_[key].touching;
        atStart.try_emplace(key, touching);
        if (e.begin) {
            if (touching++ == 0) {
                const bool first = std::none_of(began.begin(), began.end(),
                                                [&](const auto& p) { return p.bodies == key; });
                if (first) {
                    began.push_back({key, swap ? e.other : e.trigger, swap ? e.trigger : e.other});
                }
            }
        } else if (touching > 0) {
            --touching;
        }
    }
    // A pair that touched before the step and still does (a fixture swapped for another)
    // did not begin touching.
    std::erase_if(began, [&](const PendingCollision& p) {
        return atStart[p.bodies] != 0 || touching_[p.bodies].touching == 0;
    });
    std::erase_if(touching_, [](const auto& entry) { return entry.second.touching == 0; });
    return began;
}

void PhysicsWorld::deliverEvents() {
    Borrowed<ContactEvent> events(spareEvents_);
    events->swap(pending_);
    // In key order, as the map holds them, so a binary search finds them.
    Borrowed<Key> before(spareKeys_);
    for (const auto& [key, o] : overlaps_) {
        if (o.overlapping) {
            before->push_back(key);
        }
    }
    const auto overlappedBefore = [&before](const Key& key) {
        return std::binary_search(before->begin(), before->end(), key);
    };
    applyTriggerEvents(*events);
    const std::vector<PendingCollision> collisions = applyBodyEvents(*events);

    Borrowed<Ordered> enters(spareEnters_);
    Borrowed<Ordered> stays(spareStays_);
    Borrowed<Ordered> exits(spareExits_);
    for (const auto& [key, o] : overlaps_) {
        if (o.overlapping) {
            stays->push_back({o.since, key});
            if (!overlappedBefore(key)) {
                enters->push_back({o.since, key});
            }
        } else if (overlappedBefore(key)) {
            exits->push_back({o.until, key});
        }
    }
    std::erase_if(overlaps_, [](const auto& entry) {
        return entry.second.touching == 0 && !entry.second.overlapping;
    });
    for (std::vector<Ordered>* list : {&*enters, &*stays, &*exits}) {
        std::sort(list->begin(), list->end());
    }

    // Hooks may remove colliders and bodies at any point: everything is looked up again
    // by id right before it is used.
    const auto deliver = [this](TriggerEvent event, const Key& key) {
        Collider* trigger = liveCollider(key.first);
        Collider* other = liveCollider(key.second);
        if (trigger == nullptr || other == nullptr) {
            return;
        }
        sendTrigger(event, *trigger, *other, [this, key] {
            return liveCollider(key.first) != nullptr && liveCollider(key.second) != nullptr;
        });
    };
    for (const auto& entry : *enters) {
        deliver(TriggerEvent::Enter, entry.second);
    }
    for (const auto& entry : *stays) {
        const auto it = overlaps_.find(entry.second);
        if (it != overlaps_.end() && it->second.overlapping) {
            deliver(TriggerEvent::Stay, entry.second);
        }
    }
    for (const auto& entry : *exits) {
        deliver(TriggerEvent::Exit, entry.second);
    }

    for (const PendingCollision& p : collisions) {
        // Each side sees the other; both are looked up again for the second delivery.
        for (int side = 0; side < 2; ++side) {
            const auto a = bodies_.find(p.bodies.first);
            const auto b = bodies_.find(p.bodies.second);
            Collider* ca = liveCollider(p.colliderA);
            Collider* cb = liveCollider(p.colliderB);
            if (a == bodies_.end() || b == bodies_.end() || ca == nullptr || cb == nullptr) {
                break;
            }
            const BodyRecord& self = side == 0 ? a->second : b->second;
            const BodyRecord& them = side == 0 ? b->second : a->second;
            sendCollision(*self.object, Collision{them.object, side == 0 ? cb : ca, them.rigid});
        }
    }
}

template <class StillValid>
void PhysicsWorld::sendTrigger(TriggerEvent event, Collider& trigger, Collider& other,
                               const StillValid& stillValid) {
    struct Target {
        GameObject* object;
        Collider* other;
    };
    const Target all[] = {{&trigger.gameObject(), &other},
                          {&trigger.bodyObject(), &other},
                          {&other.gameObject(), &trigger},
                          {&other.bodyObject(), &trigger}};
    Target targets[4];
    std::size_t count = 0;
    for (const Target& t : all) {
        const bool seen = std::any_of(targets, targets + count, [&](const Target& s) {
            return s.object == t.object && s.other == t.other;
        });
        if (!seen) {
            targets[count++] = t;
        }
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0 && !stillValid()) {
            return;
        }
        Collider& with = *targets[i].other;
        engine_.sendToObject(*targets[i].object, [event, &with](Component& c) {
            switch (event) {
                case TriggerEvent::Enter:
                    c.onTriggerEnter(with);
                    break;
                case TriggerEvent::Stay:
                    c.onTriggerStay(with);
                    break;
                case TriggerEvent::Exit:
                    c.onTriggerExit(with);
                    break;
            }
        });
    }
}

void PhysicsWorld::sendCollision(GameObject& to, const Collision& collision) {
    engine_.sendToObject(to, [&collision](Component& c) { c.onCollisionEnter(collision); });
}

void PhysicsWorld::deliverTrigger(TriggerEvent event, Collider& trigger, Collider& other) {
    // Enter and exit also move the overlap set, so the steps that follow carry on from the
    // injected state (a stay each step until an exit, real or injected).
    const auto ti = colliderIds_.find(&trigger);
    const auto oi = colliderIds_.find(&other);
    if (event != TriggerEvent::Stay && ti != colliderIds_.end() && oi != colliderIds_.end()) {
        const Key key =
            triggerKey(ti->second, trigger.isTrigger(), oi->second, other.isTrigger()).first;
        if (event == TriggerEvent::Enter) {
            Overlap& o = overlaps_[key];
            if (!o.overlapping) {
                o.overlapping = true;
                o.since = ++sequence_;
            }
        } else if (const auto it = overlaps_.find(key); it != overlaps_.end()) {
            it->second.overlapping = false;
            if (it->second.touching == 0) {
                overlaps_.erase(it);
            }
        }
    }
    sendTrigger(event, trigger, other,
                [&trigger, &other] { return !trigger.destroyed() && !other.destroyed(); });
}

void PhysicsWorld::deliverCollision(GameObject& a, GameObject& b) {
    const auto sideOf = [](GameObject& o) {
        Collider* collider = o.getComponent<Collider>();
        RigidBody* rigid = o.getComponent<RigidBody>();
        if (rigid == nullptr && collider != nullptr) {
            rigid = collider->attachedRigidBody();
        }
        return Collision{&o, collider, rigid};
    };
    sendCollision(a, sideOf(b));
    sendCollision(b, sideOf(a));
}

}  // namespace platform
