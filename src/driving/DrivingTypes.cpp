/*
 * Registers the driving components under string names, so that each name leads to a member
 * pointer, a getter lambda or a method. One function does it all as one chain of calls per type:
 * add opens the type, and the field, property and op calls after it belong to that type until the
 * chain ends. A range call bounds the field named just before it, so the two must stay together.
 * Ahead of the types comes a chooser that picks which level layout gets built. It and the getter
 * lambdas only run later, on the engine or object handed to them.
 */
#include "driving/DrivingTypes.h"
#include "data/GameKeys.h"
#include "driving/AddForce.h"
#include "driving/AttemptRecorder.h"
#include "driving/BayPointer.h"
#include "driving/ConeKnock.h"
#include "driving/CrossingWalker.h"
#include "driving/FirstLevelHints.h"
#include "driving/FuelRefill.h"
#include "driving/GameManager.h"
#include "driving/GhostCar.h"
#include "driving/HitFeedback.h"
#include "driving/LevelComplete.h"
#include "driving/LevelFail.h"
#include "driving/LevelGrade.h"
#include "driving/LevelTimer.h"
#include "driving/LoopingCar.h"
#include "driving/ParkingAids.h"
#include "driving/ProximityBeep.h"
#include "driving/ReplayViewer.h"
#include "driving/TimedGate.h"
#include "platform/core/Assets.h"
#include "platform/core/BindingHints.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineCodecs.h"
#include "platform/core/Physics.h"
#include "platform/core/Prefs.h"
#include "platform/core/Rendering.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/Ui.h"
#include "vehicle/FollowCamera.h"
#include "vehicle/VehicleRegistry.h"

// The registered strings are written by hand and not derived from the members. Renaming a C++
// member here therefore leaves the name seen through the registry as it was, and data that uses a
// name depends on the string, not on the member. When adding a type, include its header above as
// well, since member pointers need the full class.
void registerDrivingTypes(platform::TypeRegistry& r) {
    // The driving scene builds the layout of the level it plays and leaves the others empty:
    // the saved level, or level 0 when the saved index names none (as GameManager reads it).
    r.addChildChooser("PlayedLevel", [](platform::Engine& engine, std::size_t count) {
        // Read when the chooser is called, not at registration, so it sees the index saved by
        // then. A missing key reads as 0, the same key and default that
        // GameManager::savedLevelIndex uses.
        const int saved = engine.prefs().getInt(GameKeys::LastLevelSelectedIndex, 0);
        // With a count of 5, a saved 4 is kept, while 5 or -1 gives 0. The sign is tested before
        // the cast because a negative int turns into a huge size_t. With a count of 0 the result
        // is still 0, which then names no child. The rule has to match savedLevelIndex, or
        // GameManager::start would switch on a layout that was left empty.
        return saved >= 0 && static_cast<std::size_t>(saved) < count
                   ? static_cast<std::size_t>(saved)
                   : std::size_t{0};
    });
    // Several of these are set again as the scene starts, so a value given to them earlier does
    // not last: awake overwrites both saved-index fields and playerLife, and start overwrites
    // levelIndex, the completed and failed flags and _pauseButtonClicked. ChangeScreen takes a
    // screen name and ChangeGameController an index, so their callers must pass an argument. The
    // private marks for a started scene load and a sounded outcome are not offered here.
    r.add<GameManager>("GameManager")
        .field("_VehicleRegistry", &GameManager::_VehicleRegistry)
        .field("All_Player_Cars", &GameManager::All_Player_Cars)
        .field("LastCarSelectionIndex", &GameManager::LastCarSelectionIndex)
        .field("LastLevelSelectedIndex", &GameManager::LastLevelSelectedIndex)
        .field("All_Game_Levels", &GameManager::All_Game_Levels)
        .field("EndPoint", &GameManager::EndPoint)
        .field("_levelComplete", &GameManager::_levelComplete)
        .field("CarFuel", &GameManager::CarFuel)
        .field("AllUiScreens", &GameManager::AllUiScreens)
        .field("LevelObjective", &GameManager::LevelObjective)
        .field("LevelCashReward", &GameManager::LevelCashReward)
        .field("_levelCompleted", &GameManager::_levelCompleted)
        .field("_levelFailed", &GameManager::_levelFailed)
        .field("LevelCompleteScreenCachText", &GameManager::LevelCompleteScreenCachText)
        .field("levelIndex", &GameManager::levelIndex)
        .field("_pauseButtonClicked", &GameManager::_pauseButtonClicked)
        .field("LevelNo", &GameManager::LevelNo)
        .field("GameControllerButtons", &GameManager::GameControllerButtons)
        .field("fuelAnimator", &GameManager::fuelAnimator)
        .field("fuelLowLabel", &GameManager::fuelLowLabel)
        .field("playerLife", &GameManager::playerLife)
        .field("Plife", &GameManager::Plife)
        .field("ActivePlayerRefrance", &GameManager::ActivePlayerRefrance)
        .op("ChangeScreen", &GameManager::ChangeScreen)
        .op("SetupGameController", &GameManager::SetupGameController)
        .op("ChangeGameController", &GameManager::ChangeGameController)
        .op("ActivePlayerRefranceSetTrue", &GameManager::ActivePlayerRefranceSetTrue)
        .op("StartGame", &GameManager::StartGame)
        .op("PauseGame", &GameManager::PauseGame)
        .op("ResumeGame", &GameManager::ResumeGame)
        .op("StartEngine", &GameManager::StartEngine)
        .op("StopEngine", &GameManager::StopEngine)
        .op("Setting_Car_Parameters", &GameManager::Setting_Car_Parameters)
        .op("Level_Complete", &GameManager::Level_Complete)
        .op("Level_Fail", &GameManager::Level_Fail)
        .op("RewardPlayerWithCash", &GameManager::RewardPlayerWithCash)
        .op("NextLevel", &GameManager::NextLevel)
        .op("RestartLevel", &GameManager::RestartLevel)
        .op("GoToHomeScreen", &GameManager::GoToHomeScreen);
    // The spellings levleComplete, VehicleIsInTheColider and variableResat are part of the
    // registered names, so a lookup needs them letter for letter. allWheelsInside, which
    // FirstLevelHints calls directly in C++, has no registered name.
    r.add<LevelComplete>("LevelComplete")
        .field("LFTyer", &LevelComplete::LFTyer)
        .field("RFTyer", &LevelComplete::RFTyer)
        .field("LRTyer", &LevelComplete::LRTyer)
        .field("RRTyer", &LevelComplete::RRTyer)
        .field("levleComplete", &LevelComplete::levleComplete)
        .field("_VehicleRegistry", &LevelComplete::_VehicleRegistry)
        .op("VehicleIsInTheColider", &LevelComplete::VehicleIsInTheColider)
        .op("variableResat", &LevelComplete::variableResat);
    // Fields only: with no op here, the registry offers no method of this type by name.
    r.add<LevelFail>("LevelFail")
        .field("Gm", &LevelFail::Gm)
        .field("levleFail", &LevelFail::levleFail)
        .field("hitKind", &LevelFail::hitKind);
    // lifeBarFlash and lifeBarLit are methods, so they go through getter lambdas that ask the
    // component afresh on each read. hitsFelt and lastHitKind are data members and can be bound
    // directly, as read-only.
    r.add<HitFeedback>("HitFeedback")
        .field("lifeBar", &HitFeedback::lifeBar)
        .field("flashSprite", &HitFeedback::flashSprite)
        .field("followCamera", &HitFeedback::followCamera)
        .field("flashSeconds", &HitFeedback::flashSeconds)
        .field("blinkSeconds", &HitFeedback::blinkSeconds)
        .field("shakeMetres", &HitFeedback::shakeMetres)
        .field("shakeSeconds", &HitFeedback::shakeSeconds)
        .readOnlyField("hitsFelt", &HitFeedback::hitsFelt)
        .readOnlyField("lastHitKind", &HitFeedback::lastHitKind)
        .property<float>("lifeBarFlash", [](const HitFeedback& h) { return h.lifeBarFlash(); })
        .property<bool>("lifeBarLit", [](const HitFeedback& h) { return h.lifeBarLit(); })
        .op("FeelHit", &HitFeedback::FeelHit);
    // These fields carry no range, because the component guards itself. Knock multiplies speed by
    // slidePerSpeed and clamps the result between 0.25 and maxSlide: at 0.1 per unit of speed, a
    // push of 5 slides 0.5. A maxSlide below 0.25 counts as 0.25, and slideSeconds is raised to at
    // least 0.001 before it divides. tipReach is read on the first knock alone, when the cone tips
    // over, so a later change does not move its parts. knocked turns true once, while knocks goes
    // on counting.
    r.add<ConeKnock>("ConeKnock")
        .field("slidePerSpeed", &ConeKnock::slidePerSpeed)
        .field("maxSlide", &ConeKnock::maxSlide)
        .field("slideSeconds", &ConeKnock::slideSeconds)
        .field("tipReach", &ConeKnock::tipReach)
        .readOnlyField("knocked", &ConeKnock::knocked)
        .readOnlyField("knocks", &ConeKnock::knocks);
    // A push of this size or less stays a finite velocity on the lightest body.
    r.add<AddForce>("AddForce").field("strength", &AddForce::strength).range(-1e7, 1e7);
    // Moving obstacles: places within the physics' reach, speeds and times a level can use.
    constexpr double kReach = platform::PhysicsLimits::kMaxLength;
    // path may run either way from zero, but startDistance may not be negative. speed may be 0,
    // whereas turnReach stops at 0.1 and so stays above zero. clock is exposed through a getter
    // alone, which gives readers the value and no way to set it here.
    r.add<LoopingCar>("LoopingCar")
        .field("path", &LoopingCar::path)
        .range(-kReach, kReach)
        .field("speed", &LoopingCar::speed)
        .range(0, 40)
        .field("startDistance", &LoopingCar::startDistance)
        .range(0, kReach)
        .field("turnReach", &LoopingCar::turnReach)
        .range(0.1, 10)
        .property<float>("clock", [](const LoopingCar& c) { return c.clock; });
    // The walkSpeed floor of 0.1 keeps the walked distance growing, so a started crossing comes to
    // an end: 10 metres at 0.1 take 100 seconds. _VehicleRegistry may be left unset, since begin
    // then looks one up. A carDistance of -1 means that there is no active player car, not that
    // the car is close. crossings goes up when a walk starts, not when it ends.
    r.add<CrossingWalker>("CrossingWalker")
        .field("_VehicleRegistry", &CrossingWalker::_VehicleRegistry)
        .field("crossing", &CrossingWalker::crossing)
        .range(-100, 100)
        .field("walkSpeed", &CrossingWalker::walkSpeed)
        .range(0.1, 10)
        .field("triggerDistance", &CrossingWalker::triggerDistance)
        .range(0, 200)
        .readOnlyField("walking", &CrossingWalker::walking)
        .readOnlyField("onFarSide", &CrossingWalker::onFarSide)
        .readOnlyField("crossings", &CrossingWalker::crossings)
        .readOnlyField("carDistance", &CrossingWalker::carDistance)
        .property<float>("clock", [](const CrossingWalker& w) { return w.clock; });
    // The ranges let closedSeconds, openSeconds and moveSeconds all be 0 at once, so the gate's
    // timing has to cope with a level that sets them so. clock is a data member and cycleSeconds a
    // method, yet both are read in the same way, through lambdas without a setter.
    r.add<TimedGate>("TimedGate")
        .field("openOffset", &TimedGate::openOffset)
        .range(-100, 100)
        .field("closedSeconds", &TimedGate::closedSeconds)
        .range(0, 600)
        .field("openSeconds", &TimedGate::openSeconds)
        .range(0, 600)
        .field("moveSeconds", &TimedGate::moveSeconds)
        .range(0, 60)
        .field("phaseSeconds", &TimedGate::phaseSeconds)
        .range(0, 3600)
        .field("signal", &TimedGate::signal)
        .field("openColour", &TimedGate::openColour)
        .field("movingColour", &TimedGate::movingColour)
        .field("closedColour", &TimedGate::closedColour)
        .readOnlyField("openness", &TimedGate::openness)
        .property<float>("clock", [](const TimedGate& g) { return g.clock; })
        .property<float>("cycleSeconds", [](const TimedGate& g) { return g.cycleSeconds(); });
    // The type has nothing to set: its amount is the constant kFuelPickupAmount. It still needs
    // its name registered so that the registry knows it.
    r.add<FuelRefill>("FuelRefill");
    // The three text lists are indexed by the order of the Step enum in FirstLevelHints.cpp, so
    // their entries must follow that order. hintStep and hintShown are results: update writes both
    // each time it runs, so a value set from outside lasts only until then.
    r.add<FirstLevelHints>("FirstLevelHints")
        .field("_GameManager", &FirstLevelHints::_GameManager)
        .field("hintPanel", &FirstLevelHints::hintPanel)
        .field("hintText", &FirstLevelHints::hintText)
        .field("yieldTo", &FirstLevelHints::yieldTo)
        .field("levelsWithHints", &FirstLevelHints::levelsWithHints)
        .field("keyTexts", &FirstLevelHints::keyTexts)
        .field("padTexts", &FirstLevelHints::padTexts)
        .field("touchTexts", &FirstLevelHints::touchTexts)
        .field("hintStep", &FirstLevelHints::hintStep)
        .field("hintShown", &FirstLevelHints::hintShown);
    // shown, distance and direction are bound as plain fields, unlike the read-only ones of types
    // such as CrossingWalker, so this list does not keep them from being written.
    r.add<BayPointer>("BayPointer")
        .field("bay", &BayPointer::bay)
        .field("camera", &BayPointer::camera)
        .field("_VehicleRegistry", &BayPointer::_VehicleRegistry)
        .field("pointer", &BayPointer::pointer)
        .field("arrow", &BayPointer::arrow)
        .field("label", &BayPointer::label)
        .field("insetTop", &BayPointer::insetTop)
        .field("margin", &BayPointer::margin)
        .field("shown", &BayPointer::shown)
        .field("distance", &BayPointer::distance)
        .field("direction", &BayPointer::direction);
    // The string "range" names a member of the component and is not the range call that bounds a
    // field elsewhere in this function. No field here is bounded, neither volume nor the two
    // intervals.
    r.add<ProximityBeep>("ProximityBeep")
        .field("_VehicleRegistry", &ProximityBeep::_VehicleRegistry)
        .field("beepClip", &ProximityBeep::beepClip)
        .field("volume", &ProximityBeep::volume)
        .field("range", &ProximityBeep::range)
        .field("maxSpeed", &ProximityBeep::maxSpeed)
        .field("slowestInterval", &ProximityBeep::slowestInterval)
        .field("fastestInterval", &ProximityBeep::fastestInterval)
        .field("aidsOn", &ProximityBeep::aidsOn)
        .field("nearest", &ProximityBeep::nearest)
        .field("beeping", &ProximityBeep::beeping)
        .field("interval", &ProximityBeep::interval)
        .field("beeps", &ProximityBeep::beeps);
    // GameManager::StartGame looks for this component on its own game object and calls StartTimer
    // there directly. The op is a second way in, by name, so a timer placed on another object
    // needs it or some other caller.
    r.add<LevelTimer>("LevelTimer")
        .field("timeText", &LevelTimer::timeText)
        .field("parText", &LevelTimer::parText)
        .field("startParText", &LevelTimer::startParText)
        .field("withinParColor", &LevelTimer::withinParColor)
        .field("pastParColor", &LevelTimer::pastParColor)
        .property<float>("seconds", [](const LevelTimer& t) { return t.seconds(); })
        .property<bool>("running", [](const LevelTimer& t) { return t.running(); })
        .property<float>("parTime", [](const LevelTimer& t) { return t.parTime(); })
        .op("StartTimer", &LevelTimer::StartTimer)
        .op("StopTimer", &LevelTimer::StopTimer);
    // The results are methods, so each gets a getter lambda with its type spelled out in the
    // template argument. A lambda without a stated return type hands back a value and not a
    // reference, so readers of the text results hold nothing that points into the component.
    r.add<LevelGrade>("LevelGrade")
        .field("timer", &LevelGrade::timer)
        .field("hitFeedback", &LevelGrade::hitFeedback)
        .field("starObjects", &LevelGrade::starObjects)
        .field("hitText", &LevelGrade::hitText)
        .field("timeText", &LevelGrade::timeText)
        .field("bestText", &LevelGrade::bestText)
        .field("hitMarker", &LevelGrade::hitMarker)
        .field("timeMarker", &LevelGrade::timeMarker)
        .field("earnedColor", &LevelGrade::earnedColor)
        .field("missedColor", &LevelGrade::missedColor)
        .field("firstStarDelay", &LevelGrade::firstStarDelay)
        .field("starInterval", &LevelGrade::starInterval)
        .field("popSeconds", &LevelGrade::popSeconds)
        .property<bool>("graded", [](const LevelGrade& g) { return g.graded(); })
        .property<int>("stars", [](const LevelGrade& g) { return g.stars(); })
        .property<int>("starsShown", [](const LevelGrade& g) { return g.starsShown(); })
        .property<std::string>("hitReason", [](const LevelGrade& g) { return g.hitReason(); })
        .property<std::string>("timeReason", [](const LevelGrade& g) { return g.timeReason(); })
        .property<std::string>("hitLine", [](const LevelGrade& g) { return g.hitLine(); })
        .property<std::string>("timeLine", [](const LevelGrade& g) { return g.timeLine(); })
        .property<float>("seconds", [](const LevelGrade& g) { return g.seconds(); })
        .property<float>("bestTime", [](const LevelGrade& g) { return g.bestTime(); })
        .property<bool>("newBest", [](const LevelGrade& g) { return g.newBest(); })
        .op("GradeWin", &LevelGrade::GradeWin);
    // aidsOn here and aidsOn in ProximityBeep are separate members of separate types. Writing one
    // by name does not by itself write the other.
    r.add<ParkingAids>("ParkingAids")
        .field("button", &ParkingAids::button)
        .field("label", &ParkingAids::label)
        .field("aidsOn", &ParkingAids::aidsOn)
        .op("ToggleParkingAids", &ParkingAids::ToggleParkingAids);
    // Apart from the link to GameManager, everything is read-only and there is no op, so the
    // registry can watch a recording but offers no call to steer it.
    r.add<AttemptRecorder>("AttemptRecorder")
        .field("_GameManager", &AttemptRecorder::_GameManager)
        .readOnlyField("outcome", &AttemptRecorder::outcome)
        .readOnlyField("recordedFrames", &AttemptRecorder::recordedFrames)
        .readOnlyField("recordedSeconds", &AttemptRecorder::recordedSeconds)
        .readOnlyField("bestSeconds", &AttemptRecorder::bestSeconds)
        .readOnlyField("savedAsBest", &AttemptRecorder::savedAsBest);
    // ghostsOn is read-only here, unlike aidsOn in ParkingAids, which leaves ToggleGhosts as the
    // one call this type offers by name.
    r.add<GhostCar>("GhostCar")
        .field("recorder", &GhostCar::recorder)
        .field("look", &GhostCar::look)
        .field("label", &GhostCar::label)
        .readOnlyField("ghostsOn", &GhostCar::ghostsOn)
        .readOnlyField("ghostShown", &GhostCar::ghostShown)
        .readOnlyField("ghostTime", &GhostCar::ghostTime)
        .readOnlyField("ghostSeconds", &GhostCar::ghostSeconds)
        .op("ToggleGhosts", &GhostCar::ToggleGhosts);
    // speed and Speed differ by case alone: the first is a read-only field, the second an op, and
    // speeds is a third, writable member. Mixing up the strings would bind or look up the wrong
    // one.
    r.add<ReplayViewer>("ReplayViewer")
        .field("_GameManager", &ReplayViewer::_GameManager)
        .field("recorder", &ReplayViewer::recorder)
        .field("bar", &ReplayViewer::bar)
        .field("timeText", &ReplayViewer::timeText)
        .field("scrubFill", &ReplayViewer::scrubFill)
        .field("playPauseButton", &ReplayViewer::playPauseButton)
        .field("speedButtons", &ReplayViewer::speedButtons)
        .field("speeds", &ReplayViewer::speeds)
        .field("collectButton", &ReplayViewer::collectButton)
        .readOnlyField("watching", &ReplayViewer::watching)
        .readOnlyField("playing", &ReplayViewer::playing)
        .readOnlyField("speed", &ReplayViewer::speed)
        .readOnlyField("position", &ReplayViewer::position)
        .readOnlyField("duration", &ReplayViewer::duration)
        .op("WatchReplay", &ReplayViewer::WatchReplay)
        .op("PlayPause", &ReplayViewer::PlayPause)
        .op("Speed", &ReplayViewer::Speed)
        .op("Seek", &ReplayViewer::Seek)
        .op("SeekFraction", &ReplayViewer::SeekFraction)
        .op("Back", &ReplayViewer::Back);
}
