#pragma once
// The test-drive scene's link back to the editor: on its first frame it tells the
// driving scene's GameManager that this drive saves nothing, and its BackToEditor (bound
// to every button that would go home) loads the editor again, where the level waits as
// it was left.

#include "platform/core/Component.h"
#include "platform/core/Task.h"

namespace platform {
class TypeRegistry;
}

class EditorTestDrive : public platform::Behaviour {
  public:
    void start() override;
    void BackToEditor();
    /// Whether the driving scene's GameManager has been told the drive saves nothing.
    bool marked() const { return marked_; }

  private:
    friend void registerEditorTypes(platform::TypeRegistry& registry);
    bool marked_ = false;
    bool leaving_ = false;
};
