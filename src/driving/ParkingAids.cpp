/*
 * Gives the parking guides and the proximity beep one shared on/off switch. The choice is read
 * from the saved settings on awake, flipped and saved by the toggle, and handed out by update,
 * which also redraws the button and its label.
 */
#include "driving/ParkingAids.h"

#include "data/GameKeys.h"
#include "driving/ProximityBeep.h"
#include "platform/core/Engine.h"
#include "platform/core/Prefs.h"
#include "platform/core/Tr.h"
#include "platform/core/Ui.h"
#include "services/AudioController.h"
#include "vehicle/ParkingGuides.h"

namespace {
constexpr platform::Color kOnColour{0.18f, 0.55f, 0.95f, 1};
constexpr platform::Color kOffColour{0.33f, 0.37f, 0.45f, 1};
}  // namespace

void ParkingAids::awake() {
    aidsOn = engine().prefs().getInt(GameKeys::ParkingAids, 1) != 0;
}

void ParkingAids::ToggleParkingAids() {
    playButtonClick();
    aidsOn = !aidsOn;
    engine().prefs().setInt(GameKeys::ParkingAids, aidsOn ? 1 : 0);
}

void ParkingAids::update() {
    // The setting is handed out on every update, so guides or sensors that appear later get it
    // too, and the toggle need not reach them itself.
    for (platform::ParkingGuides* guides : engine().findObjectsOfType<platform::ParkingGuides>()) {
        guides->aidsOn = aidsOn;
    }
    for (ProximityBeep* beep : engine().findObjectsOfType<ProximityBeep>()) {
        beep->aidsOn = aidsOn;
    }
    if (button != nullptr) {
        button->color = aidsOn ? kOnColour : kOffColour;
    }
    if (label != nullptr) {
        label->text = aidsOn ? platform::tr("Aids on") : platform::tr("Aids off");
    }
}
