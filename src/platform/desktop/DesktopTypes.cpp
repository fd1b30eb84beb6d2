/*
 * Enters two component types in the registry, tying quoted names to their C++ fields and methods.
 */
#include "platform/desktop/DesktopTypes.h"

#include "platform/core/EngineCodecs.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/Ui.h"
#include "platform/desktop/AdTester.h"
#include "platform/desktop/AnimatorControl.h"

namespace platform {

void registerDesktopTypes(TypeRegistry& types) {
    // The registry gets the quoted name and the member separately: renaming the member does not
    // rename the entry, and changing the string changes the name it is registered under.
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

    // Play is registered as an operation and initialState as a field.
    types.add<AnimatorControl>("AnimatorControl")
        .field("initialState", &AnimatorControl::initialState)
        .op("Play", &AnimatorControl::Play);
}

}  // namespace platform
