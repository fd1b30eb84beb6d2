#pragma once
// The replay viewer: "Watch replay" on the complete and fail screens plays the attempt
// just made (driving/ReplaySession.h) with a bar of controls at the bottom: play/pause,
// 0.25x / 1x / 4x, a scrub bar to any moment and Back to the screen it came from. While
// the replay plays, the game's screens stay hidden, since the game shows the complete or
// fail screen every frame its outcome holds.

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace platform {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace platform

class AttemptRecorder;
class GameManager;
class ReplaySession;
struct ReplayStart;

class ReplayViewer : public platform::Behaviour {
  public:
    GameManager* _GameManager = nullptr;
    AttemptRecorder* recorder = nullptr;
    /// The viewer's bar, shown only while a replay is watched.
    platform::GameObject* bar = nullptr;
    platform::Text* timeText = nullptr;           ///< "12.3 / 41.0 s"
    platform::Image* scrubFill = nullptr;         ///< filled to the position
    platform::Button* playPauseButton = nullptr;  ///< "Pause" while playing, "Play" otherwise
    /// The speed buttons, in the order of `speeds`; the one in force is selected.
    std::vector<platform::Button*> speedButtons;
    std::vector<float> speeds{0.25f, 1.0f, 4.0f};
    /// The complete screen's collect button, hidden again on the way back once collected.
    platform::GameObject* collectButton = nullptr;

    // --- Read by scripts ----------------------------------------------------------------------
    bool watching = false;
    bool playing = false;
    float speed = 1.0f;
    /// Game seconds into the attempt, and the attempt's length.
    float position = 0.0f;
    float duration = 0.0f;

    // --- Operations ---------------------------------------------------------------------------
    /// Plays the attempt just made; only once it is won or lost.
    void WatchReplay();
    void PlayPause();
    void Speed(float factor);
    /// To `seconds` of the attempt (kept within it).
    void Seek(float seconds);
    /// To a share of the attempt, 0 to 1 (the scrub bar's segments).
    void SeekFraction(float fraction);
    void Back();

    /// The session calls these on the level it has loaded for the replay.
    void attach(std::shared_ptr<ReplaySession> session);
    void returned(const ReplayStart& start);

    void update() override;

  private:
    void show();

    std::shared_ptr<ReplaySession> session_;
};
