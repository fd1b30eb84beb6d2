/*
 * Turns lines of JSON into operations on a game and writes one JSON answer line per request.
 * runAutomationLoop passes each line to handleLine, which checks size and nesting and parses it;
 * handle then finds the operation by name, runs its handler and turns the result or exception into
 * an answer. Handlers are registered at construction and can be replaced later by name. They share
 * the session's started and quit flags: operations that need a running game fail until "start" has
 * succeeded, and "quit" ends the loop once its answer is written.
 */
#include "platform/automation/AutomationSession.h"

#include <istream>
#include <ostream>

#include "AutomationOps.h"
#include "platform/automation/AutomationArgs.h"
#include "platform/core/ContentJson.h"
#include "platform/core/Engine.h"
#include "platform/core/ObjectPaths.h"
#include "platform/headless/HeadlessRuntime.h"

namespace platform {

using nlohmann::json;

namespace {
// Requests are small; anything far larger or deeper is refused before parsing.
constexpr std::size_t kMaxLineBytes = 1 << 20;
// handleLine's messages spell out both limits as 1 MiB (1 << 20 bytes) and 64 levels, so a change
// here needs one there too.
constexpr int kMaxDepth = 64;
// 36000 s at 1/60 s: the longest run a request may ask for, so no request runs for hours.
constexpr long long kMaxFramesPerRequest = 2160000;

json failure(const std::string& message) {
    return {{"ok", false}, {"error", message}};
}
}  // namespace

// The handlers registered here capture this session by reference, so it must stay at one address
// for as long as they can run. The runtime is held by reference too and must outlive the session.
AutomationSession::AutomationSession(HeadlessRuntime& runtime) : runtime_(runtime) {
    registerCoreOperations();
}

Engine& AutomationSession::engine() {
    return runtime_.engine();
}

// Registering a name again replaces the earlier handler, so the last registration wins.
void AutomationSession::addOperation(const std::string& op, Handler handler) {
    handlers_[op] = std::move(handler);
}

// Stores a function instead of a value, so the field can be worked out when it is asked for. As
// with operations, a repeated name replaces the earlier entry.
void AutomationSession::addStateField(const std::string& name, std::function<json()> value) {
    stateFields_[name] = std::move(value);
}

// Order matters because later names overwrite earlier ones: the placeholders come after the
// groups, so the real versions must be registered once this function has returned.
void AutomationSession::registerCoreOperations() {
    automation::registerFrameOperations(*this);
    automation::registerInspectOperations(*this);
    automation::registerControlOperations(*this);
    automation::registerServiceOperations(*this);
    automation::registerPhysicsOperations(*this);
    automation::registerTypeOperations(*this);
    automation::registerKeyOperations(*this);
    // Placeholders until the layers that bring them register the real ones.
    addOperation("input", [](const json&) -> json {
        throw AutomationError(
            "there is no vehicle package in this build, so 'input' has nothing to drive");
    });
    addOperation("gear", [](const json&) -> json {
        throw AutomationError(
            "there is no vehicle package in this build, so 'gear' has nothing to shift");
    });
    addOperation("screenshot", [](const json&) -> json {
        throw AutomationError("this build has no desktop renderer, so 'screenshot' cannot draw");
    });
    // Only sets a flag. The loop tests it before reading the next line, so this request still gets
    // its answer.
    addOperation("quit", [this](const json&) -> json {
        quit_ = true;
        return json::object();
    });
    addStateField("controlMode", [] { return json(nullptr); });
}

json AutomationSession::handle(const json& request) {
    if (!request.is_object()) {
        return failure("a request must be a JSON object like {\"op\": \"state\"}");
    }
    if (!request.contains("op") || !request["op"].is_string()) {
        return failure("the request has no \"op\" string naming the operation");
    }
    const std::string op = request["op"].get<std::string>();
    auto it = handlers_.find(op);
    if (it == handlers_.end()) {
        return failure("unknown op '" + op + "'");
    }
    // AutomationError is caught first because its text is already written for the script. Other
    // exceptions get the operation's name in front, since their text alone may not say what
    // failed.
    try {
        json extra = it->second(request);
        json answer = {{"ok", true}};
        if (extra.is_object()) {
            // The handler's keys are copied over the base answer, so a handler must not return a
            // key named "ok" unless it means to replace the status. An empty object yields just
            // {"ok": true}.
            for (auto e = extra.begin(); e != extra.end(); ++e) {
                answer[e.key()] = e.value();
            }
        }
        return answer;
    } catch (const AutomationError& e) {
        return failure(e.what());
    } catch (const std::exception& e) {
        return failure(op + " failed: " + e.what());
    }
}

// The size test comes first, so the nesting scan and the parser work on at most 1 MiB. Each
// problem becomes a failure answer rather than an exception.
json AutomationSession::handleLine(std::string_view line) {
    if (line.size() > kMaxLineBytes) {
        return failure("the request line is longer than 1 MiB");
    }
    if (nestsDeeperThan(line, kMaxDepth)) {
        return failure("the request nests deeper than 64 levels");
    }
    json request;
    try {
        request = json::parse(line);
    } catch (const json::exception& e) {
        // Parse errors, and numbers too large for any JSON type.
        return failure(std::string("malformed JSON: ") + e.what());
    }
    return handle(request);
}

void AutomationSession::requireStarted(const std::string& op) const {
    if (!started_) {
        throw AutomationError("'" + op + "' needs a running game: send {\"op\":\"start\"} first");
    }
}

std::string AutomationSession::pathOf(const GameObject& object) const {
    return paths::absolutePath(object, runtime_.engine().roots());
}

GameObject& AutomationSession::objectAt(const json& request, const char* key) {
    const std::string path = automation::stringArg(request, key);
    GameObject* object = engine().findByPath(path);
    if (object == nullptr) {
        throw AutomationError("no object at path '" + path + "'");
    }
    return *object;
}

// Picks the component in one of two ways. With "path", it is the first live one of that type on
// the object, even if the object is inactive. Without it, exactly one active object in the scene
// may match; none or several is an error.
Component& AutomationSession::behaviourFor(const std::string& typeName, const json& request) {
    // Tested first, so a misspelt type is reported as such and not as a component missing from the
    // scene.
    if (engine().types().find(typeName) == nullptr) {
        throw AutomationError("there is no type named '" + typeName + "'");
    }
    if (automation::has(request, "path")) {
        GameObject& object = objectAt(request, "path");
        for (const auto& c : object.components()) {
            if (!c->destroyed() && c->typeName() == typeName) {
                return *c;
            }
        }
        throw AutomationError("object " + pathOf(object) + " has no " + typeName);
    }
    std::vector<Component*> found;
    for (Component* c : engine().liveComponents()) {
        // Compares the exact type name and requires the whole parent chain to be active. A
        // component on an inactive object can still be reached by passing "path".
        if (c->typeName() == typeName && c->gameObject().activeInHierarchy()) {
            found.push_back(c);
        }
    }
    if (found.empty()) {
        throw AutomationError("no active object has a " + typeName);
    }
    if (found.size() > 1) {
        std::string list;
        // Lists the path of each match, so the script can choose one and send the request again.
        for (Component* c : found) {
            list += (list.empty() ? "" : ", ") + pathOf(c->gameObject());
        }
        throw AutomationError("several objects have a " + typeName + " (" + list +
                              "); pass \"path\" to pick one");
    }
    return *found.front();
}

namespace automation {

void registerFrameOperations(AutomationSession& s) {
    // The handlers copy this lambda because it is local to the function; the session reference
    // inside it stays valid after the function returns.
    auto frameAnswer = [&s] {
        Engine& e = s.engine();
        return json{{"scene", e.activeSceneName()}, {"frame", e.frameCount()}, {"time", e.time()}};
    };
    s.addOperation("start", [&s](const json& r) -> json {
        if (s.started()) {
            throw AutomationError("the game is already running; 'start' works once per process");
        }
        Engine& e = s.engine();
        // The default can be empty when there is no first scene, which is why the next test covers
        // an empty name as well as an unknown one.
        const std::string scene = has(r, "scene") ? stringArg(r, "scene") : e.scenes().firstScene();
        if (scene.empty() || !e.scenes().contains(scene)) {
            throw AutomationError("there is no scene named '" + scene + "'");
        }
        if (!e.loadSceneNow(scene)) {
            throw AutomationError("scene '" + scene + "' could not be loaded (the log says why)");
        }
        // Marked only after the scene has loaded, so a failed "start" can be tried again.
        s.markStarted();
        return {{"scene", scene}};
    });
    s.addOperation("frames", [&s, frameAnswer](const json& r) -> json {
        s.checkStarted("frames");
        // A count of 0 is allowed and answers with the current scene, frame and time without
        // advancing anything.
        const long long count = integerArg(r, "count", 0, 1000000);
        const auto dt = static_cast<float>(optionalNumber(r, "dt", 1.0 / 60.0, 1e-6, 1.0));
        for (long long i = 0; i < count; ++i) {
            s.engine().tick(dt);
        }
        return frameAnswer();
    });
    // Rounds a partial frame up: 0.5 s at dt 0.2 is 2.5, so 3 frames run. Subtracting 1e-9 first
    // absorbs division error; a quotient of 60.0000000001 still gives 60 frames, not 61.
    s.addOperation("run", [&s, frameAnswer](const json& r) -> json {
        s.checkStarted("run");
        const double seconds = numberArg(r, "seconds", 0.0, 36000.0);
        const double dt = optionalNumber(r, "dt", 1.0 / 60.0, 1e-6, 1.0);
        // Count frames rather than summing floats, so a run of 1 s at 1/60 is 60 frames.
        const auto count = static_cast<long long>(std::ceil(seconds / dt - 1e-9));
        // The argument ranges alone would allow 36000 s at a dt of 1e-6, which is 36 billion
        // frames, so the product needs its own limit before the loop starts.
        if (count > kMaxFramesPerRequest) {
            throw AutomationError(
                "that is " + std::to_string(count) + " frames; one request runs at most " +
                std::to_string(kMaxFramesPerRequest) + " (raise dt or split the run)");
        }
        for (long long i = 0; i < count; ++i) {
            s.engine().tick(static_cast<float>(dt));
        }
        return frameAnswer();
    });
    s.addOperation("until", [&s, frameAnswer](const json& r) -> json {
        s.checkStarted("until");
        const std::string scene = stringArg(r, "scene");
        const double limit = numberArg(r, "max_seconds", 0.0, 36000.0);
        const double dt = optionalNumber(r, "dt", 1.0 / 60.0, 1e-6, 1.0);
        // Checked up front because the loop below would otherwise tick that often if the scene
        // never came up.
        if (limit / dt > static_cast<double>(kMaxFramesPerRequest)) {
            throw AutomationError("max_seconds / dt is more than " +
                                  std::to_string(kMaxFramesPerRequest) +
                                  " frames; raise dt or lower max_seconds");
        }
        // Adds up simulated time, not wall clock time. The scene is tested before the limit, so
        // one already running answers without a tick, and a limit of 0 is a pure check. The last
        // tick may pass the limit: with 0.1 s and dt 0.04, three frames run, to 0.12.
        double waited = 0.0;
        while (s.engine().activeSceneName() != scene) {
            if (waited >= limit) {
                throw AutomationError("scene '" + scene + "' was not running after " +
                                      std::to_string(limit) + " s (running: '" +
                                      s.engine().activeSceneName() + "')");
            }
            s.engine().tick(static_cast<float>(dt));
            waited += dt;
        }
        return frameAnswer();
    });
    // Does not ask for a started game, so a script can query it before "start".
    s.addOperation("state", [&s, frameAnswer](const json&) -> json {
        Engine& e = s.engine();
        json answer = frameAnswer();
        answer["timeScale"] = jsonFloat(e.timeScale());
        auto load = e.pendingLoad();
        answer["loading"] =
            load ? json{{"scene", load->sceneName()}, {"progress", jsonFloat(load->progress())}}
                 : json(nullptr);
        // True if either side asked to stop: the game through its application, or the script
        // through "quit".
        answer["quit"] = s.runtime().app().quitRequested() || s.quitRequested();
        answer["message"] = e.message().empty() ? json(nullptr) : json(e.shownMessage());
        s.addStateFields(answer);
        return answer;
    });
}

}  // namespace automation

// Returns 0 both after "quit" and at the end of the input; failed requests show up in their
// answers, not in the result.
int runAutomationLoop(AutomationSession& session, std::istream& in, std::ostream& out) {
    std::string line;
    while (!session.quitRequested() && std::getline(in, line)) {
        // getline removes only the newline, so input with CRLF endings would otherwise keep a
        // carriage return.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.find_first_not_of(" \t") == std::string::npos) {
            continue;  // blank lines are not requests
        }
        json answer;
        try {
            answer = session.handleLine(line);
        } catch (const std::exception& e) {
            // handleLine answers every bad request itself; this is the last guard.
            answer = {{"ok", false}, {"error", std::string("internal error: ") + e.what()}};
        }
        // The indent of -1 keeps the answer on one line. The replace handler swaps invalid UTF-8
        // for a substitute character; the default would throw, and this call is outside the try
        // block.
        out << answer.dump(-1, ' ', false, json::error_handler_t::replace) << '\n';
        // Flushed after each answer, so a script that waits for the reply before sending its next
        // request is not left hanging on buffered output.
        out.flush();
    }
    return 0;
}

}  // namespace platform
