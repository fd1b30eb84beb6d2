#pragma once
// The game's sound clips, each built from scratch by one function. Loops (music, engine) are
// built as steady states of a circular buffer so the last sample runs straight into the first.

#include "Clip.h"

namespace synth {

/// A soft UI click, ~60 ms at 44.1 kHz: a short filtered pluck with a fast decay.
Clip makeClick();

/// The background music, two tracks of 80 s at 22.05 kHz (pad, bass and a light melody
/// at 96 beats per minute): the first over C - Am - F - G - C - Em - F - G, the second
/// over Am - F - C - G - Dm - Am - F - G. Each loops on its own and runs seamlessly into
/// the other: both end on the same two bars.
Clip makeMusic();
Clip makeMusicTwo();

/// The looping engine, exactly 1 s at 44.1 kHz: harmonics of a 50 Hz firing shaped by
/// exhaust resonances up to ~3 kHz, with a band of rasp pulsing with each firing. The game
/// plays it at 0.8x (idle) to 2x (the limiter).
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
/// Tyres sliding, a 1 s loop at 44.1 kHz: a wavering whistle near 1.25 kHz over scrub.
Clip makeSqueal();
/// The level won, ~1.6 s: a brass fanfare rising to a C major chord.
Clip makeWin();
/// The level lost, ~1.9 s: a sad trombone falling from G to a sagging E.
Clip makeLose();
/// Fuel picked up, ~0.55 s: three rising glugs and a two-note chime.
Clip makeFuel();

}  // namespace synth
