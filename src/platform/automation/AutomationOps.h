#pragma once
// The groups of operations the session registers at construction.

#include <string>

#include "platform/core/TypeRegistry.h"

namespace platform {
class AutomationSession;
class Engine;

namespace automation {

void registerFrameOperations(AutomationSession& session);    // start, frames, run, until, state
void registerInspectOperations(AutomationSession& session);  // tree, get, field, setfield, call
void registerControlOperations(AutomationSession& session);  // press, controls
void registerServiceOperations(AutomationSession& session);  // prefs.*, ads, ads.notice, calls
void registerPhysicsOperations(AutomationSession& session);  // trigger, collide, teleport
void registerTypeOperations(AutomationSession& session);     // types, describe
void registerKeyOperations(AutomationSession& session);      // key, pad, focus, type

/// Field values of a live engine: references by path, assets by name.
class LiveFieldContext : public FieldContext {
  public:
    explicit LiveFieldContext(AutomationSession& session);
    GameObject* resolveObject(std::string_view path) override;
    std::string pathOf(const GameObject* object) const override;
    AssetLibrary& assets() override;
    const TypeRegistry& types() const override;

  private:
    AutomationSession& session_;
};

}  // namespace automation
}  // namespace platform
