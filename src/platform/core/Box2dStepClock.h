#pragma once

namespace platform {

/// Links the untimed clock of Box2dStepClock.cpp into the program: the physics world calls
/// it as it is made (it does nothing; the reference is what keeps the clock's file in, as
/// nothing else names it).
void linkUntimedBox2dClock();

}  // namespace platform
