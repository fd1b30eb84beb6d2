#pragma once
// Object paths: "/Root/Child[2]/Leaf" names an object by the names along its parent chain.
//
// Each step is a name, optionally followed by "[k]" to pick the k-th (from 0) of the
// siblings with that name; without it the first one wins. The engine's lookups and the
// scene loader share these rules, so a path that works in a scene file works in code.

#include <string>
#include <string_view>
#include <vector>

namespace platform {

class GameObject;

namespace paths {

/// One step of a path: a name and which of the siblings of that name it picks.
struct Step {
    std::string_view name;
    int index = 0;
};

/// Splits "Name" or "Name[k]"; false for an empty name or a malformed index.
bool parseStep(std::string_view text, Step& out);

/// The step's object among candidates (destroyed objects skipped), or null.
GameObject* pick(const std::vector<GameObject*>& candidates, const Step& step);

/// Resolves "/A/B[1]/C" against the given roots; null when the path is malformed or
/// nothing matches.
GameObject* findAbsolute(const std::vector<GameObject*>& roots, std::string_view path);

/// Resolves "A/B[1]" below `from`; an empty path is `from` itself. Null when malformed
/// or nothing matches.
GameObject* findBelow(GameObject& from, std::string_view relative);

/// The absolute path that findAbsolute(roots, ...) resolves back to `object`, with "[k]"
/// only where an earlier sibling has the same name.
std::string absolutePath(const GameObject& object, const std::vector<GameObject*>& roots);

}  // namespace paths
}  // namespace platform
