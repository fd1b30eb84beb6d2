/*
 * Passes control modes 1 and 2 through; other values give 0.
 */
#include "data/ControlModeIndex.h"

int mobileControlModeFor(int controlIndex) {
    return controlIndex == 1 || controlIndex == 2 ? controlIndex : 0;
}
