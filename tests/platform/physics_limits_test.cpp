// What the physics does with values Box2D would assert on: a setter refuses them with a
// log line and keeps its value, a rigid body's mass falls back to 1 kg, and shapes that
// would leave a body no usable inertia still give it a mass. In each case the world goes
// on stepping, which before these guards ended the process in one of Box2D's asserts.
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "EngineFixture.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Physics.h"
#include "platform/core/PhysicsWorld.h"

namespace {

using platform::BoxCollider;
using platform::CircleCollider;
using platform::Collider;
using platform::GameObject;
using platform::PhysicsWorld;
using platform::RigidBody;
using platform::Vec3;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

class PhysicsLimits : public testing_support::EngineFixture {
  protected:
    void step(int n = 1) {
        for (int i = 0; i < n; ++i) {
            engine().physics().step(platform::Engine::kFixedStep);
        }
    }
    GameObject& object(const std::string& name, Vec3 position, GameObject* parent = nullptr) {
        GameObject& o = engine().createObject(name, parent);
        o.setLocalPosition(position);
        return o;
    }
    RigidBody& body(GameObject& o, float mass) {
        return o.addComponent<RigidBody>([&](RigidBody& rb) { rb.mass = mass; });
    }
    bool logged(const std::string& a, const std::string& b) const {
        for (const std::string& m : messages()) {
            if (m.find(a) != std::string::npos && m.find(b) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
    // The body moves under a push as a finite mass would.
    static void expectUsable(const RigidBody& rb) {
        const b2Body& b = *rb.body();
        EXPECT_TRUE(std::isfinite(b.GetMass()) && b.GetMass() > 0.0f);
        EXPECT_TRUE(std::isfinite(b.GetInertia()) && b.GetInertia() > 0.0f);
        EXPECT_TRUE(std::isfinite(b.GetPosition().x) && std::isfinite(b.GetPosition().y));
    }
};

TEST_F(PhysicsLimits, ASetterRefusesWhatBox2dCannotTakeAndKeepsItsValue) {
    struct Case {
        const char* setting;
        std::function<void(BoxCollider&, CircleCollider&)> set;
        std::function<bool(const BoxCollider&, const CircleCollider&)> kept;
    };
    const Case cases[] = {
        {"radius", [](BoxCollider&, CircleCollider& c) { c.setRadius(1e30f); },
         [](const BoxCollider&, const CircleCollider& c) { return c.radius() == 0.5f; }},
        {"radius", [](BoxCollider&, CircleCollider& c) { c.setRadius(kNaN); },
         [](const BoxCollider&, const CircleCollider& c) { return c.radius() == 0.5f; }},
        {"size.z",
         [](BoxCollider& b, CircleCollider&) {
             b.setSize({1, 1, kInf});
         },
         [](const BoxCollider& b, const CircleCollider&) {
             return b.size() == Vec3{1, 1, 1};
         }},
        {"size.x",
         [](BoxCollider& b, CircleCollider&) {
             b.setSize({3.4e38f, 1, 1});
         },
         [](const BoxCollider& b, const CircleCollider&) {
             return b.size() == Vec3{1, 1, 1};
         }},
        {"density", [](BoxCollider& b, CircleCollider&) { b.setDensity(3.4e38f); },
         [](const BoxCollider& b, const CircleCollider&) { return b.density() == 1.0f; }},
        {"density", [](BoxCollider&, CircleCollider& c) { c.setDensity(kNaN); },
         [](const BoxCollider&, const CircleCollider& c) { return c.density() == 1.0f; }},
        {"density", [](BoxCollider& b, CircleCollider&) { b.setDensity(-2.0f); },
         [](const BoxCollider& b, const CircleCollider&) { return b.density() == 1.0f; }},
        {"friction", [](BoxCollider& b, CircleCollider&) { b.setFriction(-1.0f); },
         [](const BoxCollider& b, const CircleCollider&) { return b.friction() == 0.4f; }},
        {"restitution", [](BoxCollider&, CircleCollider& c) { c.setRestitution(kNaN); },
         [](const BoxCollider&, const CircleCollider& c) { return c.restitution() == 0.1f; }},
        {"center.x",
         [](BoxCollider& b, CircleCollider&) {
             b.setCenter({1e30f, 0, 0});
         },
         [](const BoxCollider& b, const CircleCollider&) { return b.center() == Vec3{}; }},
    };
    float x = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        GameObject& car = object("Car", {x += 50.0f, 0, 0});
        RigidBody& rb = body(car, 1200.0f);
        BoxCollider& chassis = car.addComponent<BoxCollider>();
        CircleCollider& bumper = object("Bumper", {0, 0, 2}, &car).addComponent<CircleCollider>();
        step();
        c.set(chassis, bumper);
        EXPECT_TRUE(c.kept(chassis, bumper));
        EXPECT_TRUE(logged(c.setting, "refused"));
        rb.addForce({0, 0, 1000});
        step(5);
        expectUsable(rb);
    }
}

TEST_F(PhysicsLimits, ABodyMassOrDampingOutOfRangeIsReplacedAndLoggedOnce) {
    struct Case {
        const char* field;
        std::function<void(RigidBody&)> set;
        float mass;  // what Box2D is given
    };
    const Case cases[] = {
        {"mass", [](RigidBody& rb) { rb.mass = 3.4e38f; }, 1.0f},
        {"mass", [](RigidBody& rb) { rb.mass = 1e-38f; }, 1.0f},
        {"mass", [](RigidBody& rb) { rb.mass = kNaN; }, 1.0f},
        {"linearDamping", [](RigidBody& rb) { rb.linearDamping = kNaN; }, 5.0f},
        {"angularDamping", [](RigidBody& rb) { rb.angularDamping = -3.0f; }, 5.0f},
    };
    float x = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        GameObject& crate = object("Crate", {x += 50.0f, 0, 0});
        RigidBody& rb = body(crate, 5.0f);
        crate.addComponent<BoxCollider>();
        step();
        const std::size_t before = messages().size();
        c.set(rb);
        rb.addForce({0, 0, 100});
        step(10);
        EXPECT_FLOAT_EQ(rb.body()->GetMass(), c.mass);
        EXPECT_EQ(messages().size(), before + 1) << "one line, not one a step";
        EXPECT_TRUE(logged(std::string("RigidBody on /Crate: ") + c.field, "refused"));
        expectUsable(rb);
        EXPECT_TRUE(std::isfinite(rb.body()->GetLinearDamping()));
        EXPECT_GE(rb.body()->GetAngularDamping(), 0.0f);
    }
}

// Box2D subtracts a body's centre from the inertia it is given and asserts that some is
// left. A small shape far from its body's origin, or one made huge by scales multiplying
// down a hierarchy, leaves none in floats; the body still gets its mass and turns.
TEST_F(PhysicsLimits, ShapesThatCancelTheInertiaStillGiveTheBodyAMass) {
    struct Case {
        const char* what;
        std::function<void(GameObject& body)> build;
    };
    const Case cases[] = {
        {"a small box far out",
         [&](GameObject& b) {
             object("Tiny", {1000, 0, 0}, &b).addComponent<BoxCollider>([](BoxCollider& c) {
                 c.setSize({0.01f, 1, 0.01f});
             });
         }},
        {"a small box and a disc far out",
         [&](GameObject& b) {
             object("Tiny", {3000, 0, 77}, &b).addComponent<BoxCollider>([](BoxCollider& c) {
                 c.setSize({0.01f, 1, 0.01f});
             });
             object("Dot", {-2500, 0, 0}, &b).addComponent<CircleCollider>([](CircleCollider& c) {
                 c.setRadius(0.001f);
             });
         }},
        {"a box scaled up through three objects",
         [&](GameObject& b) {
             GameObject& outer = object("Outer", {0, 0, 0}, &b);
             outer.setLocalScale({1e4f, 1, 1e4f});
             GameObject& inner = object("Inner", {0, 0, 0}, &outer);
             inner.setLocalScale({1e4f, 1, 1e4f});
             inner.addComponent<BoxCollider>([](BoxCollider& c) {
                 c.setSize({1e4f, 1, 1e4f});
                 c.setDensity(1e6f);
             });
         }},
    };
    float x = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject& b = object("Body", {x += 100.0f, 0, 0});
        c.build(b);
        RigidBody& rb = body(b, 10.0f);
        step();
        EXPECT_FLOAT_EQ(rb.body()->GetMass(), 10.0f);
        rb.addForce({0, 0, 10});
        rb.addTorque(10.0f);
        step(10);
        expectUsable(rb);
        // Taking a collider off makes Box2D work the mass out again.
        b.children().back()->setActive(false);
        step();
        EXPECT_FLOAT_EQ(rb.body()->GetMass(), 10.0f);
    }
    EXPECT_TRUE(logged("RigidBody on /Body", "no usable inertia"));
}

// A driving model gone wrong hands its body NaN or a force past any use; code can put an
// object at NaN. The body keeps what it had (one log line says so) and Box2D, which asserts
// on such a pose or shape, never sees them.
TEST_F(PhysicsLimits, MotionAndPosesThatAreNotFiniteNeverReachBox2d) {
    GameObject& car = object("Car", {0, 0, 0});
    RigidBody& rb = body(car, 1200.0f);
    car.addComponent<BoxCollider>();
    GameObject& wheel = object("Wheel", {1, 0, 1}, &car);
    wheel.addComponent<BoxCollider>([](BoxCollider& b) { b.setSize({0.3f, 1, 0.6f}); });
    rb.setVelocity({0, 0, 2});
    step();
    const std::size_t before = messages().size();
    rb.setVelocity({kNaN, 0, 1});
    rb.setAngularVelocity(kInf);
    rb.addForce({1e30f, 0, 0});
    rb.addTorque(-kInf);
    rb.addForceAtPosition({1, 0, 1}, {kNaN, 0, 0});
    EXPECT_NEAR(rb.velocity().z, 2.0f, 1e-4f);
    EXPECT_EQ(rb.angularVelocity(), 0.0f);
    EXPECT_EQ(messages().size(), before + 1);
    EXPECT_TRUE(logged("RigidBody on /Car: setVelocity", "refused"));
    step(5);
    expectUsable(rb);

    wheel.setLocalPosition({kNaN, 0, 1});
    step(5);
    expectUsable(rb);
    car.setPosition({kInf, 0, 0});
    step(5);
    expectUsable(rb);
    object("Lost", {kNaN, 0, kNaN}).addComponent<CircleCollider>();
    step(5);
}

}  // namespace
