/*
 * Reads the player's own level files, checks them and appends them to the built-in levels.
 * UserLevels::reload turns each good file into a catalogue entry and each refused one into a
 * Problem, and keeps the result in one shared state. The catalogue source added by registerWith
 * hands out those entries and records how many built-in levels precede them, which is what turns a
 * file into a level index and back. Until that source has run, levelIndexOf and fileOf find
 * nothing. If a level holder already exists, a reload refreshes its tail too.
 */
#include "data/UserLevels.h"

#include <algorithm>
#include <memory>
#include <system_error>

#include "data/GameData.h"
#include "data/GameKeys.h"
#include "platform/core/ContentJson.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/Translations.h"
#include "platform/core/TypeRegistry.h"

namespace {

using platform::json;

constexpr const char* kLevelsCatalogue = "levels";
// How long the message about files that did not load stays up, in seconds.
constexpr float kProblemMessageSeconds = 10.0f;

// files[k] and entries[k] are the same level, whose index is firstIndex + k; code that changes one
// list must change the other alike.
struct Loaded {
    std::vector<std::string> files;
    std::shared_ptr<const json> entries = std::make_shared<const json>(json::array());
    std::vector<UserLevels::Problem> problems;
    int firstIndex = -1;  // the levels catalogue's own entries, as the last scene built saw it
    std::string lastShown;
};

// One state for the whole process, shared by every engine in it and built at first use.
Loaded& loaded() {
    static Loaded state;
    return state;
}

// A field check failing: "info.levelTitle: expected a string, got 3".
struct FieldError {
    std::string what;
};

std::string kindOf(const json& value) {
    if (value.is_object()) {
        return "an object";
    }
    if (value.is_array()) {
        return "a list";
    }
    return value.is_number() ? "a number" : value.dump();
}

// A null value means the field is absent; otherwise the message tells what was found. Because it
// throws, callers may dereference the field right after the check.
void expect(bool ok, const std::string& field, const std::string& wanted, const json* value) {
    if (!ok) {
        throw FieldError{field + ": " +
                         (value == nullptr ? "missing, expected " + wanted
                                           : "expected " + wanted + ", got " + kindOf(*value))};
    }
}

// The level record: the fields GameData reads, and no others (the loader refuses others).
void checkInfo(const json& entry) {
    const auto info = entry.find("info");
    // Must come before the loop: it throws when info is missing or not an object, and the
    // iteration below relies on that.
    expect(info != entry.end() && info->is_object(), "info", "an object",
           info != entry.end() ? &*info : nullptr);
    for (auto it = info->begin(); it != info->end(); ++it) {
        const std::string& key = it.key();
        const bool known = key == "levelNo" || key == "levelTitle" || key == "levelObjective" ||
                           key == "levelCashReward" || key == "parTime";
        if (!known) {
            throw FieldError{"info." + key +
                             ": not a field of a level (levelNo, levelTitle, levelObjective, "
                             "levelCashReward, parTime)"};
        }
    }
    for (const char* text : {"levelTitle", "levelObjective"}) {
        const auto v = info->find(text);
        expect(v != info->end() && v->is_string(), std::string("info.") + text, "a string",
               v != info->end() ? &*v : nullptr);
    }
    if (const auto v = info->find("levelNo"); v != info->end()) {
        expect(v->is_string(), "info.levelNo", "a string", &*v);
    }
    const auto reward = info->find("levelCashReward");
    expect(reward != info->end() && reward->is_number_integer(), "info.levelCashReward",
           "a whole number", reward != info->end() ? &*reward : nullptr);
    if (const auto par = info->find("parTime"); par != info->end()) {
        // Both ends count: 0 and 3600 pass, 3601 is refused. The bounds match the parTime range in
        // DataTypes.cpp.
        expect(par->is_number() && par->get<double>() >= 0.0 && par->get<double>() <= 3600.0,
               "info.parTime", "a number of seconds from 0 to 3600", &*par);
    }
}

// The route the autopilot drives, when the file gives one.
void checkRoute(const json& entry) {
    if (const auto gear = entry.find("parkGear"); gear != entry.end()) {
        expect(gear->is_string() && (*gear == "D" || *gear == "R"), "parkGear", "\"D\" or \"R\"",
               &*gear);
    }
    const auto points = entry.find("waypoints");
    if (points == entry.end()) {
        return;
    }
    expect(points->is_array(), "waypoints", "a list of points [x, z]", &*points);
    for (std::size_t i = 0; i < points->size(); ++i) {
        const json& p = (*points)[i];
        // The size is tested before the elements, so [4] is refused without reading p[1]. [4, 7]
        // and [4, 7, "R"] pass; [4, 7, "X"] does not.
        const bool ok = p.is_array() && (p.size() == 2 || p.size() == 3) && p[0].is_number() &&
                        p[1].is_number() &&
                        (p.size() == 2 || (p[2].is_string() && (p[2] == "D" || p[2] == "R")));
        expect(ok, "waypoints." + std::to_string(i), "[x, z] or [x, z, \"R\"]", &p);
    }
}

void checkLayout(const json& entry) {
    const auto layout = entry.find("layout");
    expect(layout != entry.end() && layout->is_object(), "layout",
           "an object (the level's objects)", layout != entry.end() ? &*layout : nullptr);
    const auto children = layout->find("children");
    const bool hasEndPoint =
        children != layout->end() && children->is_array() &&
        std::any_of(children->begin(), children->end(), [](const json& child) {
            // is_object comes first because value() throws on anything else. Only direct children
            // are looked at, so an EndPoint nested deeper does not count.
            return child.is_object() && child.value("name", json()) == "EndPoint";
        });
    if (!hasEndPoint) {
        throw FieldError{"layout: needs a direct child named \"EndPoint\", the parking bay"};
    }
}

// The entry one file makes, or a problem naming the file and the field.
json entryOf(platform::Engine& engine, const std::filesystem::path& file,
             const std::string& label) {
    const json entry = platform::readContentJson(file, label);
    // The check functions know the field but not the file; the catch below puts the label in front
    // and turns the error into the ContentError that reload collects.
    try {
        if (!entry.is_object()) {
            throw FieldError{"expected one level, an object with \"info\" and \"layout\""};
        }
        checkInfo(entry);
        checkLayout(entry);
        checkRoute(entry);
    } catch (const FieldError& e) {
        throw platform::ContentError(label + ": " + e.what);
    }
    // The layout is built off-stage as the driving scene would build it; the loader's own
    // message names the file, the object and the field.
    platform::SceneLoader::check(engine, entry.at("layout"), label);
    // Works on a copy, so that the set title and the reward replace whatever the file gave for
    // them.
    json made = entry;
    made["set"] = UserLevels::kSetTitle;
    // A player's own level pays no cash: a file could name any reward.
    made["info"]["levelCashReward"] = 0;
    return made;
}

// The persistent level holder was filled when its scene was built; the players' levels at
// its end follow the folder as read now.
void updateLevelHolder(const Loaded& state) {
    if (GameData::instance == nullptr || state.firstIndex < 0) {
        return;
    }
    GameData& holder = *GameData::instance;
    const auto builtIn = static_cast<std::size_t>(state.firstIndex);
    // Drops the player levels added earlier and never grows the list. With 12 built-in levels and
    // 3 old ones, 15 shrinks to 12; 2 new files then make 14.
    holder.allLevelInformation.resize(std::min(builtIn, holder.allLevelInformation.size()));
    holder.levelSetTitles.resize(std::min(builtIn, holder.levelSetTitles.size()));
    if (holder.allLevelInformation.size() != builtIn || holder.levelSetTitles.size() != builtIn) {
        return;  // not filled from the levels catalogue: nothing lines up to extend
    }
    for (const json& entry : *state.entries) {
        const json& info = entry.at("info");
        Level::LevelInformation level;
        // levelNo and parTime may be absent and get defaults; checkInfo has made sure of the other
        // three info fields, so at() finds them.
        level.levelNo = info.value("levelNo", "");
        level.levelTitle = info.at("levelTitle").get<std::string>();
        level.levelObjective = info.at("levelObjective").get<std::string>();
        level.levelCashReward = info.at("levelCashReward").get<int>();
        level.parTime = info.value("parTime", 0.0f);
        holder.allLevelInformation.push_back(std::move(level));
        holder.levelSetTitles.push_back(entry.at("set").get<std::string>());
    }
}

void report(platform::Engine& engine, const std::vector<UserLevels::Problem>& problems) {
    for (const UserLevels::Problem& p : problems) {
        platform::log::warning("a level of your own was left out: " + p.message);
    }
    std::vector<platform::Message> lines;
    if (!problems.empty()) {
        // Only the first problem is spelled out: 3 refused files give its message and a line
        // saying that 2 more could not be loaded.
        lines.push_back({platform::tr("Could not load %s"), {problems.front().message}});
    }
    if (problems.size() > 1) {
        lines.push_back({platform::tr("%s more of your levels could not be loaded."),
                         {std::to_string(problems.size() - 1)}});
    }
    std::string text;
    for (const platform::Message& line : lines) {
        text += (text.empty() ? "" : "\n") + line.english();
    }
    Loaded& state = loaded();
    // Shown only when the text differs from the last one, so repeated reloads do not nag. A reload
    // without problems stores an empty text, so the same problem coming back later is shown again.
    if (text != state.lastShown) {
        if (!lines.empty()) {
            engine.showMessage(std::move(lines), kProblemMessageSeconds);
        }
        state.lastShown = text;
    }
}

}  // namespace

std::filesystem::path UserLevels::folder(const platform::Engine& engine) {
    const std::filesystem::path& data = engine.dataDirectory();
    return data.empty() ? std::filesystem::path() : data / kFolderName;
}

std::vector<UserLevels::Problem> UserLevels::reload(platform::Engine& engine) {
    const std::filesystem::path dir = folder(engine);
    std::vector<std::filesystem::path> paths;
    std::error_code ec;
    if (!dir.empty()) {
        // With ec passed in, a missing folder gives an empty loop instead of an exception, and so
        // no levels.
        for (const auto& item : std::filesystem::directory_iterator(dir, ec)) {
            if (item.path().extension() == ".json" && item.is_regular_file(ec)) {
                paths.push_back(item.path());
            }
        }
    }
    // Directory order is unspecified; sorting by name keeps each file's level index the same from
    // one reload to the next while the folder is unchanged.
    std::sort(paths.begin(), paths.end(), [](const auto& a, const auto& b) {
        return a.filename().string() < b.filename().string();
    });
    std::vector<std::string> files;
    json entries = json::array();
    std::vector<Problem> problems;
    for (const std::filesystem::path& path : paths) {
        const std::string name = path.filename().string();
        const std::string label = std::string(kFolderName) + "/" + name;
        try {
            // entryOf throws before either push, so a refused file leaves both lists aligned and
            // costs only itself. An exception other than ContentError ends the reload before the
            // shared state changes.
            entries.push_back(entryOf(engine, path, label));
            files.push_back(name);
        } catch (const platform::ContentError& e) {
            problems.push_back(Problem{name, e.what()});
        }
    }
    Loaded& state = loaded();
    state.files = std::move(files);
    // The same levels keep the same list, so what scenes made from it stays theirs to reuse.
    if (*state.entries != entries) {
        // A changed list becomes a new object and is not edited in place, so whoever still holds
        // the old pointer keeps the entries it was built from.
        state.entries = std::make_shared<const json>(std::move(entries));
    }
    state.problems = problems;
    // Reads state.entries, so it must follow the swap above.
    updateLevelHolder(state);
    report(engine, problems);
    return problems;
}

// The reference is to the shared state: its contents change with the next reload or clear.
const std::vector<std::string>& UserLevels::files() {
    return loaded().files;
}

const std::vector<UserLevels::Problem>& UserLevels::problems() {
    return loaded().problems;
}

int UserLevels::levelIndexOf(const std::string& fileName) {
    const Loaded& state = loaded();
    const auto it = std::find(state.files.begin(), state.files.end(), fileName);
    // -1 covers an unknown or refused file as well as a call before the catalogue source has run.
    if (state.firstIndex < 0 || it == state.files.end()) {
        return -1;
    }
    return state.firstIndex + static_cast<int>(it - state.files.begin());
}

std::string UserLevels::fileOf(int levelIndex) {
    const Loaded& state = loaded();
    // With firstIndex 12 and 3 files, index 13 gives the second file, while 11 and 15 give an
    // empty name.
    const int k = levelIndex - state.firstIndex;
    if (state.firstIndex < 0 || k < 0 || k >= static_cast<int>(state.files.size())) {
        return "";
    }
    return state.files[static_cast<std::size_t>(k)];
}

int UserLevels::prepareTestDrive(platform::Engine& engine, const std::string& fileName) {
    // Reloading comes first because a new file can shift the positions of those sorted after it.
    // If the file is missing or refused, the saved selection stays as it was.
    reload(engine);
    const int index = levelIndexOf(fileName);
    if (index >= 0) {
        engine.prefs().setInt(GameKeys::LastLevelSelectedIndex, index);
    }
    return index;
}

void UserLevels::registerWith(platform::TypeRegistry& types) {
    types.addCatalogueSource(kLevelsCatalogue, [](platform::Engine&, std::size_t fileEntries) {
        Loaded& state = loaded();
        // fileEntries counts the catalogue's own entries, so it is also the index of the first
        // player level.
        state.firstIndex = static_cast<int>(fileEntries);
        return state.entries;
    });
}

void UserLevels::clear() {
    Loaded& state = loaded();
    // firstIndex falls back to -1, so no index resolves until the catalogue source runs again; an
    // existing GameData holder keeps its levels.
    state = Loaded{};
}
