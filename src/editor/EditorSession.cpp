/*
 * Hands out the engine's EditorSession, creating it on an object marked persistent when none is
 * found, so callers need no null check.
 */
#include "editor/EditorSession.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

EditorSession& EditorSession::of(platform::Engine& engine) {
    if (auto* session = engine.findObjectOfType<EditorSession>()) {
        return *session;
    }
    platform::GameObject& holder = engine.createObject("EditorSession");
    holder.markPersistent();
    return holder.addComponent<EditorSession>();
}
