/*
 * Registers the desktop component types under text names, tying each name to a member field or
 * method.
 */
#include "platform/DesktopTypes.h"

#include "platform/AdTester.h"
#include "platform/AnimatorControl.h"
#include "platform/EngineCodecs.h"
#include "platform/TypeRegistry.h"
#include "platform/Ui.h"

namespace platform {

// DesktopRuntime calls this in its constructor, before run() loads the first scene. The strings
// are independent of the C++ names: renaming a member leaves its registered name alone, and a new
// one stays unregistered until it is listed here.
void registerDesktopTypes(TypeRegistry& types) {
    types.add<AdTester>("AdTester")
        .field("network", &AdTester::network)
        .field("initializeOnStart", &AdTester::initializeOnStart)
        .field("bannerOnStart", &AdTester::bannerOnStart)
        .field("bannerTop", &AdTester::bannerTop)
        .field("status", &AdTester::status)
        .op("Initialize", &AdTester::Initialize)
        .op("GrantConsent", &AdTester::GrantConsent)
        .op("ShowBanner", &AdTester::ShowBanner)
        .op("HideBanner", &AdTester::HideBanner)
        .op("ShowInterstitial", &AdTester::ShowInterstitial)
        .op("ShowRewarded", &AdTester::ShowRewarded);

    types.add<AnimatorControl>("AnimatorControl")
        .field("initialState", &AnimatorControl::initialState)
        .op("Play", &AnimatorControl::Play);
}

}  // namespace platform
