#include "data/SavedDisplay.h"

#include "data/SavedValues.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"

platform::DisplaySettings readSavedDisplay(platform::Engine& engine) {
    platform::DisplaySettings display;
    display.fullscreen = readSavedInt(engine, SavedInts::Fullscreen) != 0;
    display.vsync = readSavedInt(engine, SavedInts::Vsync) != 0;
    display.windowWidth = readSavedInt(engine, SavedInts::WindowWidth);
    display.windowHeight = readSavedInt(engine, SavedInts::WindowHeight);
    display.uiScale = readSavedFloat(engine, SavedFloats::UiScale);
    return display;
}

void applySavedDisplay(platform::Engine& engine) {
    engine.app().applyDisplay(readSavedDisplay(engine));
}
