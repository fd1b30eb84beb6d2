// Box2D 2.4 times every world step and every island it solves for its b2Profile, and on
// Linux each reading is a gettimeofday(), several every step, which a virtual machine's
// clock makes costly. Nothing in the game reads the profile, and Box2D has
// no switch to turn the timing off, so this file defines b2Timer in its place: a clock that
// always reads zero.
//
// The shared library calls b2Timer through its procedure linkage table, so the program's
// definitions (which the linker exports because the library defines the same symbols) come
// before the library's at run time: the usual interposition of ELF symbols, as a program's
// own malloc takes the place of the C library's. A Box2D linked statically takes these
// definitions too (its own timer's object file is then never pulled from its archive). Only
// a Box2D built with its calls bound inside it (-Bsymbolic-functions) keeps its own clock,
// and is only slower; the physics tests check that a stepped world's profile reads zero.
#include "Box2dStepClock.h"

#include <box2d/b2_timer.h>

b2Timer::b2Timer() : m_start_sec(0), m_start_usec(0) {}

void b2Timer::Reset() {}

float b2Timer::GetMilliseconds() const {
    return 0.0f;
}

namespace platform {

void linkUntimedBox2dClock() {}

}  // namespace platform
