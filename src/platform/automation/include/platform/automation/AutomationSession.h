#pragma once
// The automation driver: the headless game, played from a script.
//
// A session answers one JSON request object with one JSON answer object. Every answer has
// "ok": true, or "ok": false with "error" saying in a sentence what is wrong; a bad request
// changes nothing and the session goes on. The same session serves the line protocol of
// `kerbside --headless --automation` (runAutomationLoop) and the C++ tests, so both speak
// one vocabulary. The operations and their arguments are documented in docs/automation.md.
//
// Later layers add what their behaviours bring with addOperation() (the vehicle's "input"
// and "gear", the desktop renderer's "screenshot") and addStateField() (the vehicle
// package's "controlMode"); until then those operations answer a clear error.

#include <functional>
#include <iosfwd>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace platform {

class HeadlessRuntime;
class Engine;
class GameObject;
class Component;

/// Thrown by operation handlers for a bad request; the message becomes "error".
class AutomationError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class AutomationSession {
  public:
    /// Answers the request's extra fields (merged into {"ok": true}); throws AutomationError.
    using Handler = std::function<nlohmann::json(const nlohmann::json& request)>;

    explicit AutomationSession(HeadlessRuntime& runtime);

    /// One request, one answer. Never throws.
    nlohmann::json handle(const nlohmann::json& request);
    /// One line of the protocol: parses it (malformed JSON is a bad request) and answers.
    nlohmann::json handleLine(std::string_view line);

    void addOperation(const std::string& op, Handler handler);
    /// Says why a player could not reach a control now (an overlay over it), or "" when
    /// they could. "press" refuses unreachable controls. Without one, every active and
    /// interactable control is reachable (the headless engine lays nothing out).
    using ReachCheck = std::function<std::string(const Component& control)>;
    void setReachCheck(ReachCheck check) { reachCheck_ = std::move(check); }
    std::string unreachableBecause(const Component& control) const {
        return reachCheck_ ? reachCheck_(control) : std::string();
    }
    /// A field of the "state" answer, computed when asked (null when it has no value).
    void addStateField(const std::string& name, std::function<nlohmann::json()> value);

    bool quitRequested() const { return quit_; }
    bool started() const { return started_; }
    void markStarted() { started_ = true; }
    /// Throws unless the game has been started (operations that run frames need it).
    void checkStarted(const std::string& op) const { requireStarted(op); }
    /// Adds the registered extra state fields to a "state" answer.
    void addStateFields(nlohmann::json& answer) const {
        for (const auto& [name, value] : stateFields_) {
            answer[name] = value();
        }
    }
    Engine& engine();
    HeadlessRuntime& runtime() { return runtime_; }

    // Shared lookups for handlers (throw AutomationError with a helpful sentence).
    GameObject& objectAt(const nlohmann::json& request, const char* key);
    /// The one behaviour of `typeName` on an object active in the hierarchy, or on the
    /// object at `path` when given.
    Component& behaviourFor(const std::string& typeName, const nlohmann::json& request);
    /// The path findByPath() resolves back to the object (with "[k]" where names repeat).
    std::string pathOf(const GameObject& object) const;

  private:
    void registerCoreOperations();
    void requireStarted(const std::string& op) const;

    HeadlessRuntime& runtime_;
    std::map<std::string, Handler, std::less<>> handlers_;
    std::map<std::string, std::function<nlohmann::json()>> stateFields_;
    ReachCheck reachCheck_;
    bool started_ = false;
    bool quit_ = false;
};

/// Reads requests line by line from `in` and writes one answer line per request to `out`,
/// flushed at once, until end of input or a "quit" request. Returns the exit code (0).
int runAutomationLoop(AutomationSession& session, std::istream& in, std::ostream& out);

}  // namespace platform
