/*
 * Keeps a single program-wide level check starter, built on first use; setting one replaces it for
 * all later readers.
 */
#include "editor/LevelCheck.h"

namespace editor {
namespace {
LevelCheckStarter& installed() {
    static LevelCheckStarter starter;
    return starter;
}
}  // namespace

void setLevelCheckStarter(LevelCheckStarter starter) {
    installed() = std::move(starter);
}

const LevelCheckStarter& levelCheckStarter() {
    return installed();
}

}  // namespace editor
