// A data folder the game can read but not write to (here a full disk, made with a file size
// limit of 0 that the game inherits): the player still sees their progress, the game says
// on screen that it is not being saved, and the save file is left exactly as it was.
//
// Needs the real menu scene: skipped, saying so, while content/scenes/Menu.json is missing.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "KerbsideProcess.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using reliability::KerbsideProcess;
using reliability::ScratchDir;

std::vector<std::string> args(const fs::path& dataDir) {
    return {"--headless",     "--automation",  "--data-dir",
            dataDir.string(), "--content-dir", KERBSIDE_CONTENT_DIR};
}

// Starts the game with every write that would grow a file failing, as on a full disk. The
// limit and the ignored SIGXFSZ are the child's from the fork on; this process gets its
// own back at once.
std::unique_ptr<KerbsideProcess> startOnAFullDisk(const fs::path& dataDir,
                                                  const fs::path& stderrFile) {
    auto* const previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit previous{};
    ::getrlimit(RLIMIT_FSIZE, &previous);
    rlimit none = previous;
    none.rlim_cur = 0;
    ::setrlimit(RLIMIT_FSIZE, &none);
    auto game = std::make_unique<KerbsideProcess>(args(dataDir), stderrFile);
    ::setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);
    return game;
}

json ask(KerbsideProcess& game, const json& request) {
    EXPECT_TRUE(game.send(request.dump()));
    const auto line = game.readLine();
    if (!line) {
        ADD_FAILURE() << "no answer to " << request.dump();
        return json::object();
    }
    const json answer = json::parse(*line);
    EXPECT_EQ(answer.value("ok", false), true) << request.dump() << " -> " << *line;
    return answer;
}

json get(KerbsideProcess& game, const std::string& path, const std::string& prop) {
    return ask(game, {{"op", "get"}, {"path", path}, {"prop", prop}}).value("value", json());
}

TEST(UnsavedProgress, FullDiskShowsTheSavedProgressAndSaysItIsNotSaved) {
    if (!fs::exists(fs::path(KERBSIDE_CONTENT_DIR) / "scenes" / "Menu.json")) {
        GTEST_SKIP() << "needs the real menu scene (content/scenes/Menu.json)";
    }
    ScratchDir scratch("full-disk");
    const fs::path dataDir = scratch.path() / "data";
    const fs::path database = dataDir / "prefs.sqlite";
    // A player past the first run, with progress of their own.
    const auto seeded =
        reliability::runKerbside(args(dataDir),
                                 R"({"op":"prefs.set","key":"FirstRun","int":1})"
                                 "\n"
                                 R"({"op":"prefs.set","key":"GameCash","int":5000})"
                                 "\n"
                                 R"({"op":"prefs.set","key":"CarBuyStatus0","int":1})"
                                 "\n",
                                 scratch.path());
    ASSERT_EQ(seeded.status.code, 0) << seeded.err;
    const std::string before = reliability::readFile(database);

    auto game = startOnAFullDisk(dataDir, scratch.path() / "full.txt");
    ask(*game, {{"op", "start"}, {"scene", "Menu"}});
    ask(*game, {{"op", "frames"}, {"count", 5}});
    EXPECT_EQ(get(*game, "/Canvas/All_Screen/Menu_Screen/Top_Bar/Coins/Amount", "text"), "5000")
        << "the menu shows the saved cash";
    EXPECT_EQ(get(*game, "/Canvas/All_Screen/Claim_Reward_Screen", "activeInHierarchy"), false)
        << "no first-run welcome for a returning player";
    const json banner = get(*game, "/SaveNotice", "text");
    ASSERT_TRUE(banner.is_string()) << banner.dump();
    EXPECT_TRUE(banner.get<std::string>().starts_with("Progress will not be saved: "))
        << banner.dump();
    EXPECT_NE(banner.get<std::string>().find(database.string()), std::string::npos)
        << banner.dump();
    const json status = ask(*game, {{"op", "prefs.status"}});
    ASSERT_TRUE(status.value("problem", json()).is_string()) << status.dump();
    EXPECT_NE(banner.get<std::string>().find(status["problem"].get<std::string>()),
              std::string::npos)
        << "the banner gives the store's reason: " << status.dump();

    EXPECT_EQ(ask(*game, {{"op", "prefs.set"}, {"key", "GameCash"}, {"int", 6000}}).dump(),
              R"({"ok":true,"saved":false})")
        << "the answer does not pass the value off as saved";
    ask(*game, {{"op", "quit"}});
    const reliability::ExitStatus exit = game->finish();
    EXPECT_FALSE(exit.signalled) << exit.describe();
    EXPECT_EQ(exit.code, 0);

    EXPECT_EQ(reliability::readFile(database), before) << "the save is left as it was";
    for (const auto& entry : fs::directory_iterator(dataDir)) {
        EXPECT_EQ(entry.path().filename().string().find(".corrupt-"), std::string::npos)
            << entry.path();
    }
    const auto later = reliability::runKerbside(args(dataDir),
                                                R"({"op":"prefs.get","key":"GameCash"})"
                                                "\n"
                                                R"({"op":"prefs.status"})"
                                                "\n",
                                                scratch.path());
    EXPECT_EQ(later.out, "{\"int\":5000,\"ok\":true}\n{\"ok\":true,\"problem\":null}\n")
        << later.err;
}

}  // namespace
