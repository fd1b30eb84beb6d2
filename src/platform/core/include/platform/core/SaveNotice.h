#pragma once
// The banner that tells the player their progress is not being saved.
//
// While the preferences store reports a problem (Prefs::saveProblem(): a read-only or full
// data folder, a save file of another user's, a save that failed), the engine keeps a
// persistent root object `SaveNotice` on every screen: a red strip across the top reading
// "Progress will not be saved: <the store's reason>". It is made by the first scene load
// or frame that sees the problem, its text follows the problem, and it goes when the store
// reports none. It takes no presses. It is an ordinary UI object (a UiRect and a Text), so
// the automation driver reads it like any other, as `/SaveNotice`.

#include <string>
#include <string_view>

namespace platform {

class Engine;
class Prefs;

class SaveNotice {
  public:
    static constexpr std::string_view kObjectName = "SaveNotice";

    /// Brings the banner in line with `prefs` (which may be null: no store, no banner).
    /// Costs one comparison while nothing changes.
    void refresh(Engine& engine, const Prefs* prefs);

  private:
    std::string shown_;  // the problem on screen; empty while there is no banner
};

}  // namespace platform
