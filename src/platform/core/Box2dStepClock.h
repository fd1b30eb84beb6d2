#pragma once

namespace platform {

/// Links the untimed clock of Box2dStepClock.cpp into the program: the physics world calls
/// it as it is made (it does nothing; the reference is what keeps the clock's file in).
void linkUntimedBox2dClock();

/// Whether Box2D's own step timing is off in this program: true when the untimed clock took
/// the place of the library's, false when the library still reads the system clock (a
/// Box2D built so that its calls cannot be interposed). Steps a small world a few thousand
/// times to find out, so it is for tests, not for the game.
bool box2dStepsUntimed();

}  // namespace platform
