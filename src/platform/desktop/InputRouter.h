#pragma once
// SDL input to the game: fills the InputState and routes presses and shortcuts, to an open
// test ad first, then a banner strip, then the game UI (UiLayout.h). Presses work like a
// touch screen: a control clicks when the pointer comes up over the control it went down
// on. docs/desktop.md describes presses, keys and controllers.

#include <SDL.h>

#include <cstdint>
#include <map>
#include <vector>

#include "AdOverlayRenderer.h"
#include "UiRenderer.h"
#include "platform/core/InputState.h"
#include "platform/core/UiLayout.h"

namespace platform {
class Engine;
class SimulatedAdService;
}  // namespace platform

namespace platform::desktop {

class InputRouter {
  public:
    /// `ads` is the simulated ad service whose open ads take every press and key first;
    /// null when the engine's ads draw nothing of their own.
    explicit InputRouter(InputState& state, SimulatedAdService* ads = nullptr);
    ~InputRouter();
    InputRouter(const InputRouter&) = delete;
    InputRouter& operator=(const InputRouter&) = delete;

    /// The drawable size in pixels, and pixels per window coordinate (high-DPI displays).
    void setWindow(int pixelWidth, int pixelHeight, float pixelsPerPoint);

    /// Handles one event against the engine's current UI.
    void handle(const SDL_Event& event, Engine& engine);

    /// Releases everything held and disarms the pointer (focus lost).
    void releaseAll();

    /// Opens the accelerometers SDL reports (called once the sensor subsystem is up).
    void openSensors();

    /// The controls' looks for this frame: the one under the pointer and the armed one.
    UiInteraction uiInteraction(const std::vector<ui::UiNode>& nodes,
                                const SimulatedAdService* ads) const;
    /// The test-ad controls' looks for this frame.
    AdPointer adPointer(const SimulatedAdService* ads) const;

  private:
    enum class AdTarget { None, Close, Skip, Swallowed };

    void pointerDown(float x, float y, Engine& engine);
    void pointerUp(float x, float y, Engine& engine);
    /// Moves the armed slider, if any, to the value under window x.
    void dragSlider(float x, Engine& engine);
    /// A key or pad input going down (`repeat`: the key's auto-repeat): to an open test ad,
    /// which takes every one (closing or skipping on back), else to the game (routePress).
    void shortcut(bool pad, const char* name, Engine& engine, bool repeat, InputDevice before);
    /// Takes the family of the pad that sent an event as the one used last.
    void notePad(SDL_JoystickID id);
    AdTarget adTargetAt(float x, float y, const SimulatedAdService* ads) const;
    std::vector<ui::UiNode> layout(const Engine& engine) const;

    InputState& state_;
    SimulatedAdService* ads_;
    int width_ = 1280;
    int height_ = 720;
    float pixelsPerPoint_ = 1.0f;
    bool pointerDown_ = false;
    ui::ControlRef armed_;
    std::uint64_t armedObject_ = 0;
    AdTarget adArmed_ = AdTarget::None;
    SDL_FingerID finger_ = 0;
    bool fingerDown_ = false;
    bool mouseInside_ = false;
    std::map<SDL_JoystickID, SDL_GameController*> controllers_;
    std::vector<SDL_Sensor*> sensors_;
};

}  // namespace platform::desktop
