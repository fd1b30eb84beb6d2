#pragma once
// The game's sound clips, each built from scratch by one function. Loops (music, engine) are
// built as steady states of a circular buffer so the last sample runs straight into the first.

#include "Clip.h"

namespace synth {

/// A soft UI click, ~60 ms at 44.1 kHz: a short filtered pluck with a fast decay.
Clip makeClick();

/// The looping background tune, 20 s at 22.05 kHz: pad, bass and a light melody over
/// C - Am - F - G - C - Em - F - G at 96 beats per minute.
Clip makeMusic();

/// The looping engine hum at idle, exactly 1 s at 44.1 kHz: harmonics of 25 Hz (a
/// four-cylinder engine firing at 750 rpm) with a little filtered noise.
Clip makeEngine();

/// The engine start, ~0.8 s at 44.1 kHz: the starter motor cranking, then the engine catching
/// and settling towards idle.
Clip makeStart();

/// A short low thud for a solid hit, ~0.3 s at 44.1 kHz.
Clip makeThud();

/// The hits the player is charged for, each ~0.3-0.6 s at 44.1 kHz with its energy between
/// 200 Hz and 4 kHz, where laptop speakers play: a plastic cone knocked over, a barrier or
/// wall struck, a parked car's sheet metal crunched.
Clip makeConeHit();
Clip makeBarrierHit();
Clip makeCarHit();
/// The parking sensor's beep, ~90 ms at 44.1 kHz: a short tone near 2 kHz.
Clip makeBeep();

}  // namespace synth
