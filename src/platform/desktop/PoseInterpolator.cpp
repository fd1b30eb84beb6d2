#include "PoseInterpolator.h"

#include <algorithm>
#include <cmath>

#include "WorldView.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Physics.h"

namespace platform::desktop {
namespace {

float shortestTurn(float from, float to) {
    float d = std::fmod(to - from, 360.0f);
    if (d > 180.0f) {
        d -= 360.0f;
    } else if (d < -180.0f) {
        d += 360.0f;
    }
    return d;
}

bool samePose(Vec2 a, float ha, Vec2 b, float hb) {
    return (a - b).length() < 1e-5f && std::fabs(shortestTurn(ha, hb)) < 1e-3f;
}

}  // namespace

void PoseInterpolator::afterFrame(const Engine& engine) {
    ++frame_;
    const float alpha = engine.physicsInterpolation();
    // Steps taken this frame, from how far the accumulator moved (none when no frame ran
    // since the last call).
    int steps = 0;
    if (engine.frameCount() != engineFrame_) {
        const float advanced = lastAlpha_ + engine.deltaTime() / Engine::kFixedStep - alpha;
        steps = std::max(0, static_cast<int>(std::lround(advanced)));
    }
    engineFrame_ = engine.frameCount();
    lastAlpha_ = alpha;

    for (RigidBody* body : engine.findObjectsOfType<RigidBody>()) {
        if (!body->enabled() || body->bodyType == BodyType::Static) {
            continue;
        }
        const GameObject& object = body->gameObject();
        const Pose now{object.position().ground(), object.rotation().yawDegrees()};
        auto [it, added] = tracks_.try_emplace(object.id());
        Track& track = it->second;
        // A body can move no further in its steps than its speed takes it; anything more was
        // a move by code (a reset, a teleport) and is drawn at once.
        const float reach =
            body->velocity().length() * Engine::kFixedStep * static_cast<float>(steps) * 1.5f +
            0.05f;
        const bool jumped = (now.position - track.current.position).length() > reach;
        if (!added && !jumped && steps > 0) {
            // With several steps in one frame the pose one step back lies on the way.
            const float t = static_cast<float>(steps - 1) / static_cast<float>(steps);
            track.previous.position =
                track.current.position + (now.position - track.current.position) * t;
            track.previous.heading =
                track.current.heading + shortestTurn(track.current.heading, now.heading) * t;
            track.current = now;
        } else if (added || jumped ||
                   !samePose(track.current.position, track.current.heading, now.position,
                             now.heading)) {
            track.previous = track.current = now;
        }
        track.seen = frame_;
    }
    std::erase_if(tracks_, [this](const auto& entry) { return entry.second.seen != frame_; });
}

Affine2 PoseInterpolator::correction(const GameObject& object, float alpha) const {
    for (const GameObject* o = &object; o != nullptr; o = o->parent()) {
        const auto it = tracks_.find(o->id());
        if (it == tracks_.end()) {
            continue;
        }
        const Track& t = it->second;
        const Vec2 p = t.previous.position + (t.current.position - t.previous.position) * alpha;
        const float h =
            t.previous.heading + shortestTurn(t.previous.heading, t.current.heading) * alpha;
        return poseTransform(p, h) * poseTransform(t.current.position, t.current.heading).inverse();
    }
    return {};
}

}  // namespace platform::desktop
