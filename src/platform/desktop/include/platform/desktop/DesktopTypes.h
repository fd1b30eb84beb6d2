#pragma once
// The scene types of the desktop library: AdTester (platform/AdTester.h) and
// AnimatorControl (platform/AnimatorControl.h). Call it next to
// the game's own registrations wherever a scene that uses them is loaded (the desktop
// runtime does it for its engine; a headless process that loads the showcase must too).

namespace platform {

class TypeRegistry;

void registerDesktopTypes(TypeRegistry& types);

}  // namespace platform
