// Box2D 2.4 times every world step and every island it solves for its b2Profile, and on
// Linux each reading is a gettimeofday(): about 35 a frame, a tenth of a headless frame's
// time on a virtual machine's clock. Nothing in the game reads the profile, and Box2D has
// no switch to turn the timing off, so this file defines b2Timer in its place: a clock that
// always reads zero.
//
// The library calls b2Timer through its procedure linkage table, so the definitions of the
// program (which the linker exports because the library defines the same symbols) come
// before the library's at run time, the usual interposition of ELF symbols, as a program's
// own malloc takes the place of the C library's. Where that cannot happen (a Box2D linked
// statically, or built with its own calls bound inside it), the program either fails to link
// with a duplicate b2Timer, or keeps the library's clock and is only slower: the profile
// then reads times again, which box2dStepsUntimed() reports.
#include "Box2dStepClock.h"

#include <box2d/b2_timer.h>
#include <box2d/b2_body.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_world.h>

b2Timer::b2Timer() : m_start_sec(0), m_start_usec(0) {}

void b2Timer::Reset() {}

float b2Timer::GetMilliseconds() const { return 0.0f; }

namespace platform {

void linkUntimedBox2dClock() {}

bool box2dStepsUntimed() {
    // A step of a world with one awake body solves one island: with the library's clock,
    // its profile reads a time above zero (a microsecond at the least, gettimeofday's step)
    // on some of a few thousand steps; with this one, never.
    b2World world(b2Vec2(0.0f, 0.0f));
    b2BodyDef def;
    def.type = b2_dynamicBody;
    b2Body* body = world.CreateBody(&def);
    b2CircleShape circle;
    circle.m_radius = 0.5f;
    body->CreateFixture(&circle, 1.0f);
    for (int i = 0; i < 4000; ++i) {
        body->SetLinearVelocity(b2Vec2(1.0f, 0.0f));
        world.Step(1.0f / 60.0f, 8, 3);
        if (world.GetProfile().step > 0.0f) {
            return false;
        }
    }
    return true;
}

}  // namespace platform
