/*
 * Turns SDL events into changes of the shared InputState and into actions on an open ad or the
 * game UI. All events enter through handle(): the mouse and one tracked finger share the pointer
 * methods, while keys, pad buttons and stick or trigger crossings go to shortcut(). A press only
 * arms a target, and a click happens on release if the same target is still there. The layout is
 * computed from the size given to setWindow(), so that size has to be current before events are
 * handled. uiInteraction() and adPointer() read the same armed state without changing it.
 */
#include "InputRouter.h"

#include <algorithm>
#include <cmath>

#include "AdOverlayLayout.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/InputEvents.h"
#include "platform/core/PhysicalKeys.h"
#include "platform/core/TextField.h"
#include "platform/core/Ui.h"
#include "platform/core/UiKeys.h"
#include "platform/desktop/SimulatedAdService.h"

namespace platform::desktop {
namespace {

// The negative end of Sint16 is one step longer than the positive one: -32768 / 32767 is slightly
// below -1, and the clamp brings it back to -1.
float axis(Sint16 value) {
    return std::clamp(static_cast<float>(value) / 32767.0f, -1.0f, 1.0f);
}

GameObject* objectOf(const ui::ControlRef& ref) {
    if (ref.button != nullptr) {
        return &ref.button->gameObject();
    }
    if (ref.toggle != nullptr) {
        return &ref.toggle->gameObject();
    }
    return nullptr;
}

}  // namespace

// Neither argument is owned: the state is held by reference and the ad service by pointer, so both
// must stay alive while the router handles events.
InputRouter::InputRouter(InputState& state, SimulatedAdService* ads) : state_(state), ads_(ads) {}

// Closes the handles this router opened, so it has to be destroyed before SDL itself is shut down.
InputRouter::~InputRouter() {
    for (auto& [id, controller] : controllers_) {
        SDL_GameControllerClose(controller);
    }
    for (SDL_Sensor* sensor : sensors_) {
        SDL_SensorClose(sensor);
    }
}

void InputRouter::setWindow(int pixelWidth, int pixelHeight, float pixelsPerPoint) {
    width_ = pixelWidth;
    height_ = pixelHeight;
    // A zero or negative ratio falls back to 1, otherwise every mouse position would collapse to
    // the origin or be mirrored.
    pixelsPerPoint_ = pixelsPerPoint > 0.0f ? pixelsPerPoint : 1.0f;
}

// Each call opens the devices again and appends their handles, so a second call would hold them
// twice. The accelerometer flag is set only after a sensor has really opened.
void InputRouter::openSensors() {
    for (int i = 0; i < SDL_NumSensors(); ++i) {
        if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) {
            if (SDL_Sensor* sensor = SDL_SensorOpen(i)) {
                sensors_.push_back(sensor);
                state_.hasAccelerometer = true;
            }
        }
    }
}

std::vector<ui::UiNode> InputRouter::layout(const Engine& engine) const {
    return ui::layoutUi(engine, width_, height_);
}

// Clearing pointerDown_ and fingerDown_ along with the armed targets means that a button or finger
// coming up later no longer reaches pointerUp(). Open controllers and sensors are kept.
void InputRouter::releaseAll() {
    state_.releaseAll();
    pointerDown_ = false;
    fingerDown_ = false;
    armed_ = {};
    armedObject_ = 0;
    adArmed_ = AdTarget::None;
}

// Tells what part of an ad, if any, lies at a pixel position. None means that the press may go on
// to the game UI; Swallowed means that an ad covers the point but has nothing to click there.
InputRouter::AdTarget InputRouter::adTargetAt(float x, float y,
                                              const SimulatedAdService* ads) const {
    if (ads == nullptr) {
        return AdTarget::None;
    }
    if (const auto* overlay = ads->overlay()) {
        // The button that counts depends on the kind of overlay: close for an interstitial, skip
        // for a rewarded ad. The other button's area is treated like the rest of the overlay.
        const AdOverlayLayout l = adOverlayLayout(width_, height_);
        if (overlay->kind == SimulatedAdService::OverlayKind::Interstitial &&
            l.close.contains(x, y)) {
            return AdTarget::Close;
        }
        if (overlay->kind == SimulatedAdService::OverlayKind::Rewarded && l.skip.contains(x, y)) {
            return AdTarget::Skip;
        }
        // An open overlay covers the whole window, so the result is never None here and the
        // banners below are not consulted.
        return AdTarget::Swallowed;
    }
    // A banner blocks only its own rectangle; presses beside it still reach the game.
    for (const auto& banner : ads->banners()) {
        if (bannerRect(banner.position, banner.size, width_, height_).contains(x, y)) {
            return AdTarget::Swallowed;
        }
    }
    return AdTarget::None;
}

// Starts a press by replacing whatever an earlier one had armed. The ad test comes first, and when
// it finds a target no control is armed, so one press belongs either to an ad or to the UI.
void InputRouter::pointerDown(float x, float y, Engine& engine) {
    pointerDown_ = true;
    state_.mousePosition = {x, y};
    armed_ = {};
    armedObject_ = 0;
    adArmed_ = adTargetAt(x, y, ads_);
    if (adArmed_ != AdTarget::None) {
        return;
    }
    const auto nodes = layout(engine);
    armed_ = ui::controlAt(nodes, x, y);
    if (GameObject* o = objectOf(armed_)) {
        // The id is kept beside the control's pointers so that the release can check that it is
        // still the same object.
        armedObject_ = o->id();
    }
    dragSlider(x, engine);
}

void InputRouter::dragSlider(float x, Engine& engine) {
    if (armed_.slider == nullptr) {
        return;
    }
    // A fresh layout: the slider must still be there, on the same object, to take the move.
    for (const ui::UiNode& node : layout(engine)) {
        if (node.slider == armed_.slider && node.object != nullptr &&
            node.object->id() == armedObject_) {
            ui::slideTo(*node.slider, node.bounds, x);
            return;
        }
    }
}

// Ends a press. The armed targets are copied to locals and cleared before anything is activated,
// so code that runs because of the click finds the router with nothing armed.
void InputRouter::pointerUp(float x, float y, Engine& engine) {
    pointerDown_ = false;
    state_.mousePosition = {x, y};
    SimulatedAdService* ads = ads_;
    const AdTarget adArmed = adArmed_;
    adArmed_ = AdTarget::None;
    if (adArmed != AdTarget::None) {
        // A target other than None can only come from a non-null service, so a match here also
        // proves that ads may be dereferenced. A matching Swallowed does nothing.
        if (adArmed == adTargetAt(x, y, ads)) {
            if (adArmed == AdTarget::Close) {
                ads->closeOverlay();
            } else if (adArmed == AdTarget::Skip) {
                ads->skipRewarded();
            }
        }
        // A press that began on an ad ends here even if the ad has gone since, so it cannot click
        // the control that was hidden behind it.
        return;
    }
    const ui::ControlRef armed = armed_;
    const std::uint64_t armedObject = armedObject_;
    armed_ = {};
    armedObject_ = 0;
    // The reverse case: if an ad has opened over the pointer since the press, the control armed
    // earlier is not clicked.
    if (armed.empty() || adTargetAt(x, y, ads) != AdTarget::None) {
        return;
    }
    // The control under the pointer now comes from a fresh layout, so it is alive even if
    // the scene changed while the pointer was down.
    const auto nodes = layout(engine);
    const ui::ControlRef under = ui::controlAt(nodes, x, y);
    const GameObject* object = objectOf(under);
    // Comparing pointers alone is not enough, since a control created during the press could sit
    // at the address of a destroyed one; the object's id has to match too.
    if (under == armed && object != nullptr && object->id() == armedObject) {
        under.activate();
    }
}

// Takes one key or pad input by its SDL name. An open overlay consumes it whatever it is, and only
// with no overlay does it reach routePress(). A null or empty name, as SDL gives for a key it has
// no name for, is dropped.
void InputRouter::shortcut(bool pad, const char* name, Engine& engine, bool repeat,
                           InputDevice before) {
    if (name == nullptr || *name == '\0') {
        return;
    }
    SimulatedAdService* ads = ads_;
    const SimulatedAdService::Overlay* overlay = ads != nullptr ? ads->overlay() : nullptr;
    if (overlay != nullptr) {
        // Auto-repeat is ignored so that a key already held when the ad opened cannot close or
        // skip it; a new press is needed.
        if (repeat) {
            return;
        }
        const std::string n = name;
        // The two fixed names count as back whatever the bindings say; other inputs count if the
        // bindings of the device in question map them to the Back action.
        const bool back =
            n == "AC Back" || n == "back" ||
            menuActionFor(engine.bindings(), pad ? InputDevice::Pad : InputDevice::Keyboard, n) ==
                MenuAction::Back;
        if (back) {
            if (overlay->kind == SimulatedAdService::OverlayKind::Interstitial) {
                ads->closeOverlay();
            } else {
                ads->skipRewarded();
            }
        }
        return;
    }
    routePress(engine, pad ? InputDevice::Pad : InputDevice::Keyboard, name, repeat, before, width_,
               height_);
}

// Called on button presses and strong axis pushes, not on connection, so with several pads the
// style follows the one in use. An id that is not open leaves the style as it was.
void InputRouter::notePad(SDL_JoystickID id) {
    auto it = controllers_.find(id);
    if (it == controllers_.end()) {
        return;
    }
    switch (SDL_GameControllerGetType(it->second)) {
        case SDL_CONTROLLER_TYPE_XBOX360:
        case SDL_CONTROLLER_TYPE_XBOXONE:
            state_.padStyle = PadStyle::Xbox;
            break;
        case SDL_CONTROLLER_TYPE_PS3:
        case SDL_CONTROLLER_TYPE_PS4:
        case SDL_CONTROLLER_TYPE_PS5:
            state_.padStyle = PadStyle::PlayStation;
            break;
        case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_PRO:
        case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_LEFT:
        case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_RIGHT:
        case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_PAIR:
            state_.padStyle = PadStyle::Nintendo;
            break;
        default:
            state_.padStyle = PadStyle::Generic;
            break;
    }
}

void InputRouter::handle(const SDL_Event& e, Engine& engine) {
    switch (e.type) {
        case SDL_KEYMAPCHANGED:
            keyLabelsChanged();  // the layout's legends are read anew
            break;
        case SDL_KEYDOWN: {
            // The physical key, so bindings hold whatever the layout prints on it.
            const char* name = SDL_GetScancodeName(e.key.keysym.scancode);
            const InputDevice before = recordKey(state_, name, true);
            // Runs after recordKey(), so the key is recorded before any action it triggers.
            shortcut(false, name, engine, e.key.repeat != 0, before);
            break;
        }
        case SDL_MOUSEWHEEL:
            // SDL also makes mouse events out of touches and marks them with this id. They are
            // skipped here and in the other mouse cases, because the finger events already cover
            // them and a tap would count twice.
            if (e.wheel.which != SDL_TOUCH_MOUSEID) {
                const float notches = static_cast<float>(e.wheel.y);
                // With a flipped direction SDL reports the opposite sign, so negating gives the
                // same meaning for both settings. Notches add up over several events.
                state_.wheel += e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -notches : notches;
            }
            break;
        case SDL_TEXTINPUT:
            typeText(e.text.text);
            break;
        case SDL_KEYUP:
            recordKey(state_, SDL_GetScancodeName(e.key.keysym.scancode), false);
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_LEAVE) {
                // Hover looks depend on this flag: the last mouse position stays stored after the
                // pointer leaves, and would otherwise keep a control highlighted.
                mouseInside_ = false;
            } else if (e.window.event == SDL_WINDOWEVENT_ENTER) {
                mouseInside_ = true;
            }
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID) {
                mouseInside_ = true;
                // SDL gives window coordinates while the layout works in pixels: at 2 pixels per
                // point, x = 400 becomes 800.
                state_.mousePosition = {static_cast<float>(e.motion.x) * pixelsPerPoint_,
                                        static_cast<float>(e.motion.y) * pixelsPerPoint_};
                if (pointerDown_) {
                    dragSlider(state_.mousePosition.x, engine);
                }
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) {
                break;
            }
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            const float x = static_cast<float>(e.button.x) * pixelsPerPoint_;
            const float y = static_cast<float>(e.button.y) * pixelsPerPoint_;
            if (e.button.button == SDL_BUTTON_RIGHT) {
                state_.mouseRight = down;
            } else if (e.button.button == SDL_BUTTON_LEFT) {
                state_.mouseLeft = down;
                if (down) {
                    state_.lastDevice = InputDevice::Mouse;
                    pointerDown(x, y, engine);
                } else if (pointerDown_) {
                    // Reached only while a press is held. After releaseAll() a late button up just
                    // clears mouseLeft.
                    pointerUp(x, y, engine);
                }
            }
            break;
        }
        case SDL_FINGERDOWN:
            // Only the first finger acts as the pointer; others are ignored until it lifts, and
            // are told apart by their id.
            if (!fingerDown_) {
                fingerDown_ = true;
                finger_ = e.tfinger.fingerId;
                state_.mouseLeft = true;
                state_.lastDevice = InputDevice::Touch;
                // Finger positions run from 0 to 1 across the window, so they are scaled by the
                // pixel size and not by pixelsPerPoint_: 0.5 on a width of 1280 is 640.
                pointerDown(e.tfinger.x * static_cast<float>(width_),
                            e.tfinger.y * static_cast<float>(height_), engine);
            }
            break;
        case SDL_FINGERMOTION:
            if (fingerDown_ && e.tfinger.fingerId == finger_) {
                state_.mousePosition = {e.tfinger.x * static_cast<float>(width_),
                                        e.tfinger.y * static_cast<float>(height_)};
                dragSlider(state_.mousePosition.x, engine);
            }
            break;
        case SDL_FINGERUP:
            if (fingerDown_ && e.tfinger.fingerId == finger_) {
                fingerDown_ = false;
                state_.mouseLeft = false;
                pointerUp(e.tfinger.x * static_cast<float>(width_),
                          e.tfinger.y * static_cast<float>(height_), engine);
            }
            break;
        case SDL_CONTROLLERDEVICEADDED:
            // For this event `which` is a device index, but later events carry an instance id, so
            // the map is keyed by the instance id read from the opened pad.
            if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which)) {
                const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
                // SDL counts how often a controller is opened, so closing the duplicate gives back
                // one reference and leaves the stored handle usable.
                if (!controllers_.emplace(id, c).second) {
                    SDL_GameControllerClose(c);  // already open (added twice at start-up)
                }
            }
            state_.controllerConnected = !controllers_.empty();
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            // Here `which` is already the instance id, so it can be looked up directly.
            if (auto it = controllers_.find(e.cdevice.which); it != controllers_.end()) {
                SDL_GameControllerClose(it->second);
                controllers_.erase(it);
            }
            state_.controllerConnected = !controllers_.empty();
            // Once the last pad has gone, its buttons, sticks and triggers go back to rest so that
            // none of them stays held.
            if (controllers_.empty()) {
                state_.padButtons.clear();
                state_.leftStick = state_.rightStick = {};
                state_.leftTrigger = state_.rightTrigger = 0.0f;
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const char* name = SDL_GameControllerGetStringForButton(
                static_cast<SDL_GameControllerButton>(e.cbutton.button));
            if (name == nullptr) {
                break;
            }
            if (e.type == SDL_CONTROLLERBUTTONDOWN) {
                // Read before lastDevice changes, so that the routing learns which device was in
                // use before this press.
                const InputDevice before = state_.lastDevice;
                state_.padButtons.insert(name);
                state_.lastDevice = InputDevice::Pad;
                notePad(e.cbutton.which);
                shortcut(true, name, engine, false, before);
            } else {
                state_.padButtons.erase(std::string(name));
            }
            break;
        }
        case SDL_CONTROLLERAXISMOTION: {
            const float v = axis(e.caxis.value);
            const InputDevice before = state_.lastDevice;
            // A stick or trigger pushed well past its rest is the pad taking over.
            if (std::fabs(v) > 0.5f) {
                state_.lastDevice = InputDevice::Pad;
                notePad(e.caxis.which);
            }
            // The pad inputs bindings name, pressed before this motion.
            std::vector<std::string_view> wasPressed;
            for (std::string_view input : {"lefttrigger", "righttrigger", "leftx-", "leftx+"}) {
                if (padInputAmount(state_, input) > 0.5f) {
                    wasPressed.push_back(input);
                }
            }
            switch (e.caxis.axis) {
                case SDL_CONTROLLER_AXIS_LEFTX:
                    state_.leftStick.x = v;
                    break;
                case SDL_CONTROLLER_AXIS_LEFTY:
                    // SDL's vertical axes grow downwards. The sign is turned so that up is
                    // positive: a stick pushed fully up reads about -1 and is stored as 1.
                    state_.leftStick.y = -v;
                    break;
                case SDL_CONTROLLER_AXIS_RIGHTX:
                    state_.rightStick.x = v;
                    break;
                case SDL_CONTROLLER_AXIS_RIGHTY:
                    state_.rightStick.y = -v;
                    break;
                case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
                    state_.leftTrigger = std::max(0.0f, v);
                    break;
                case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
                    state_.rightTrigger = std::max(0.0f, v);
                    break;
                default:
                    break;
            }
            // A trigger or stick direction pushed past half way presses like a button.
            for (std::string_view input : {"lefttrigger", "righttrigger", "leftx-", "leftx+"}) {
                // Both tests together find the crossing: an amount going from 0.4 to 0.6 presses
                // once, while 0.6 to 0.8 was already in wasPressed and does nothing. It can press
                // again after falling to 0.5 or less.
                if (padInputAmount(state_, input) > 0.5f &&
                    std::find(wasPressed.begin(), wasPressed.end(), input) == wasPressed.end()) {
                    shortcut(true, std::string(input).c_str(), engine, false, before);
                }
            }
            // The left stick also steps the menu's focus, as the d-pad does.
            const bool leftStick = e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX ||
                                   e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY;
            // While an overlay is open the stick must not move the focus in the menu behind it.
            if (leftStick && (ads_ == nullptr || ads_->overlay() == nullptr)) {
                ui::takeLeftStick(engine, state_, before, width_, height_);
            }
            break;
        }
        case SDL_SENSORUPDATE:
            state_.acceleration = {e.sensor.data[0], e.sensor.data[1], e.sensor.data[2]};
            break;
        default:
            break;
    }
}

// Finds the looks from the caller's nodes, which should be the layout being drawn. Where an ad
// covers the pointer, nothing is hovered or pressed.
UiInteraction InputRouter::uiInteraction(const std::vector<ui::UiNode>& nodes,
                                         const SimulatedAdService* ads) const {
    UiInteraction out;
    const float x = state_.mousePosition.x;
    const float y = state_.mousePosition.y;
    // Touch screens have no hover: only a finger that is down points at something.
    const bool pointing = !fingerDown_ ? mouseInside_ : true;
    if (!pointing || adTargetAt(x, y, ads) != AdTarget::None) {
        return out;
    }
    out.hovered = ui::controlAt(nodes, x, y);
    // The hovered control comes from the live layout, so comparing with it never touches
    // an armed control that has gone away.
    const GameObject* hoveredObject = objectOf(out.hovered);
    // The pressed look needs the pointer to be over the armed control: it goes when the pointer
    // slides off and returns when it slides back, matching what a release would do.
    if (!armed_.empty() && out.hovered == armed_ && hoveredObject != nullptr &&
        hoveredObject->id() == armedObject_) {
        out.pressed = armed_;
    }
    return out;
}

AdPointer InputRouter::adPointer(const SimulatedAdService* ads) const {
    AdPointer out;
    const AdTarget over = adTargetAt(state_.mousePosition.x, state_.mousePosition.y, ads);
    out.overClose = over == AdTarget::Close;
    out.overSkip = over == AdTarget::Skip;
    // Unlike overSkip, this stays true when the pointer slides off the button, until the press
    // ends.
    out.holdingSkip = pointerDown_ && adArmed_ == AdTarget::Skip;
    return out;
}

}  // namespace platform::desktop
