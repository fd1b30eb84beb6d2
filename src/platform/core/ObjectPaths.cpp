/*
 * Turns slash-separated paths into objects of the tree, and objects back into paths. Both lookups
 * hand walk a first candidate list, the roots or one object's children, and it parses a step,
 * picks a match and goes on among that match's children. A step is a name with an optional
 * zero-based index in brackets, counted over live siblings of that name; absolutePath counts the
 * same way when it writes one.
 */
#include "platform/core/ObjectPaths.h"

#include "platform/core/GameObject.h"

namespace platform::paths {

namespace {

// Six digits keep an index at 999999 or less, so the sum in parseStep can't overflow an int.
constexpr std::size_t kMaxIndexDigits = 6;

// Walks the '/'-separated steps of `steps` starting from the candidate list `first`.
GameObject* walk(const std::vector<GameObject*>& first, std::string_view steps) {
    const std::vector<GameObject*>* candidates = &first;
    GameObject* current = nullptr;
    std::size_t pos = 0;
    while (true) {
        const std::size_t slash = steps.find('/', pos);
        const std::size_t end = slash == std::string_view::npos ? steps.size() : slash;
        Step step;
        // An empty step, as in "a//b" or after a trailing slash, fails the whole lookup.
        if (!parseStep(steps.substr(pos, end - pos), step)) {
            return nullptr;
        }
        current = pick(*candidates, step);
        if (current == nullptr || slash == std::string_view::npos) {
            return current;
        }
        candidates = &current->children();
        pos = slash + 1;
    }
}

}  // namespace

bool parseStep(std::string_view text, Step& out) {
    out.index = 0;
    out.name = text;
    if (!text.empty() && text.back() == ']') {
        const std::size_t open = text.rfind('[');
        if (open == std::string_view::npos) {
            return false;
        }
        // For "Wheel[2]" the bracket is at 5 and the size is 8, so one character from position 6
        // is taken.
        const std::string_view digits = text.substr(open + 1, text.size() - open - 2);
        if (digits.empty() || digits.size() > kMaxIndexDigits) {
            return false;
        }
        int value = 0;
        for (char ch : digits) {
            if (ch < '0' || ch > '9') {
                return false;
            }
            value = value * 10 + (ch - '0');
        }
        out.index = value;
        out.name = text.substr(0, open);
    }
    return !out.name.empty();
}

GameObject* pick(const std::vector<GameObject*>& candidates, const Step& step) {
    int seen = 0;
    for (GameObject* c : candidates) {
        // Destroyed objects use up no index: of three with one name, the first destroyed, index 0
        // is the second.
        if (c->name() == step.name && !c->destroyed()) {
            if (seen == step.index) {
                return c;
            }
            ++seen;
        }
    }
    return nullptr;
}

GameObject* findAbsolute(const std::vector<GameObject*>& roots, std::string_view path) {
    if (path.size() < 2 || path.front() != '/') {
        return nullptr;
    }
    return walk(roots, path.substr(1));
}

GameObject* findBelow(GameObject& from, std::string_view relative) {
    if (relative.empty()) {
        return &from;
    }
    return walk(from.children(), relative);
}

std::string absolutePath(const GameObject& object, const std::vector<GameObject*>& roots) {
    std::string out;
    for (const GameObject* o = &object; o != nullptr; o = o->parent()) {
        const std::vector<GameObject*>& siblings = o->parent() ? o->parent()->children() : roots;
        int earlier = 0;
        bool found = false;
        for (const GameObject* s : siblings) {
            if (s == o) {
                found = true;
                break;
            }
            if (s->name() == o->name() && !s->destroyed()) {
                ++earlier;
            }
        }
        std::string step = "/" + o->name();
        // The first live match gets no suffix, since parseStep reads a bare name as index 0.
        if (found && earlier > 0) {
            step += "[" + std::to_string(earlier) + "]";
        }
        out.insert(0, step);
    }
    return out;
}

}  // namespace platform::paths
