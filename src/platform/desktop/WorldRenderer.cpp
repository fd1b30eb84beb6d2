#include "WorldRenderer.h"

#include <algorithm>
#include <vector>

#include "Clip.h"
#include "Icons.h"
#include "Looks.h"
#include "Painter.h"
#include "Patterns.h"
#include "platform/Engine.h"
#include "platform/Palette.h"
#include "platform/Rendering.h"

namespace platform::desktop {
namespace {

constexpr Color kNoMaterial{0.55f, 0.58f, 0.63f, 1.0f};

struct Drawable {
    const Renderer* shape = nullptr;
    const SpriteRenderer* sprite = nullptr;
    int layer = 0;
};

std::vector<Drawable> collect(const Engine& engine) {
    std::vector<Drawable> out;
    for (Component* c : engine.liveComponents()) {
        if (c->destroyed() || !c->isActiveAndEnabled()) {
            continue;
        }
        if (const auto* r = dynamic_cast<const Renderer*>(c)) {
            out.push_back({r, nullptr, r->layer});
        } else if (const auto* s = dynamic_cast<const SpriteRenderer*>(c)) {
            out.push_back({nullptr, s, s->layer});
        }
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const Drawable& a, const Drawable& b) { return a.layer < b.layer; });
    return out;
}

std::vector<Vec2> groundPoints(const std::vector<Vec3>& points) {
    std::vector<Vec2> out;
    out.reserve(points.size());
    for (const Vec3& p : points) {
        out.push_back(p.ground());
    }
    return out;
}

std::vector<Vec2> box(float x0, float z0, float x1, float z1) {
    return {{x0, z0}, {x1, z0}, {x1, z1}, {x0, z1}};
}

}  // namespace

void WorldRenderer::draw(GpuBatch& batch, const Engine& engine, const CameraView& view,
                         const PoseInterpolator* poses) {
    const float alpha = engine.physicsInterpolation();
    // World shapes may reach far beyond the window (the ground); what lies outside is cut
    // away, so neither the GPU nor the software rasteriser sees coordinates in the
    // thousands of pixels off-screen.
    const float margin = 8.0f;
    const float right = static_cast<float>(view.width) + margin;
    const float bottom = static_cast<float>(view.height) + margin;
    auto onScreen = [&](const Mesh& mesh) {
        // Most meshes lie wholly inside: they need no cutting.
        for (const Vertex& v : mesh.vertices) {
            if (v.x < -margin || v.y < -margin || v.x > right || v.y > bottom) {
                return clipToRect(mesh, -margin, -margin, right, bottom);
            }
        }
        return mesh;
    };
    const Affine2& now = view.worldToScreen;
    const bool still = now.a == lastView_.a && now.b == lastView_.b && now.c == lastView_.c &&
                       now.d == lastView_.d && now.tx == lastView_.tx && now.ty == lastView_.ty &&
                       view.width == lastWidth_ && view.height == lastHeight_;
    lastView_ = now;
    lastWidth_ = view.width;
    lastHeight_ = view.height;
    for (const Drawable& d : collect(engine)) {
        const Component& component = d.shape != nullptr ? static_cast<const Component&>(*d.shape)
                                                        : static_cast<const Component&>(*d.sprite);
        const GameObject& object = component.gameObject();
        Affine2 ground = groundTransform(object);
        if (poses != nullptr) {
            ground = poses->correction(object, alpha) * ground;
        }
        const Affine2 toScreen = view.worldToScreen * ground;
        const float pixelScale = toScreen.maxScale();
        const Color tint = inheritedTint(object);
        Mesh mesh;
        Painter painter(mesh);

        if (d.sprite != nullptr) {
            const SpriteRenderer& s = *d.sprite;
            const Color c = palette::multiply(s.color, tint);
            const float w = s.size.x;
            const float h = s.size.z;
            const std::uint64_t key =
                still ? DrawKey(20).add(toScreen).add(c).add(w).add(h).add(s.icon).value() : 0;
            if (key != 0 && batch.replay(key)) {
                continue;
            }
            const float side = std::min(w, h);
            if (s.icon.empty() ||
                !drawIcon(painter, s.icon, toScreen * Affine2::scale(side, side), c)) {
                const float r = side * 0.15f;
                painter.fillConvex(
                    transformed(roundedRectOutline(-w * 0.5f, -h * 0.5f, w, h, r,
                                                   std::max(2, circleSegments(r * pixelScale) / 4)),
                                toScreen),
                    c);
            }
            batch.draw(onScreen(mesh), nullptr, nullptr, key);
            continue;
        }

        const Renderer& r = *d.shape;
        const Material* material = r.material;
        Color colour =
            material != nullptr
                ? material->color
                : (r.shape == Renderer::Shape::Marking ? palette::kPaintWhite : kNoMaterial);
        const Texture* texture = material != nullptr ? material->mainTexture : nullptr;
        const PatternCache::Pattern* pattern = nullptr;
        if (texture != nullptr) {
            pattern = patterns_.pattern(*texture);
            if (pattern == nullptr) {
                colour = palette::multiply(colour, texture->primary);
            } else {
                // Pattern coordinates in world units of the object's own frame.
                const Affine2 fromScreen = toScreen.inverse();
                const float sx = Vec2{ground.a, ground.b}.length();
                const float sz = Vec2{ground.c, ground.d}.length();
                const float period = std::max(texture->tile, 1e-3f) * kPeriodTiles;
                painter.setUvMap([fromScreen, sx, sz, period](Vec2 p) {
                    const Vec2 local = fromScreen.apply(p);
                    return Vec2{local.x * sx / period, -local.y * sz / period};
                });
            }
        }
        colour = palette::multiply(colour, tint);

        std::uint64_t key = 0;
        if (still) {
            DrawKey k(21);
            k.add(toScreen).add(ground).add(colour).add(static_cast<int>(r.shape));
            k.add(r.size.x).add(r.size.z).add(r.cornerRadius).add(r.lineWidth);
            k.add(static_cast<std::uint64_t>(r.points.size()));
            for (const Vec3& p : r.points) {
                k.add(p.x).add(p.z);
            }
            k.add(pattern != nullptr ? pattern->image.id : 0);
            k.add(texture != nullptr ? texture->tile : 0.0f);
            key = k.value();
            if (batch.replay(key, pattern != nullptr ? &pattern->image : nullptr)) {
                continue;
            }
        }

        const float w = r.size.x;
        const float h = r.size.z;
        switch (r.shape) {
            case Renderer::Shape::Rectangle:
                painter.fillConvex(
                    transformed(box(-w * 0.5f, -h * 0.5f, w * 0.5f, h * 0.5f), toScreen), colour);
                break;
            case Renderer::Shape::RoundedRectangle: {
                const float radius = r.cornerRadius;
                painter.fillConvex(
                    transformed(
                        roundedRectOutline(-w * 0.5f, -h * 0.5f, w, h, radius,
                                           std::max(2, circleSegments(radius * pixelScale) / 4)),
                        toScreen),
                    colour);
                break;
            }
            case Renderer::Shape::Circle: {
                const float radius = w * 0.5f;
                painter.fillConvex(transformed(ellipseOutline({0, 0}, radius, radius,
                                                              circleSegments(radius * pixelScale)),
                                               toScreen),
                                   colour);
                break;
            }
            case Renderer::Shape::Polygon:
                painter.fillPolygon(transformed(groundPoints(r.points), toScreen), colour);
                break;
            case Renderer::Shape::Line:
                painter.strokePolyline(transformed(groundPoints(r.points), toScreen),
                                       r.lineWidth * pixelScale, colour, false);
                break;
            case Renderer::Shape::Marking: {
                if (!r.points.empty()) {
                    painter.strokePolyline(transformed(groundPoints(r.points), toScreen),
                                           r.lineWidth * pixelScale, colour, false, false);
                    break;
                }
                const float lw = std::min({r.lineWidth, w * 0.5f, h});
                const float x0 = -w * 0.5f, x1 = w * 0.5f, z0 = -h * 0.5f, z1 = h * 0.5f;
                painter.fillConvex(transformed(box(x0, z0, x0 + lw, z1), toScreen), colour);
                painter.fillConvex(transformed(box(x1 - lw, z0, x1, z1), toScreen), colour);
                painter.fillConvex(transformed(box(x0 + lw, z1 - lw, x1 - lw, z1), toScreen),
                                   colour);
                break;
            }
        }
        if (pattern != nullptr) {
            batch.draw(wrapTextureCoordinates(onScreen(mesh)), pattern->texture, &pattern->image,
                       key);
        } else {
            batch.draw(onScreen(mesh), nullptr, nullptr, key);
        }
    }
}

}  // namespace platform::desktop
