/*
 * Marks the game manager's run as a replay when a test drive starts, and on request shows the
 * loading screen and loads the editor scene.
 */
#include "editor/EditorTestDrive.h"

#include "data/SceneLoading.h"
#include "driving/GameManager.h"
#include "editor/TestDriveScene.h"
#include "platform/core/Engine.h"

void EditorTestDrive::start() {
    if (auto* manager = engine().findObjectOfType<GameManager>()) {
        manager->MarkAsReplay();
        marked_ = true;
    }
}

void EditorTestDrive::BackToEditor() {
    // Later calls are ignored, so only one scene load is started.
    if (leaving_) {
        return;
    }
    leaving_ = true;
    if (auto* manager = engine().findObjectOfType<GameManager>()) {
        manager->ChangeScreen("LoadingScreen");
    }
    startTask(loadSceneInBackground(engine(), editor::kEditorScene));
}
