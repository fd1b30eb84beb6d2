// One data folder, more than one process: a second game started on a folder a running game
// holds is refused before it touches anything there, games started together on a new folder
// each either save or are refused, and another program writing the store while a game runs
// keeps what it wrote. All of it against the real binary, as separate processes.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "KerbsideProcess.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using reliability::KerbsideProcess;
using reliability::ScratchDir;

std::vector<std::string> args(const fs::path& dataDir) {
    return {"--headless",    "--automation",
            "--data-dir",    dataDir.string(),
            "--content-dir", std::string(KERBSIDE_TEST_DATA_DIR) + "/tiny-content"};
}

std::string setInt(const std::string& key, int value) {
    return json{{"op", "prefs.set"}, {"key", key}, {"int", value}}.dump();
}

// Sends one request and returns its answer, failing the test when none comes or it is
// not ok.
json ask(KerbsideProcess& game, const std::string& request) {
    EXPECT_TRUE(game.send(request)) << request;
    const std::optional<std::string> line = game.readLine();
    if (!line) {
        ADD_FAILURE() << "no answer to " << request;
        return json::object();
    }
    const json answer = json::parse(*line);
    EXPECT_EQ(answer.value("ok", false), true) << request << " -> " << *line;
    return answer;
}

// Every row of the store, read with SQLite directly, as another program would.
std::map<std::string, std::int64_t> storedRows(const fs::path& database) {
    std::map<std::string, std::int64_t> rows;
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &stmt, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db);
    while (stmt != nullptr && sqlite3_step(stmt) == SQLITE_ROW) {
        rows[reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))] =
            sqlite3_column_int64(stmt, 1);
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return rows;
}

// What is in the folder, as a list of (name, size, modification time).
std::vector<std::tuple<std::string, off_t, long, long>> folderState(const fs::path& folder) {
    std::vector<std::tuple<std::string, off_t, long, long>> state;
    for (const auto& entry : fs::directory_iterator(folder)) {
        struct stat info {};
        EXPECT_EQ(::stat(entry.path().c_str(), &info), 0) << entry.path();
        state.emplace_back(entry.path().filename().string(), info.st_size, info.st_mtim.tv_sec,
                           info.st_mtim.tv_nsec);
    }
    std::sort(state.begin(), state.end());
    return state;
}

bool hasErrorLine(const std::string& stderrText) {
    return stderrText.find("error:") != std::string::npos;
}

TEST(SharedDataFolder, SecondGameIsRefusedAndTheFirstKeepsSaving) {
    ScratchDir scratch("shared-refused");
    const fs::path dataDir = scratch.path() / "data";

    KerbsideProcess first(args(dataDir), scratch.path() / "first.txt");
    ask(first, setInt("GameCash", 1100));
    const auto before = folderState(dataDir);

    // The same win claimed by a second game at the same moment.
    const auto second = reliability::runKerbside(
        args(dataDir),
        setInt("GameCash", 1200) + "\n" + R"({"op":"prefs.get","key":"GameCash"})" + "\n",
        scratch.path());
    EXPECT_FALSE(second.status.signalled) << second.status.describe();
    EXPECT_EQ(second.status.code, 3) << second.err;
    EXPECT_EQ(second.out, "") << "the refused game answers nothing";
    EXPECT_NE(second.err.find("'" + dataDir.string() + "'"), std::string::npos) << second.err;
    EXPECT_NE(second.err.find("in use by another running Kerbside (process " +
                              std::to_string(first.pid()) + ")"),
              std::string::npos)
        << second.err;
    EXPECT_EQ(folderState(dataDir), before) << "the refused game touched the folder";

    ask(first, setInt("LevelCompletedByPlayer", 3));
    EXPECT_EQ(ask(first, R"({"op":"prefs.get","key":"GameCash"})").value("int", 0), 1100);
    const reliability::ExitStatus firstStatus = first.finish();
    EXPECT_EQ(firstStatus.code, 0) << firstStatus.describe();
    EXPECT_FALSE(hasErrorLine(reliability::readFile(scratch.path() / "first.txt")));

    // One after the other is the normal case and still works.
    const auto third =
        reliability::runKerbside(args(dataDir), setInt("FirstRun", 1) + "\n", scratch.path());
    EXPECT_EQ(third.status.code, 0) << third.err;
    EXPECT_EQ(third.out, "{\"ok\":true}\n");
    EXPECT_FALSE(hasErrorLine(third.err)) << third.err;
    EXPECT_EQ(storedRows(dataDir / "prefs.sqlite"),
              (std::map<std::string, std::int64_t>{
                  {"FirstRun", 1}, {"GameCash", 1100}, {"LevelCompletedByPlayer", 3}}));
}

TEST(SharedDataFolder, GamesStartedTogetherOnANewFolderEachSaveOrAreRefused) {
    ScratchDir scratch("shared-together");
    constexpr int kRounds = 10;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const fs::path dataDir = scratch.path() / ("data-" + std::to_string(round));
        std::vector<std::unique_ptr<KerbsideProcess>> games;
        for (int g = 0; g < 2; ++g) {
            games.push_back(std::make_unique<KerbsideProcess>(
                args(dataDir), scratch.path() / ("err-" + std::to_string(g) + ".txt")));
        }
        std::map<std::string, std::int64_t> saved;
        int refused = 0;
        for (int g = 0; g < 2; ++g) {
            const std::string key = "Game" + std::to_string(g);
            games[g]->send(setInt(key, g + 1));
            games[g]->send(R"({"op":"quit"})");
            const std::optional<std::string> answer = games[g]->readLine();
            const reliability::ExitStatus status = games[g]->finish();
            const std::string err =
                reliability::readFile(scratch.path() / ("err-" + std::to_string(g) + ".txt"));
            ASSERT_FALSE(status.signalled) << status.describe();
            if (status.code == 3) {
                ++refused;
                EXPECT_FALSE(answer.has_value()) << *answer;
                EXPECT_NE(err.find("is in use by another running Kerbside"), std::string::npos)
                    << err;
                continue;
            }
            EXPECT_EQ(status.code, 0) << err;
            ASSERT_TRUE(answer.has_value()) << err;
            EXPECT_EQ(*answer, "{\"ok\":true}");
            EXPECT_FALSE(hasErrorLine(err)) << "a game that plays saves: " << err;
            saved[key] = g + 1;
        }
        EXPECT_LE(refused, 1);
        EXPECT_EQ(storedRows(dataDir / "prefs.sqlite"), saved);
    }
}

TEST(SharedDataFolder, WritesOfAnotherProgramAreKeptBesideTheGamesOwn) {
    ScratchDir scratch("shared-other-program");
    const fs::path dataDir = scratch.path() / "data";
    const fs::path database = dataDir / "prefs.sqlite";
    const auto seeded =
        reliability::runKerbside(args(dataDir), setInt("FirstRun", 1) + "\n", scratch.path());
    ASSERT_EQ(seeded.status.code, 0) << seeded.err;

    KerbsideProcess game(args(dataDir), scratch.path() / "game.txt");
    ask(game, R"({"op":"state"})");  // the store is open once the game answers

    // Tools using the save while the game runs (a backup reading it, a save editor then
    // writing to it): SQLite's locks must keep them and the game apart, so that no write
    // answered as committed is lost.
    for (const char* sql : {"SELECT count(*) FROM prefs",
                            "INSERT OR REPLACE INTO prefs VALUES ('Written.by.tool', 0, 5)"}) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(database.c_str(), &db), SQLITE_OK);
        sqlite3_busy_timeout(db, 5000);
        ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK)
            << sqlite3_errmsg(db);
        ASSERT_EQ(sqlite3_close(db), SQLITE_OK);
    }

    ask(game, setInt("GameCash", 7));
    ask(game, R"({"op":"quit"})");
    const reliability::ExitStatus status = game.finish();
    EXPECT_EQ(status.code, 0) << status.describe();
    EXPECT_FALSE(hasErrorLine(reliability::readFile(scratch.path() / "game.txt")));

    EXPECT_EQ(storedRows(database), (std::map<std::string, std::int64_t>{
                                        {"FirstRun", 1}, {"GameCash", 7}, {"Written.by.tool", 5}}));
}

}  // namespace
