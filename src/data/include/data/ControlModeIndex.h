#pragma once
// The saved control index and the vehicle's mobile control modes, one mapping for the menu
// and the driving scene.

/// The mobile control mode for a saved control index: 1 tilt, 2 steering wheel, anything
/// else touch-screen buttons (0).
int mobileControlModeFor(int controlIndex);
