// Physics on Box2D: bodies and fixtures follow the objects, and contacts become the
// engine's trigger and collision events in the documented order.
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Physics.h"
#include "platform/core/PhysicsWorld.h"

namespace {

using platform::BodyType;
using platform::BoxCollider;
using platform::Collider;
using platform::Collision;
using platform::Engine;
using platform::GameObject;
using platform::PhysicsWorld;
using platform::Quat;
using platform::RigidBody;
using platform::TriggerEvent;
using platform::Vec3;

constexpr float kStep = Engine::kFixedStep;

struct Heard {
    std::uint64_t step = 0;
    std::string who;    // the object that heard it
    std::string what;   // enter, stay, exit, hit
    std::string other;  // tag of the other collider's object, or the other body's name
    Collision collision{};
};

// Writes down every physics event its object hears.
class Recorder : public platform::Behaviour {
  public:
    std::vector<Heard>* heard = nullptr;
    std::function<void(Collider&)> onEnter;  // a game reaction, run after recording

    void onTriggerEnter(Collider& other) override {
        note("enter", other);
        if (onEnter) {
            onEnter(other);
        }
    }
    void onTriggerStay(Collider& other) override { note("stay", other); }
    void onTriggerExit(Collider& other) override { note("exit", other); }
    void onCollisionEnter(const Collision& c) override {
        heard->push_back(
            {engine().physics().stepCount(), gameObject().name(), "hit", c.gameObject->name(), c});
    }

  private:
    void note(const char* what, Collider& other) {
        heard->push_back(
            {engine().physics().stepCount(), gameObject().name(), what, other.gameObject().tag()});
    }
};

class Physics : public testing_support::EngineFixture {
  protected:
    std::vector<Heard> heard;

    PhysicsWorld& physics() { return engine().physics(); }
    void step(int n = 1) {
        for (int i = 0; i < n; ++i) {
            physics().step(kStep);
        }
    }

    GameObject& object(const std::string& name, Vec3 position, GameObject* parent = nullptr) {
        GameObject& o = engine().createObject(name, parent);
        o.setTag(name);
        if (parent != nullptr) {
            o.setLocalPosition(position);
        } else {
            o.setPosition(position);
        }
        return o;
    }
    BoxCollider& box(GameObject& o, Vec3 size, bool trigger = false) {
        return o.addComponent<BoxCollider>([&](BoxCollider& b) {
            b.setSize(size);
            b.setIsTrigger(trigger);
            b.setRestitution(0.0f);
        });
    }
    RigidBody& body(GameObject& o, float mass = 1.0f, BodyType type = BodyType::Dynamic) {
        return o.addComponent<RigidBody>([&](RigidBody& rb) {
            rb.mass = mass;
            rb.bodyType = type;
        });
    }
    Recorder& recorder(GameObject& o) {
        return o.addComponent<Recorder>([&](Recorder& r) { r.heard = &heard; });
    }
    // A static trigger gate across the z axis.
    GameObject& gate(Vec3 position, Vec3 size = {6, 1, 1}) {
        GameObject& g = object("Gate", position);
        box(g, size, true);
        recorder(g);
        return g;
    }
    // The player's car: a chassis on the root and a small box on each wheel.
    GameObject& car(Vec3 position) {
        GameObject& root = object("Car", position);
        root.setTag("Player");
        body(root, 1200.0f);
        box(root, {1.8f, 1, 4});
        struct Wheel {
            const char* tag;
            float x, z;
        };
        for (const Wheel& w : {Wheel{"LFTyer", -0.8f, 1.4f}, Wheel{"RFTyer", 0.8f, 1.4f},
                               Wheel{"LRTyer", -0.8f, -1.4f}, Wheel{"RRTyer", 0.8f, -1.4f}}) {
            box(object(w.tag, {w.x, 0, w.z}, &root), {0.3f, 1, 0.6f});
        }
        return root;
    }

    std::vector<Heard> heardBy(const std::string& who, const std::string& what = "") const {
        std::vector<Heard> out;
        for (const Heard& h : heard) {
            if (h.who == who && (what.empty() || h.what == what)) {
                out.push_back(h);
            }
        }
        return out;
    }
    std::vector<std::uint64_t> stepsOf(const std::string& who, const std::string& what,
                                       const std::string& other) const {
        std::vector<std::uint64_t> out;
        for (const Heard& h : heardBy(who, what)) {
            if (h.other == other) {
                out.push_back(h.step);
            }
        }
        return out;
    }
    int worldBodies() { return physics().world().GetBodyCount(); }
};

int rank(const std::string& what) {
    return what == "enter" ? 0 : what == "stay" ? 1 : 2;
}

TEST_F(Physics, CarThroughTriggerGivesEnterStaysExitPerCollider) {
    gate({0, 0, 0});
    GameObject& player = car({0, 0, -6});
    recorder(player);
    player.getComponent<RigidBody>()->setVelocity({0, 0, 10});
    step(100);

    for (const std::string tag : {"Player", "LFTyer", "RFTyer", "LRTyer", "RRTyer"}) {
        SCOPED_TRACE(tag);
        const auto enters = stepsOf("Gate", "enter", tag);
        const auto exits = stepsOf("Gate", "exit", tag);
        ASSERT_EQ(enters.size(), 1u);
        ASSERT_EQ(exits.size(), 1u);
        ASSERT_LT(enters[0], exits[0]);
        // One stay in every step from the enter up to, not including, the exit.
        std::vector<std::uint64_t> expected;
        for (std::uint64_t s = enters[0]; s < exits[0]; ++s) {
            expected.push_back(s);
        }
        EXPECT_EQ(stepsOf("Gate", "stay", tag), expected);
    }
    // The car's root hears the triggers of each of its colliders.
    EXPECT_EQ(stepsOf("Car", "enter", "Gate").size(), 5u);
    EXPECT_EQ(stepsOf("Car", "exit", "Gate").size(), 5u);
    EXPECT_LT(stepsOf("Gate", "enter", "Player")[0], stepsOf("Gate", "enter", "LFTyer")[0]);
    EXPECT_LT(stepsOf("Gate", "enter", "LFTyer")[0], stepsOf("Gate", "enter", "LRTyer")[0]);
    EXPECT_EQ(stepsOf("Gate", "enter", "LFTyer"), stepsOf("Gate", "enter", "RFTyer"));
    // Within a step: enters, then stays, then exits.
    const auto atGate = heardBy("Gate");
    for (std::size_t i = 1; i < atGate.size(); ++i) {
        if (atGate[i].step == atGate[i - 1].step) {
            EXPECT_LE(rank(atGate[i - 1].what), rank(atGate[i].what)) << "step " << atGate[i].step;
        }
    }
    EXPECT_NEAR(player.position().z, -6.0f + 100 * kStep * 10.0f, 0.01f);
}

TEST_F(Physics, SolidContactGivesOneCollisionPerBodyPair) {
    struct Case {
        const char* name;
        bool targetHasBody;
    };
    for (const Case& c : {Case{"dynamic target", true}, Case{"static wall", false}}) {
        SCOPED_TRACE(c.name);
        heard.clear();
        const float x = c.targetHasBody ? 0.0f : 50.0f;
        // A body with two boxes side by side, one a little ahead so they touch one after
        // the other, driven into a wide box.
        GameObject& mover = object("Mover", {x, 0, -3});
        RigidBody& moverBody = body(mover);
        GameObject& leftBox = object("LeftBox", {-0.6f, 0, 0}, &mover);
        box(leftBox, {1, 1, 1});
        recorder(leftBox);
        GameObject& rightBox = object("RightBox", {0.6f, 0, 0.15f}, &mover);
        box(rightBox, {1, 1, 1});
        recorder(mover);
        GameObject& target = object("Target", {x, 0, 0});
        RigidBody* targetBody = c.targetHasBody ? &body(target) : nullptr;
        BoxCollider& targetBox = box(target, {4, 1, 1});
        recorder(target);
        moverBody.setVelocity({0, 0, 5});

        int mostTouching = 0;
        for (int i = 0; i < 100; ++i) {
            moverBody.addForce({0, 0, 20});  // keeps pressing, so it turns flat against it
            step();
            int touching = 0;
            for (b2ContactEdge* e = moverBody.body()->GetContactList(); e; e = e->next) {
                touching += e->contact->IsTouching() ? 1 : 0;
            }
            mostTouching = std::max(mostTouching, touching);
        }
        ASSERT_GE(mostTouching, 2);  // both boxes touched at once

        const auto moverHits = heardBy("Mover", "hit");
        ASSERT_EQ(moverHits.size(), 1u);
        EXPECT_EQ(moverHits[0].collision.gameObject, &target);
        EXPECT_EQ(moverHits[0].collision.collider, &targetBox);
        EXPECT_EQ(moverHits[0].collision.rigidBody, targetBody);
        const auto targetHits = heardBy("Target", "hit");
        ASSERT_EQ(targetHits.size(), 1u);
        EXPECT_EQ(targetHits[0].collision.gameObject, &mover);
        ASSERT_NE(targetHits[0].collision.collider, nullptr);
        EXPECT_EQ(targetHits[0].collision.collider->gameObject().parent(), &mover);
        EXPECT_EQ(targetHits[0].collision.rigidBody, &moverBody);
        EXPECT_EQ(moverHits[0].step, targetHits[0].step);

        // Both boxes swapped out and back between steps: the bodies never stopped
        // touching as far as a step can tell.
        for (GameObject* part : {&leftBox, &rightBox}) {
            part->getComponent<Collider>()->setEnabled(false);
        }
        for (GameObject* part : {&leftBox, &rightBox}) {
            part->getComponent<Collider>()->setEnabled(true);
        }
        step(5);
        EXPECT_EQ(heardBy("Mover", "hit").size(), 1u);
        EXPECT_EQ(heardBy("Target", "hit").size(), 1u);
        // Collisions go to the bodies' objects, not to the objects of their colliders.
        EXPECT_TRUE(heardBy("LeftBox").empty());
    }
}

// Whichever side code moves, the sleeping body wakes and the contact follows at once.
class MovedByCode : public Physics, public ::testing::WithParamInterface<bool> {};

TEST_P(MovedByCode, ContactFollowsAtTheNextStep) {
    const bool moveTrigger = GetParam();
    GameObject& g = gate({10, 0, 0}, {2, 1, 2});
    GameObject& crate = object("Crate", {0, 0, 0});
    RigidBody& crateBody = body(crate);
    box(crate, {1, 1, 1});
    step(60);
    ASSERT_FALSE(crateBody.body()->IsAwake());
    ASSERT_TRUE(heard.empty());

    GameObject& mover = moveTrigger ? g : crate;
    const Vec3 away = mover.position();
    mover.setPosition(moveTrigger ? Vec3{0, 0, 0} : Vec3{10, 0, 0});
    step();
    EXPECT_EQ(stepsOf("Gate", "enter", "Crate"), std::vector<std::uint64_t>{61});
    EXPECT_TRUE(crateBody.body()->IsAwake());
    Collider& moved = *mover.getComponent<Collider>();
    const b2Vec2 at = PhysicsWorld::bodyOf(moved)->GetPosition();
    EXPECT_FLOAT_EQ(at.x, mover.position().x);
    EXPECT_FLOAT_EQ(at.y, mover.position().z);

    step(60);  // asleep again, inside the trigger
    ASSERT_FALSE(crateBody.body()->IsAwake());
    mover.setPosition(away);
    step();
    EXPECT_EQ(stepsOf("Gate", "exit", "Crate"), std::vector<std::uint64_t>{122});
    EXPECT_EQ(stepsOf("Gate", "stay", "Crate").size(), 61u);
}

INSTANTIATE_TEST_SUITE_P(Physics, MovedByCode, ::testing::Values(true, false),
                         [](const auto& p) { return p.param ? "Trigger" : "Body"; });

TEST_F(Physics, TimeScaleZeroTakesNoStepAndSendsNoEvent) {
    gate({0, 0, 0});
    GameObject& crate = object("Crate", {0, 0, 0});
    body(crate).setVelocity({0, 0, 1});
    box(crate, {1, 1, 1});
    engine().setTimeScale(0.0f);
    frames(10);
    EXPECT_EQ(physics().stepCount(), 0u);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(crate.position().z, 0.0f);

    engine().setTimeScale(1.0f);
    frames(3);
    EXPECT_GT(physics().stepCount(), 0u);
    EXPECT_EQ(stepsOf("Gate", "enter", "Crate").size(), 1u);
    EXPECT_GT(crate.position().z, 0.0f);
}

TEST_F(Physics, ForceActsForOneStepAndBodyHasItsMass) {
    struct Case {
        const char* name;
        int boxes;      // solid boxes on child objects
        float density;  // of those boxes
        bool trigger;   // a large trigger zone on the body too
        float inertia;  // about the body's origin
    };
    // Boxes of 1 x 1 (0.98 inside the skin) at x = 0, 1, ... and z = 0.5, sharing a mass of 2.
    const float boxInertia = 2.0f * 0.98f * 0.98f / 12.0f;
    const Case cases[] = {
        {"no collider", 0, 1.0f, false, 2.0f / 6.0f},
        {"one box", 1, 1.0f, false, 2.0f * (boxInertia + 0.25f)},
        {"several dense boxes", 4, 5.0f, false, 2.0f * boxInertia + 0.5f * (1 + 4 + 9) + 0.5f},
        {"boxes without density", 2, 0.0f, false, 2.0f / 6.0f},
        {"box and trigger zone", 1, 1.0f, true, 2.0f * (boxInertia + 0.25f)},
    };
    float x = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        x += 100.0f;  // far apart, so the cases do not touch
        GameObject& o = object("Body", {x, 0, 0});
        RigidBody& rb = body(o, 2.0f);
        for (int i = 0; i < c.boxes; ++i) {
            // Set after the fixture exists: picked up at the next step.
            box(object("Part", {static_cast<float>(i), 0, 0.5f}, &o), {1, 1, 1})
                .setDensity(c.density);
        }
        if (c.trigger) {
            box(object("Zone", {10, 0, 0}, &o), {8, 1, 8}, true);
        }
        rb.addForce({10, 0, 4});
        step();
        EXPECT_FLOAT_EQ(rb.body()->GetMass(), 2.0f);
        EXPECT_NEAR(rb.body()->GetInertia(), c.inertia, 1e-4f);
        EXPECT_NEAR(rb.velocity().x, 10.0f / 2.0f * kStep, 1e-5f);
        EXPECT_NEAR(rb.velocity().z, 4.0f / 2.0f * kStep, 1e-5f);
        EXPECT_EQ(rb.velocity().y, 0.0f);
        step();
        EXPECT_NEAR(rb.velocity().x, 10.0f / 2.0f * kStep, 1e-5f);
        if (c.trigger) {
            // The zone is not part of the mass: the centre stays among the solid parts.
            EXPECT_LT(rb.body()->GetLocalCenter().x, 1.0f);
        }
    }
}

TEST_F(Physics, ApiBeforeTheBodyExistsDoesNothing) {
    GameObject& o = object("Asleep", {0, 0, 0});
    o.setActive(false);
    RigidBody& rb = body(o);
    rb.addForce({1, 0, 0});
    rb.addTorque(5.0f);
    rb.setVelocity({3, 0, 3});
    EXPECT_EQ(rb.body(), nullptr);
    EXPECT_EQ(rb.velocity(), Vec3{});
    EXPECT_EQ(rb.angularVelocity(), 0.0f);
    EXPECT_EQ(rb.pointVelocity({1, 0, 1}), Vec3{});
    o.setActive(true);
    ASSERT_NE(rb.body(), nullptr);
    EXPECT_EQ(rb.velocity(), Vec3{});
}

TEST_F(Physics, YawMatchesBox2dAngleBothWays) {
    for (const float yaw : {0.0f, 30.0f, 90.0f, -135.0f, 180.0f}) {
        SCOPED_TRACE(yaw);
        GameObject& o = object("Turner", {yaw * 10.0f, 2.0f, 0});
        o.setRotation(Quat::euler(15.0f, yaw, 0));
        RigidBody& rb = body(o);
        rb.angularDamping = 0.0f;
        box(o, {1, 1, 2});
        const Vec3 f = o.forward();
        const float flat = std::hypot(f.x, f.z);
        b2Vec2 bodyForward = rb.body()->GetWorldVector(b2Vec2(0, 1));
        EXPECT_NEAR(bodyForward.x, f.x / flat, 1e-5f);
        EXPECT_NEAR(bodyForward.y, f.z / flat, 1e-5f);

        // Turning clockwise in the game is turning the other way in Box2D, and back.
        rb.setAngularVelocity(90.0f);
        EXPECT_NEAR(rb.angularVelocity(), 90.0f, 1e-3f);
        EXPECT_LT(rb.body()->GetAngularVelocity(), 0.0f);
        step(10);
        EXPECT_NEAR(std::remainder(o.rotation().yawDegrees() - yaw - 18.0f, 360.0f), 0.0f, 0.05f);
        bodyForward = rb.body()->GetWorldVector(b2Vec2(0, 1));
        const Vec3 g = o.forward();
        const float gFlat = std::hypot(g.x, g.z);
        EXPECT_NEAR(bodyForward.x, g.x / gFlat, 1e-4f);
        EXPECT_NEAR(bodyForward.y, g.z / gFlat, 1e-4f);
        // Height and tilt are the object's own.
        EXPECT_FLOAT_EQ(o.position().y, 2.0f);
        EXPECT_NEAR(o.eulerAngles().x, 15.0f, 1e-3f);

        rb.setAngularVelocity(0.0f);
        rb.addTorque(100.0f);
        step();
        EXPECT_GT(rb.angularVelocity(), 0.0f);
        // A push at the right of the centre, forwards, turns it anticlockwise (negative yaw).
        rb.setAngularVelocity(0.0f);
        rb.addForceAtPosition(o.forward() * 100.0f, o.position() + o.right());
        step();
        EXPECT_LT(rb.angularVelocity(), 0.0f);
        EXPECT_GT(rb.pointVelocity(o.position() + o.right()).length(),
                  rb.pointVelocity(o.position() - o.right()).length());
        o.setActive(false);
    }
}

TEST_F(Physics, VelocityMovesDynamicAndKinematicBodiesOnly) {
    struct Case {
        BodyType type;
        float expectedZ;
    };
    float x = 0.0f;
    for (const Case& c : {Case{BodyType::Dynamic, 1.0f}, Case{BodyType::Kinematic, 1.0f},
                          Case{BodyType::Static, 0.0f}}) {
        SCOPED_TRACE(static_cast<int>(c.type));
        x += 10.0f;
        GameObject& o = object("Mover", {x, 1.5f, 0});
        RigidBody& rb = body(o, 1.0f, c.type);
        box(o, {1, 1, 1});
        rb.setVelocity({0, 0, 5});
        step(10);
        EXPECT_NEAR(o.position().z, c.expectedZ, 1e-4f);
        EXPECT_FLOAT_EQ(o.position().y, 1.5f);
        EXPECT_FLOAT_EQ(o.position().x, x);
    }
}

TEST_F(Physics, InactiveObjectsColliderTakesNoPart) {
    gate({0, 0, 0});
    GameObject& player = car({0, 0, -6});
    GameObject& leftFront = *player.findChild("LFTyer");
    GameObject& rightFront = *player.findChild("RFTyer");
    leftFront.setActive(false);
    EXPECT_EQ(PhysicsWorld::fixtureOf(*leftFront.getComponent<Collider>()), nullptr);
    player.getComponent<RigidBody>()->setVelocity({0, 0, 2});

    while (stepsOf("Gate", "enter", "RFTyer").empty() && physics().stepCount() < 200) {
        step();
    }
    step(2);
    rightFront.setActive(false);  // while inside: it leaves without an exit
    const std::uint64_t gone = physics().stepCount();
    step(3);
    rightFront.setActive(true);  // still inside: it enters again
    step();

    EXPECT_TRUE(stepsOf("Gate", "enter", "LFTyer").empty());
    EXPECT_TRUE(stepsOf("Gate", "stay", "LFTyer").empty());
    EXPECT_TRUE(stepsOf("Gate", "exit", "RFTyer").empty());
    const auto stays = stepsOf("Gate", "stay", "RFTyer");
    EXPECT_EQ(std::count_if(stays.begin(), stays.end(),
                            [&](std::uint64_t s) { return s > gone && s <= gone + 3; }),
              0);
    EXPECT_EQ(stepsOf("Gate", "enter", "RFTyer").size(), 2u);
    EXPECT_FALSE(stepsOf("Gate", "stay", "Player").empty());
}

TEST_F(Physics, RigidBodyAdoptsCollidersEnabledBeforeIt) {
    GameObject& root = object("Car", {5, 0, 5});
    root.setRotation(Quat::euler(0, 90, 0));
    root.setLocalScale({2, 2, 2});
    GameObject& wheel = object("Wheel", {0.8f, 0, 1.4f}, &root);
    BoxCollider& wheelBox = box(wheel, {0.5f, 1, 1});
    ASSERT_EQ(wheelBox.attachedRigidBody(), nullptr);
    ASSERT_EQ(PhysicsWorld::bodyOf(wheelBox)->GetType(), b2_staticBody);
    EXPECT_EQ(worldBodies(), 1);

    RigidBody& rb = body(root, 3.0f);
    EXPECT_EQ(wheelBox.attachedRigidBody(), &rb);
    EXPECT_EQ(&wheelBox.bodyObject(), &root);
    EXPECT_EQ(PhysicsWorld::bodyOf(wheelBox), rb.body());
    EXPECT_EQ(worldBodies(), 1);
    EXPECT_FLOAT_EQ(rb.body()->GetMass(), 3.0f);
    // The fixture sits where the child is, in the body's frame, scaled with it.
    const auto& shape =
        *static_cast<const b2PolygonShape*>(PhysicsWorld::fixtureOf(wheelBox)->GetShape());
    EXPECT_NEAR(shape.m_centroid.x, 1.6f, 1e-4f);
    EXPECT_NEAR(shape.m_centroid.y, 2.8f, 1e-4f);
    b2AABB extent;
    shape.ComputeAABB(&extent, b2Transform(b2Vec2(0, 0), b2Rot(0)), 0);
    EXPECT_NEAR(extent.upperBound.x - extent.lowerBound.x, 1.0f, 1e-4f);
    EXPECT_NEAR(extent.upperBound.y - extent.lowerBound.y, 2.0f, 1e-4f);

    rb.setEnabled(false);  // back to a static body of its own, where the wheel is
    EXPECT_EQ(wheelBox.attachedRigidBody(), nullptr);
    b2Body* fallback = PhysicsWorld::bodyOf(wheelBox);
    ASSERT_NE(fallback, nullptr);
    EXPECT_EQ(fallback->GetType(), b2_staticBody);
    EXPECT_NEAR(fallback->GetPosition().x, wheel.position().x, 1e-4f);
    EXPECT_NEAR(fallback->GetPosition().y, wheel.position().z, 1e-4f);
    EXPECT_EQ(worldBodies(), 1);

    rb.setEnabled(true);
    EXPECT_EQ(PhysicsWorld::bodyOf(wheelBox), rb.body());
    root.setActive(false);  // everything leaves
    EXPECT_EQ(worldBodies(), 0);
    EXPECT_EQ(PhysicsWorld::fixtureOf(wheelBox), nullptr);
    root.setActive(true);
    EXPECT_EQ(PhysicsWorld::bodyOf(wheelBox), rb.body());
    EXPECT_EQ(worldBodies(), 1);
}

TEST_F(Physics, ReparentedColliderMovesToItsNewBodyAtTheNextStep) {
    GameObject& first = object("First", {0, 0, 0});
    RigidBody& firstBody = body(first);
    GameObject& second = object("Second", {20, 0, 0});
    RigidBody& secondBody = body(second);
    GameObject& bumper = object("Bumper", {0, 0, 2}, &first);
    BoxCollider& bumperBox = box(bumper, {1, 1, 0.5f});
    step();
    ASSERT_EQ(bumperBox.attachedRigidBody(), &firstBody);

    struct Move {
        GameObject* parent;
        const RigidBody* expected;  // null: a static body of its own
    };
    for (const Move& move :
         {Move{&second, &secondBody}, Move{nullptr, nullptr}, Move{&first, &firstBody}}) {
        bumper.setParent(move.parent, true);
        EXPECT_EQ(bumperBox.attachedRigidBody(), move.expected);
        step();
        b2Body* now = PhysicsWorld::bodyOf(bumperBox);
        ASSERT_NE(now, nullptr);
        if (move.expected != nullptr) {
            EXPECT_EQ(now, move.expected->body());
        } else {
            EXPECT_EQ(now->GetType(), b2_staticBody);
            EXPECT_NEAR(now->GetPosition().x, bumper.position().x, 1e-4f);
            EXPECT_NEAR(now->GetPosition().y, bumper.position().z, 1e-4f);
        }
    }
}

// The physics passes over colliders nobody touched; one whose setting is set, on a static
// object or on a car's body, after steps in which nothing changed, still reaches Box2D at
// the next step.
TEST_F(Physics, ASettingSetByCodeReachesTheWorldAtTheNextStep) {
    struct Case {
        const char* what;
        std::function<void(BoxCollider&)> set;
        std::function<bool(const b2Fixture&)> applied;
    };
    const auto upperX = [](const b2Fixture& f) {
        b2AABB box;
        f.GetShape()->ComputeAABB(&box, b2Transform(b2Vec2(0, 0), b2Rot(0)), 0);
        return box.upperBound.x;
    };
    const Case cases[] = {
        {"isTrigger", [](BoxCollider& c) { c.setIsTrigger(true); },
         [](const b2Fixture& f) { return f.IsSensor(); }},
        {"size",
         [](BoxCollider& c) {
             c.setSize({4, 1, 2});
         },
         [&](const b2Fixture& f) { return std::fabs(upperX(f) - 2.0f) < 1e-4f; }},
        {"center",
         [](BoxCollider& c) {
             c.setCenter({1, 0, 0});
         },
         [&](const b2Fixture& f) { return std::fabs(upperX(f) - 1.5f) < 1e-4f; }},
        {"friction", [](BoxCollider& c) { c.setFriction(0.9f); },
         [](const b2Fixture& f) { return f.GetFriction() == 0.9f; }},
        {"restitution", [](BoxCollider& c) { c.setRestitution(0.5f); },
         [](const b2Fixture& f) { return f.GetRestitution() == 0.5f; }},
        {"density", [](BoxCollider& c) { c.setDensity(3.0f); },
         [](const b2Fixture& f) { return f.GetDensity() == 3.0f; }},
    };
    float z = 0.0f;
    for (const Case& c : cases) {
        for (const bool onBody : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (onBody ? " on a body" : " on a static object"));
            GameObject& o = object(c.what, {0, 0, z += 10.0f});
            if (onBody) {
                body(o);
            }
            BoxCollider& collider = box(o, {1, 1, 1});
            step(3);
            ASSERT_FALSE(c.applied(*PhysicsWorld::fixtureOf(collider)));
            c.set(collider);
            step();
            EXPECT_TRUE(c.applied(*PhysicsWorld::fixtureOf(collider)));
        }
    }

    GameObject& disc = object("Disc", {0, 0, -10});
    platform::CircleCollider& circle = disc.addComponent<platform::CircleCollider>();
    step(3);
    circle.setRadius(2.0f);
    step();
    EXPECT_FLOAT_EQ(PhysicsWorld::fixtureOf(circle)->GetShape()->m_radius, 2.0f);
}

// Between the two steps of a frame only the physics' own write-back moves things, so the
// second step need not look at poses; a move made in between all the same, by a game
// reaction to a trigger (after the write-back) or a new parent, is seen at the next step.
TEST_F(Physics, AMoveBetweenTwoStepsIsSeenAtTheSecond) {
    GameObject& wall = object("Wall", {0, 0, 40});
    box(wall, {4, 1, 1});
    GameObject& holder = object("Holder", {30, 0, 0});
    GameObject& crate = object("Crate", {0, 0, 0});
    body(crate);
    box(crate, {1, 1, 1});
    gate({0, 0, 0}).getComponent<Recorder>()->onEnter = [&](Collider&) {
        wall.setPosition({0, 0, 20});
    };
    const auto wallAt = [&] {
        return PhysicsWorld::bodyOf(*wall.getComponent<Collider>())->GetPosition();
    };
    step();  // the crate enters the gate: the wall moves after the write-back
    ASSERT_EQ(stepsOf("Gate", "enter", "Crate").size(), 1u);
    step();
    EXPECT_FLOAT_EQ(wallAt().y, 20.0f);

    step(2);                         // nothing moves: the steps pass poses over
    wall.setParent(&holder, false);  // keeps its local place, so it moves in the world
    step();
    EXPECT_FLOAT_EQ(wallAt().x, 30.0f);
    EXPECT_FLOAT_EQ(wallAt().y, 20.0f);
}

// Colliders that code moves on their own body (a car's steered wheels) reach what they
// now touch at the next step, and the body, asleep at rest, is woken. Both colliders moved
// before one step do, whether a move leaves the box the broad phase keeps round a collider
// (the body's boxes are refitted) or stays inside it (the pair is known already).
TEST_F(Physics, CollidersMovedOnASleepingBodyTouchWhatTheyReachAtTheNextStep) {
    struct Case {
        const char* what;
        float from;  // the colliders' distance from the car's centre, each side
        float to;    // the posts' inner faces are at 5.5; the colliders are 0.5 wide
    };
    const Case cases[] = {{"out of its broad-phase box", 2.0f, 5.5f},
                          {"inside its broad-phase box", 5.2f, 5.28f}};
    float z = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case's objects are named apart: the first case's colliders stay in their
        // posts and go on hearing stays.
        const std::string n = std::to_string(static_cast<int>(z += 20.0f));
        GameObject& car = object("Car" + n, {0, 0, z});
        RigidBody& carBody = body(car);
        box(car, {1, 1, 1});
        GameObject& left = object("Left" + n, {-c.from, 0, 0}, &car);
        GameObject& right = object("Right" + n, {c.from, 0, 0}, &car);
        for (GameObject* wheel : {&left, &right}) {
            box(*wheel, {0.5f, 1, 0.5f}, true);
            recorder(*wheel);
        }
        box(object("WestPost" + n, {-6, 0, z}), {1, 1, 1});
        box(object("EastPost" + n, {6, 0, z}), {1, 1, 1});
        step(60);
        ASSERT_FALSE(carBody.body()->IsAwake());
        ASSERT_TRUE(heardBy("Left" + n).empty());

        left.setLocalPosition({-c.to, 0, 0});
        right.setLocalPosition({c.to, 0, 0});
        step();
        const std::vector<std::uint64_t> now{physics().stepCount()};
        EXPECT_EQ(stepsOf("Left" + n, "enter", "WestPost" + n), now);
        EXPECT_EQ(stepsOf("Right" + n, "enter", "EastPost" + n), now);
        EXPECT_TRUE(carBody.body()->IsAwake());
    }
}

// A body's mass is the sum of its colliders' shares, kept per collider: one that is moved on
// the body, reshaped or made denser moves the body's centre of mass at the next step, and
// the mass stays the body's own.
TEST_F(Physics, ABodysCentreOfMassFollowsItsCollidersAsTheyChange) {
    GameObject& cart = object("Cart", {0, 0, 0});
    RigidBody& cartBody = body(cart, 10.0f);
    box(cart, {1, 1, 1});
    GameObject& load = object("Load", {2, 0, 0}, &cart);
    BoxCollider& loadBox = box(load, {1, 1, 1});
    const auto centreX = [&] { return cartBody.body()->GetLocalCenter().x; };
    step();
    EXPECT_NEAR(centreX(), 1.0f, 1e-4f);

    struct Change {
        const char* what;
        std::function<void()> make;
        float centre;  // the shares' weighted centre along x
    };
    // Each share is its polygon's area inside the 0.01 skin, times its density.
    const float cube = 0.98f * 0.98f;
    const float slab = 1.98f * 0.98f * 3.0f;
    const Change changes[] = {
        {"moved on the body",
         [&] {
             load.setLocalPosition({4, 0, 0});
         },
         2.0f},
        {"made denser", [&] { loadBox.setDensity(3.0f); }, 3.0f},
        {"made larger",
         [&] {
             loadBox.setSize({2, 1, 1});
         },
         4.0f * slab / (cube + slab)},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        c.make();
        step();
        EXPECT_NEAR(centreX(), c.centre, 1e-4f);
        EXPECT_NEAR(cartBody.body()->GetMass(), 10.0f, 1e-4f);
    }
}

// A step looks only at colliders on or below objects that moved since the last one, as
// counted along each collider's line of ancestors. The count follows a collider's object
// to a new parent, and a moved object that is destroyed is let go of with it.
TEST_F(Physics, AStaticColliderFollowsTheObjectsAboveItAsTheyAreNow) {
    GameObject& oldRoot = object("OldRoot", {0, 0, 0});
    GameObject& newRoot = object("NewRoot", {50, 0, 0});
    GameObject& middle = object("Middle", {0, 0, 0}, &oldRoot);
    BoxCollider& post = box(object("Post", {0, 0, 0}, &middle), {1, 1, 1});
    const auto postX = [&] { return PhysicsWorld::bodyOf(post)->GetPosition().x; };
    step(2);

    oldRoot.setPosition({5, 0, 0});  // two levels above the collider
    step();
    EXPECT_FLOAT_EQ(postX(), 5.0f);

    middle.setParent(&newRoot, false);  // keeps its local place under the new root
    step(2);
    EXPECT_FLOAT_EQ(postX(), 50.0f);
    oldRoot.setPosition({-5, 0, 0});  // no longer above it
    step();
    EXPECT_FLOAT_EQ(postX(), 50.0f);
    newRoot.setPosition({60, 0, 0});
    step();
    EXPECT_FLOAT_EQ(postX(), 60.0f);

    // Moved and destroyed by a game reaction, after the step's sync: the frame's end frees
    // it while it waits for the next step, which must not look at it (the sanitizer build
    // would see the freed object read).
    GameObject& crate = object("Crate", {30, 0, 0});
    body(crate);
    box(crate, {1, 1, 1});
    gate({30, 0, 0}).getComponent<Recorder>()->onEnter = [&](Collider&) {
        newRoot.setPosition({70, 0, 0});
        engine().destroy(newRoot);
    };
    const int bodiesBefore = worldBodies();
    frames(3, kStep);
    EXPECT_EQ(stepsOf("Gate", "enter", "Crate").size(), 1u);
    EXPECT_EQ(worldBodies(), bodiesBefore - 1);  // the post's static body went with it
    oldRoot.setPosition({0, 0, 0});
    frames(2, kStep);
    EXPECT_EQ(worldBodies(), bodiesBefore - 1);
}

// A static collider moved by code wakes a sleeping body it may now reach, and keeps or
// changes its shape as its object's scale says. A disc turning about its own centre (a
// spinning pickup) covers the same ground, so what sleeps inside it sleeps on, and goes on
// hearing that it is there.
TEST_F(Physics, AStaticColliderMovedByCodeWakesWhatItMayNowReach) {
    struct Case {
        const char* name;
        bool disc;  // else a square box
        std::function<void(GameObject&)> move;
        bool wakes;
        float reach;  // the fixture's radius, or its box's half side, after the move
    };
    const std::vector<Case> cases{
        {"disc turned in place", true,
         [](GameObject& o) {
             o.rotate({0, 7, 0});
         },
         false, 2.0f},
        {"disc slid", true,
         [](GameObject& o) {
             o.setPosition(o.position() + Vec3{0.5f, 0, 0});
         },
         true, 2.0f},
        {"disc grown", true,
         [](GameObject& o) {
             o.setLocalScale({1.5f, 1, 1.5f});
         },
         true, 3.0f},
        {"box turned in place", false,
         [](GameObject& o) {
             o.rotate({0, 45, 0});
         },
         true, 2.0f},
        {"box grown", false,
         [](GameObject& o) {
             o.setLocalScale({2, 1, 2});
         },
         true, 4.0f},
    };
    float x = 0.0f;  // each case far from the others
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        x += 100.0f;
        const std::string gateName = std::string("Gate ") + c.name;
        GameObject& trigger = object(gateName, {x, 0, 0});
        if (c.disc) {
            trigger.addComponent<platform::CircleCollider>([](platform::CircleCollider& disc) {
                disc.setRadius(2.0f);
                disc.setIsTrigger(true);
            });
        } else {
            box(trigger, {4, 1, 4}, true);
        }
        recorder(trigger);
        GameObject& crate = object("Crate", {x, 0, 0});
        RigidBody& crateBody = body(crate);
        box(crate, {1, 1, 1});
        step(60);
        ASSERT_FALSE(crateBody.body()->IsAwake());
        const std::size_t staysBefore = stepsOf(gateName, "stay", "Crate").size();

        c.move(trigger);
        step();
        EXPECT_EQ(crateBody.body()->IsAwake(), c.wakes);
        EXPECT_EQ(stepsOf(gateName, "stay", "Crate").size(), staysBefore + 1);
        EXPECT_TRUE(stepsOf(gateName, "exit", "Crate").empty());
        const b2Shape& shape =
            *PhysicsWorld::fixtureOf(*trigger.getComponent<Collider>())->GetShape();
        if (c.disc) {
            EXPECT_FLOAT_EQ(shape.m_radius, c.reach);
        } else {
            const auto& square = static_cast<const b2PolygonShape&>(shape);
            EXPECT_NEAR(std::fabs(square.m_vertices[0].x) + square.m_radius, c.reach, 1e-4f);
        }
    }

    // Growth too slow for any one step to reshape it still reaches the fixture: the
    // fixture falls behind the object by a rounding tolerance at most.
    GameObject& growing = object("Growing", {x + 100.0f, 0, 0});
    BoxCollider& grown = box(growing, {4, 1, 4});
    const auto halfSide = [&] {
        const auto& square =
            static_cast<const b2PolygonShape&>(*PhysicsWorld::fixtureOf(grown)->GetShape());
        return std::fabs(square.m_vertices[0].x) + square.m_radius;
    };
    step();
    for (int i = 1; i <= 20; ++i) {
        growing.setLocalScale({1.0f + static_cast<float>(i) * 3e-6f, 1, 1});
        step();
    }
    EXPECT_GT(halfSide(), 2.00005f);
    EXPECT_NEAR(halfSide(), 2.00012f, 1.2e-5f);
}

TEST_F(Physics, ContactOffsetChangesTheSkinButNotTheOuterSize) {
    struct Case {
        float offset;
        float radius;
        float halfX;  // of the polygon inside the skin; the box is 2 x 4
    };
    GameObject& g = gate({0, 0, 0}, {2, 1, 4});
    BoxCollider& gateBox = *g.getComponent<BoxCollider>();
    GameObject& crate = object("Crate", {0, 0, 0});
    body(crate);
    box(crate, {1, 1, 1});
    step();
    ASSERT_EQ(stepsOf("Gate", "enter", "Crate").size(), 1u);
    b2Fixture* fixture = PhysicsWorld::fixtureOf(gateBox);
    EXPECT_FLOAT_EQ(fixture->GetShape()->m_radius, 0.01f);

    for (const Case& c : {Case{0.1f, 0.1f, 0.9f}, Case{0.0f, 0.0f, 1.0f}, Case{-1.0f, 0.0f, 1.0f},
                          Case{5.0f, 1.0f - b2_linearSlop, b2_linearSlop}}) {
        SCOPED_TRACE(c.offset);
        gateBox.setContactOffset(c.offset);
        fixture = PhysicsWorld::fixtureOf(gateBox);
        const auto& shape = *static_cast<const b2PolygonShape*>(fixture->GetShape());
        EXPECT_NEAR(shape.m_radius, c.radius, 1e-6f);
        float polygonHalfX = 0.0f;
        for (int i = 0; i < shape.m_count; ++i) {
            polygonHalfX = std::max(polygonHalfX, shape.m_vertices[i].x);
        }
        EXPECT_NEAR(polygonHalfX, c.halfX, 1e-5f);
        // With the skin the box keeps its size.
        b2AABB outer;
        shape.ComputeAABB(&outer, b2Transform(b2Vec2(0, 0), b2Rot(0)), 0);
        EXPECT_NEAR(outer.upperBound.x, 1.0f, 1e-5f);
        EXPECT_NEAR(outer.upperBound.y, 2.0f, 1e-5f);
        EXPECT_NEAR(fixture->GetAABB(0).upperBound.x, 1.0f, 1e-4f);
    }
    step();
    // The overlap carried on through the changes.
    EXPECT_EQ(stepsOf("Gate", "enter", "Crate").size(), 1u);
    EXPECT_TRUE(stepsOf("Gate", "exit", "Crate").empty());
    EXPECT_EQ(stepsOf("Gate", "stay", "Crate").size(), 2u);
}

TEST_F(Physics, ColliderLeavingDuringDeliveryGetsNoFurtherEvents) {
    struct Case {
        const char* name;
        std::function<void(Engine&, GameObject&)> remove;
    };
    const Case cases[] = {
        {"deactivated", [](Engine&, GameObject& o) { o.setActive(false); }},
        {"collider destroyed",
         [](Engine& e, GameObject& o) { e.destroy(*o.getComponent<Collider>()); }},
        {"destroyed now", [](Engine& e, GameObject& o) { e.destroyImmediate(o); }},
    };
    float x = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        heard.clear();
        x += 20.0f;
        GameObject& g = gate({x, 0, 0}, {4, 1, 4});
        GameObject& first = object("First", {x - 1, 0, 0});
        body(first);
        box(first, {1, 1, 1});
        GameObject& second = object("Second", {x + 1, 0, 0});
        body(second);
        box(second, {1, 1, 1});
        // Whichever enters first removes the other one before its events come.
        g.getComponent<Recorder>()->onEnter = [&](Collider& other) {
            GameObject& rest = &other.gameObject() == &first ? second : first;
            if (!rest.destroyRequested() && rest.activeInHierarchy()) {
                c.remove(engine(), rest);
            }
        };
        step(2);
        const auto enters = heardBy("Gate", "enter");
        ASSERT_EQ(enters.size(), 1u);
        const std::string survivor = enters[0].other;
        for (const Heard& h : heardBy("Gate")) {
            EXPECT_EQ(h.other, survivor) << h.what;
        }
        EXPECT_EQ(heardBy("Gate", "stay").size(), 2u);
        g.setActive(false);
        frames(1);  // let destroyed objects go
    }
}

// destroy() waits for the end of the frame, and so does the object's part in the step: a
// pickup that removes itself on the first entry still hears the second one of that step.
TEST_F(Physics, TriggerDestroyedDuringDeliveryHearsTheRestOfItsStep) {
    GameObject& g = gate({0, 0, 0}, {4, 1, 4});
    GameObject& first = object("First", {-1, 0, 0});
    body(first);
    box(first, {1, 1, 1});
    GameObject& second = object("Second", {1, 0, 0});
    body(second);
    box(second, {1, 1, 1});
    g.getComponent<Recorder>()->onEnter = [&](Collider&) { engine().destroy(g); };
    step(1);
    EXPECT_EQ(heardBy("Gate", "enter").size(), 2u);
    frames(1);
    EXPECT_EQ(engine().findByPath("/Gate"), nullptr) << "gone at the end of the frame";
}

TEST_F(Physics, InjectedTriggerEventsCarryIntoLaterSteps) {
    GameObject& g = gate({0, 0, 0});
    Collider& gateBox = *g.getComponent<Collider>();
    GameObject& player = car({20, 0, 0});
    recorder(player);
    Collider& wheel = *player.findChild("LFTyer")->getComponent<Collider>();

    physics().deliverTrigger(TriggerEvent::Enter, gateBox, wheel);
    EXPECT_EQ(stepsOf("Gate", "enter", "LFTyer"), std::vector<std::uint64_t>{0});
    EXPECT_EQ(stepsOf("Car", "enter", "Gate"), std::vector<std::uint64_t>{0});
    step(3);  // told it is inside: a stay each step
    EXPECT_EQ(stepsOf("Gate", "stay", "LFTyer").size(), 3u);

    player.setPosition({0.8f, 0, -1.4f});  // really inside now: no second enter
    step();
    EXPECT_EQ(stepsOf("Gate", "enter", "LFTyer").size(), 1u);
    EXPECT_EQ(stepsOf("Gate", "stay", "LFTyer").size(), 4u);

    physics().deliverTrigger(TriggerEvent::Exit, gateBox, wheel);
    EXPECT_EQ(stepsOf("Gate", "exit", "LFTyer").size(), 1u);
    step(2);  // told it left: no stays, though it touches
    EXPECT_EQ(stepsOf("Gate", "stay", "LFTyer").size(), 4u);

    player.setPosition({20, 0, 0});
    step();
    EXPECT_EQ(stepsOf("Gate", "exit", "LFTyer").size(), 1u);
    player.setPosition({0.8f, 0, -1.4f});
    step();
    EXPECT_EQ(stepsOf("Gate", "enter", "LFTyer").size(), 2u);

    physics().deliverTrigger(TriggerEvent::Stay, gateBox, wheel);
    EXPECT_EQ(heard.back().what, "stay");
    EXPECT_EQ(heard.back().who, "Car");
}

TEST_F(Physics, InjectedCollisionReachesBothSides) {
    GameObject& a = object("A", {0, 0, 0});
    RigidBody& aBody = body(a);
    box(a, {1, 1, 1});
    recorder(a);
    GameObject& wall = object("Wall", {10, 0, 0});
    BoxCollider& wallBox = box(wall, {1, 1, 1});
    recorder(wall);

    physics().deliverCollision(a, wall);
    const auto aHits = heardBy("A", "hit");
    ASSERT_EQ(aHits.size(), 1u);
    EXPECT_EQ(aHits[0].collision.gameObject, &wall);
    EXPECT_EQ(aHits[0].collision.collider, &wallBox);
    EXPECT_EQ(aHits[0].collision.rigidBody, nullptr);
    const auto wallHits = heardBy("Wall", "hit");
    ASSERT_EQ(wallHits.size(), 1u);
    EXPECT_EQ(wallHits[0].collision.gameObject, &a);
    EXPECT_EQ(wallHits[0].collision.rigidBody, &aBody);
}

// Box2D's profile timing reads the system clock dozens of times a frame; the engine puts a
// clock that reads nothing in its place. With the library's clock, a few thousand steps of
// a world with a moving body read a time above zero (gettimeofday's microsecond) on some
// step; with the engine's, never. The clock is linked in only through the physics world,
// which this suite's fixtures use, so the test also fails if that link is lost.
TEST(Box2dStepClock, TheLibrarysStepsAreNotTimed) {
    b2World world(b2Vec2(0.0f, 0.0f));
    b2BodyDef def;
    def.type = b2_dynamicBody;
    b2Body* body = world.CreateBody(&def);
    b2CircleShape circle;
    circle.m_radius = 0.5f;
    body->CreateFixture(&circle, 1.0f);
    float longest = 0.0f;
    for (int i = 0; i < 4000; ++i) {
        body->SetLinearVelocity(b2Vec2(1.0f, 0.0f));
        world.Step(1.0f / 60.0f, 8, 3);
        longest = std::max({longest, world.GetProfile().step, world.GetProfile().solve});
    }
    EXPECT_EQ(longest, 0.0f);
}

}  // namespace
