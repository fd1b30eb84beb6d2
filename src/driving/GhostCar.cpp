/*
 * Replays the best recorded run as a ghost car during the current attempt. The start time is noted
 * once, and each update asks the best run for its pose at the time passed since then and moves the
 * look there. The saved on/off choice is shared by the update, the label and the toggle.
 */
#include "driving/GhostCar.h"

#include "data/GameKeys.h"
#include "driving/AttemptRecorder.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefs.h"
#include "platform/core/Tr.h"
#include "platform/core/Ui.h"

void GhostCar::start() {
    startedAt_ = engine().time();
    ghostsOn = engine().prefs().getInt(GameKeys::ShowGhosts, 1) != 0;
    const auto& best = recorder != nullptr ? recorder->bestRun() : std::nullopt;
    ghostSeconds = best ? static_cast<float>(best->duration()) : 0.0f;
    showLabel();
    update();
}

void GhostCar::update() {
    // Fetched afresh on each update, so a best run that changes is picked up and no pointer to it
    // outlives the call.
    const auto* best = recorder != nullptr && recorder->bestRun() ? &*recorder->bestRun() : nullptr;
    ghostShown = ghostsOn && best != nullptr && !best->empty();
    if (look != nullptr && look->activeSelf() != ghostShown) {
        look->setActive(ghostShown);
    }
    if (!ghostShown) {
        return;
    }
    ghostTime = static_cast<float>(engine().time() - startedAt_);
    // If the run has no pose for this moment, the look keeps its last position and rotation.
    if (const auto pose = best->poseAt(engine().time() - startedAt_); pose && look != nullptr) {
        look->setPosition({pose->x, 0.0f, pose->z});
        look->setRotation(platform::Quat::euler(0.0f, pose->yaw, 0.0f));
    }
}

void GhostCar::ToggleGhosts() {
    ghostsOn = !ghostsOn;
    engine().prefs().setInt(GameKeys::ShowGhosts, ghostsOn ? 1 : 0);
    showLabel();
    update();
}

void GhostCar::showLabel() {
    if (label != nullptr) {
        label->text = ghostsOn ? platform::tr("Ghost: on") : platform::tr("Ghost: off");
    }
}
