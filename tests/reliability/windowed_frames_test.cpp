// The windowed game asked for a number of frames plays exactly that many and ends by
// itself: the memory and frame-time runs of the real desktop loop rely on it, on machines
// without a display (SDL's dummy video driver) as much as with one.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <string>

#include "KerbsideProcess.h"

namespace {

using reliability::ScratchDir;

TEST(WindowedGame, EndsByItselfAfterTheFramesAsked) {
    // Only where nothing says otherwise: a developer's own display may be used.
    ::setenv("SDL_VIDEODRIVER", "dummy", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    ScratchDir scratch("windowed");
    // A game that ignored the limit would play on until this kills it.
    const auto r = reliability::runKerbside(
        {"--scene", "Showcase", "--frames", "5", "--content-dir", KERBSIDE_CONTENT_DIR,
         "--data-dir", (scratch.path() / "data").string()},
        "", scratch.path(), std::nullopt, std::chrono::seconds(60));
    ASSERT_FALSE(r.status.signalled) << r.status.describe() << "\n" << r.err;
    EXPECT_EQ(r.status.code, 0) << r.err;
    EXPECT_NE(r.out.find("ran 5 windowed frames of scene 'Showcase'"), std::string::npos)
        << r.out << r.err;
}

}  // namespace
