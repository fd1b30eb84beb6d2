#pragma once
// The settings screen's privacy choices: reopens the consent question so the player can
// change the answer given at the first start. Both answers are offered alike; the one in
// force is marked as selected.

#include "platform/core/Component.h"

namespace platform {
class GameObject;
class Text;
}  // namespace platform

class PrivacyChoices : public platform::Behaviour {
  public:
    platform::GameObject* Choices_Screen = nullptr;
    platform::GameObject* AcceptButton = nullptr;
    platform::GameObject* DeclineButton = nullptr;
    /// Names the answer in force.
    platform::Text* Current_Choice = nullptr;

    /// Shows the question with the answer in force.
    void Open();
    /// Grants consent and asks for personalised ads from now on.
    void Accept();
    /// Asks for non-personalised ads from now on.
    void Decline();
    /// Leaves the answer as it is.
    void Close();

  private:
    void answer(bool accepted);
    void showAnswer();
};
