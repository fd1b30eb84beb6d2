// Saved progress against the two ways a phone game dies: the process killed at any moment
// (by the system, by a crash), and a preferences file that is damaged on disk.
//
// The kill test plays the game's own automation protocol against the real binary: it
// writes preferences, counts a value as confirmed once its answer line has arrived, and
// SIGKILLs the process at seeded random moments (during start-up, between writes, with
// writes in flight). After every kill a new process on the same folder must open the
// store without setting anything aside and hold every confirmed value.
#include <gtest/gtest.h>
#include <unistd.h>

#include <bit>
#include <chrono>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "KerbsideProcess.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using reliability::KerbsideProcess;
using reliability::ScratchDir;

// A saved value as the store keeps it: its type and its bits (floats compared bitwise).
struct Saved {
    bool isFloat = false;
    std::uint32_t bits = 0;
    friend auto operator<=>(const Saved&, const Saved&) = default;

    static Saved ofInt(std::int32_t v) { return {false, std::bit_cast<std::uint32_t>(v)}; }
    static Saved ofFloat(float v) { return {true, std::bit_cast<std::uint32_t>(v)}; }
    std::string describe() const {
        return isFloat ? std::to_string(std::bit_cast<float>(bits)) + "f"
                       : std::to_string(std::bit_cast<std::int32_t>(bits));
    }
};

std::vector<std::string> args(const fs::path& dataDir) {
    return {"--headless",    "--automation",
            "--data-dir",    dataDir.string(),
            "--content-dir", std::string(KERBSIDE_TEST_DATA_DIR) + "/tiny-content"};
}

json setRequest(const std::string& key, const Saved& v) {
    json r = {{"op", "prefs.set"}, {"key", key}};
    if (v.isFloat) {
        // A double holds every float exactly, so the float read back is this one.
        r["float"] = static_cast<double>(std::bit_cast<float>(v.bits));
    } else {
        r["int"] = std::bit_cast<std::int32_t>(v.bits);
    }
    return r;
}

// Everything saved, by key, as the running game reports it.
std::map<std::string, Saved> readAll(KerbsideProcess& game) {
    EXPECT_TRUE(game.send(R"({"op":"prefs.all"})"));
    const auto line = game.readLine();
    if (!line) {
        ADD_FAILURE() << "no answer to prefs.all";
        return {};
    }
    const json answer = json::parse(*line);
    EXPECT_TRUE(answer.value("ok", false)) << *line;
    std::map<std::string, Saved> all;
    for (const json& e : answer.value("prefs", json::array())) {
        const std::string type = e.at("type");
        all[e.at("key")] = type == "float"
                               ? Saved::ofFloat(static_cast<float>(e.at("value").get<double>()))
                               : Saved::ofInt(e.at("value").get<std::int32_t>());
    }
    return all;
}

bool anySetAside(const fs::path& dataDir) {
    for (const auto& entry : fs::directory_iterator(dataDir)) {
        if (entry.path().filename().string().find(".corrupt-") != std::string::npos) {
            return true;
        }
    }
    return false;
}

// The errors a run logged ("[kerbside] error: ..." lines).
std::vector<std::string> errorLines(const std::string& stderrText) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < stderrText.size()) {
        std::size_t end = stderrText.find('\n', start);
        if (end == std::string::npos) {
            end = stderrText.size();
        }
        const std::string line = stderrText.substr(start, end - start);
        if (line.find("error:") != std::string::npos) {
            lines.push_back(line);
        }
        start = end + 1;
    }
    return lines;
}

// Each shard kills its own process on its own folder with its own seed; the shards run as
// separate tests, so ctest spreads them over the cores.
constexpr int kShards = 4;
constexpr int kKillsPerShard = 80;

class KilledWhileSaving : public ::testing::TestWithParam<int> {};

TEST_P(KilledWhileSaving, EveryConfirmedValueSurvivesAndNothingIsSetAside) {
    const int shard = GetParam();
    std::mt19937 rng(0x5eed0000u + static_cast<unsigned>(shard));
    ScratchDir scratch("kill-" + std::to_string(shard));
    const fs::path dataDir = scratch.path() / "data";
    const fs::path errFile = scratch.path() / "stderr.txt";

    const std::vector<std::string> keys = {"GameCash",
                                           "LastCarSelectedIndex",
                                           "GlobalVolume",
                                           "CarSpeed",
                                           "LevelCompletedByPlayer",
                                           "FirstRun",
                                           "Key\"'; 6",
                                           "K\xc3\xa9y7"};
    // What a key may hold now: its last confirmed value (none: may be missing) and every
    // value sent after it whose answer never came.
    std::map<std::string, Saved> confirmed;
    std::map<std::string, std::vector<Saved>> unconfirmed;
    std::uniform_int_distribution<int> anyKey(0, static_cast<int>(keys.size()) - 1);
    auto randomValue = [&] {
        if (rng() % 2 == 0) {
            return Saved::ofInt(static_cast<std::int32_t>(rng()));
        }
        return Saved::ofFloat(std::uniform_real_distribution<float>(-1e6f, 1e6f)(rng));
    };

    auto checkStored = [&](const std::map<std::string, Saved>& stored, int round) {
        for (const std::string& key : keys) {
            const auto it = stored.find(key);
            std::set<std::optional<Saved>> allowed;
            const auto c = confirmed.find(key);
            allowed.insert(c == confirmed.end() ? std::nullopt : std::optional<Saved>(c->second));
            for (const Saved& v : unconfirmed[key]) {
                allowed.insert(v);
            }
            const std::optional<Saved> actual =
                it == stored.end() ? std::nullopt : std::optional<Saved>(it->second);
            EXPECT_TRUE(allowed.count(actual) == 1)
                << "round " << round << ", key " << key << ": holds "
                << (actual ? actual->describe() : "nothing") << ", last confirmed "
                << (c == confirmed.end() ? "nothing" : c->second.describe());
            // Read back from the file, it is now as good as confirmed.
            if (actual) {
                confirmed[key] = *actual;
            } else {
                confirmed.erase(key);
            }
            unconfirmed[key].clear();
        }
    };

    int kills = 0;
    for (int round = 0; kills < kKillsPerShard; ++round) {
        KerbsideProcess game(args(dataDir), errFile);
        if (rng() % 5 == 0) {
            // Killed while starting: opening the store, maybe recovering its log.
            std::this_thread::sleep_for(std::chrono::microseconds(rng() % 20000));
            game.kill();
            ++kills;
            continue;
        }
        checkStored(readAll(game), round);
        if (::testing::Test::HasFailure()) {
            return;
        }

        // Writes with up to `depth` requests in flight, killed after `answers` answers.
        const int depth = 1 + static_cast<int>(rng() % 4);
        const int answers = static_cast<int>(rng() % 25);
        std::deque<std::pair<std::string, Saved>> inFlight;
        int received = 0;
        bool alive = true;
        while (alive && received < answers) {
            while (static_cast<int>(inFlight.size()) < depth) {
                const std::string& key = keys[static_cast<std::size_t>(anyKey(rng))];
                const Saved value = randomValue();
                alive = game.send(setRequest(key, value).dump());
                inFlight.emplace_back(key, value);
            }
            const auto line = game.readLine();
            ASSERT_TRUE(line) << "round " << round << ": no answer to a prefs.set";
            ASSERT_EQ(json::parse(*line).value("ok", false), true) << *line;
            confirmed[inFlight.front().first] = inFlight.front().second;
            unconfirmed[inFlight.front().first].clear();
            inFlight.pop_front();
            ++received;
        }
        for (const auto& [key, value] : inFlight) {
            unconfirmed[key].push_back(value);
        }
        if (rng() % 2 == 0) {
            std::this_thread::sleep_for(std::chrono::microseconds(rng() % 3000));
        }
        game.kill();
        ++kills;

        const std::vector<std::string> errors = errorLines(reliability::readFile(errFile));
        ASSERT_TRUE(errors.empty()) << "round " << round << " logged: " << errors.front();
        ASSERT_FALSE(anySetAside(dataDir))
            << "round " << round << ": a killed game's store was set aside";
    }

    // A last, clean run: everything confirmed is there and the process ends normally.
    KerbsideProcess game(args(dataDir), errFile);
    checkStored(readAll(game), -1);
    const reliability::ExitStatus status = game.finish();
    EXPECT_FALSE(status.signalled) << status.describe();
    EXPECT_EQ(status.code, 0);
    EXPECT_TRUE(errorLines(reliability::readFile(errFile)).empty());
    EXPECT_FALSE(anySetAside(dataDir));
}

INSTANTIATE_TEST_SUITE_P(Shards, KilledWhileSaving, ::testing::Range(0, kShards));

// --- A damaged file ------------------------------------------------------------------------

struct Damage {
    const char* name;
    // Turns the bytes of a good database into the damaged file.
    std::string (*apply)(const std::string& good);
};

std::string firstHundredBytes(const std::string& good) {
    return good.substr(0, 100);
}
std::string firstHalf(const std::string& good) {
    return good.substr(0, good.size() / 2);
}
std::string garbage(const std::string& good) {
    std::mt19937 rng(7);
    std::string bytes(good.size(), '\0');
    for (char& c : bytes) {
        c = static_cast<char>(rng() & 0xff);
    }
    return bytes;
}
std::string textFile(const std::string&) {
    return "GameCash=999999\nLastCarSelectedIndex=3\n";
}
std::string pageZeroed(const std::string& good) {
    // The table's page wiped, as a torn write could leave it; the header still looks fine.
    std::string bytes = good;
    for (std::size_t i = 4096; i < bytes.size() && i < 8192; ++i) {
        bytes[i] = '\0';
    }
    return bytes;
}

void PrintTo(const Damage& d, std::ostream* os) {
    *os << d.name;
}

class DamagedPrefsFile : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedPrefsFile, IsSetAsideWithAClearMessageAndTheGameStarts) {
    ScratchDir scratch("damaged");
    const fs::path dataDir = scratch.path() / "data";
    const fs::path database = dataDir / "prefs.sqlite";

    // A good store with enough entries to span several pages, closed cleanly.
    {
        std::string input;
        for (int i = 0; i < 300; ++i) {
            input +=
                setRequest("LevelCompletedByPlayer" + std::to_string(i), Saved::ofInt(i)).dump() +
                "\n";
        }
        const auto r = reliability::runKerbside(args(dataDir), input, scratch.path());
        ASSERT_EQ(r.status.code, 0) << r.err;
    }
    const std::string good = reliability::readFile(database);
    ASSERT_GT(good.size(), 8192u) << "the good store is smaller than the damage assumes";
    const std::string damaged = GetParam().apply(good);
    reliability::writeFile(database, damaged);

    const auto first =
        reliability::runKerbside(args(dataDir),
                                 "{\"op\":\"prefs.get\",\"key\":\"GameCash\"}\n{\"op\":\"prefs."
                                 "set\",\"key\":\"GameCash\",\"int\":5}\n",
                                 scratch.path());
    EXPECT_FALSE(first.status.signalled) << first.status.describe();
    EXPECT_EQ(first.status.code, 0) << first.err;
    EXPECT_EQ(first.out, "{\"missing\":true,\"ok\":true}\n{\"ok\":true}\n")
        << "the game answers from a fresh store";
    EXPECT_NE(first.err.find("prefs.sqlite"), std::string::npos) << first.err;
    EXPECT_NE(first.err.find("is not a usable preferences database"), std::string::npos)
        << first.err;
    EXPECT_NE(first.err.find("moved it to"), std::string::npos) << first.err;

    std::vector<fs::path> asides;
    for (const auto& entry : fs::directory_iterator(dataDir)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("prefs.sqlite.corrupt-") && !name.ends_with("-wal") &&
            !name.ends_with("-shm")) {
            asides.push_back(entry.path());
        }
    }
    ASSERT_EQ(asides.size(), 1u);
    EXPECT_EQ(reliability::readFile(asides.front()), damaged) << "the bad file is kept as it was";
    EXPECT_NE(first.err.find(asides.front().filename().string()), std::string::npos)
        << "the message names where the file went: " << first.err;

    // The fresh store is a good one: the next run reads it quietly.
    const auto second = reliability::runKerbside(
        args(dataDir), "{\"op\":\"prefs.get\",\"key\":\"GameCash\"}\n", scratch.path());
    EXPECT_EQ(second.status.code, 0);
    EXPECT_EQ(second.out, "{\"int\":5,\"ok\":true}\n");
    EXPECT_TRUE(errorLines(second.err).empty()) << second.err;
}

INSTANTIATE_TEST_SUITE_P(Damages, DamagedPrefsFile,
                         ::testing::Values(Damage{"TruncatedToItsHeader", firstHundredBytes},
                                           Damage{"TruncatedToHalf", firstHalf},
                                           Damage{"TablePageZeroed", pageZeroed},
                                           Damage{"RandomGarbage", garbage},
                                           Damage{"ATextFile", textFile}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

}  // namespace
