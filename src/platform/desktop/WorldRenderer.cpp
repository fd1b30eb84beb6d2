/*
 * Draws the engine's live shapes and sprites from back to front by layer, in three steps. The
 * first, on the calling thread, fills one Job per drawable with its transform, colour, pattern and
 * replay key, and settles whether it can be seen and whether the batch still keeps it. The second
 * makes the missing meshes, on several threads when there are many, each touching only its own
 * job. The third hands the jobs to the batch in order, so the threads' timing cannot change what
 * covers what. The jobs persist between draws, so whatever a step reads must have been set anew in
 * that draw.
 */
#include "WorldRenderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Clip.h"
#include "Icons.h"
#include "Looks.h"
#include "Painter.h"
#include "Patterns.h"
#include "platform/core/Engine.h"
#include "platform/core/Palette.h"
#include "platform/core/Rendering.h"

namespace platform::desktop {
namespace {

// For shapes without a material; markings without one are painted white instead.
constexpr Color kNoMaterial{0.55f, 0.58f, 0.63f, 1.0f};
// Fewer meshes to make than this are made here: waking the helpers costs more.
constexpr std::size_t kShareOutMeshes = 32;

// Exactly one of the two pointers is set, and the code below tells shapes from sprites by which
// one is null. Neither is owned.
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
    // The sort must be stable: things on the same layer keep the order of liveComponents(), so
    // overlapping neighbours do not swap places from one draw to the next.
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

// The corners go round the outline in order, as fillConvex needs; swapping two of them would cross
// the edges.
std::vector<Vec2> box(float x0, float z0, float x1, float z1) {
    return {{x0, z0}, {x1, z0}, {x1, z1}, {x0, z1}};
}

}  // namespace

namespace {

// The world shape a job stands for, in window pixels, cut to the window (with a margin)
// and, when textured, split at the pattern's repeats.
void makeMesh(WorldRenderer::Job& job, const CameraView& view) {
    // World shapes may reach far beyond the window (the ground); what lies outside is cut
    // away, so neither the GPU nor the software rasteriser sees coordinates in the
    // thousands of pixels off-screen.
    const float margin = 8.0f;
    const float right = static_cast<float>(view.width) + margin;
    const float bottom = static_cast<float>(view.height) + margin;
    Mesh& mesh = job.mesh;
    // The job may still hold the mesh of whatever it stood for in an earlier draw.
    mesh.clear();
    Painter painter(mesh);
    const Affine2& toScreen = job.toScreen;
    const float pixelScale = toScreen.maxScale();
    const Color colour = job.colour;

    if (job.sprite != nullptr) {
        const SpriteRenderer& s = *job.sprite;
        const float w = s.size.x;
        const float h = s.size.z;
        const float side = std::min(w, h);
        // An icon is drawn square by the shorter side: a sprite of 2 by 1 units shows it 1 by 1.
        // An empty or unknown name falls through to a rounded rectangle of the full size.
        if (s.icon.empty() ||
            !drawIcon(painter, s.icon, toScreen * Affine2::scale(side, side), colour)) {
            const float r = side * 0.15f;
            painter.fillConvex(
                transformed(roundedRectOutline(-w * 0.5f, -h * 0.5f, w, h, r,
                                               std::max(2, circleSegments(r * pixelScale) / 4)),
                            toScreen),
                colour);
        }
    } else {
        const Renderer& r = *job.shape;
        if (job.pattern != nullptr) {
            // Pattern coordinates in world units of the object's own frame.
            const Affine2 fromScreen = toScreen.inverse();
            // The lengths of the ground transform's axes are the object's scale. Multiplying by
            // them makes a stretched object show more repeats rather than a stretched pattern.
            const float sx = Vec2{job.ground.a, job.ground.b}.length();
            const float sz = Vec2{job.ground.c, job.ground.d}.length();
            const float period = job.period;
            // Captured by value because these locals end with this block, while the painter calls
            // the map during the fills further down. At scale 2 and period 4, a local x of 6 gives
            // 6 * 2 / 4 = 3 repeats.
            painter.setUvMap([fromScreen, sx, sz, period](Vec2 p) {
                const Vec2 local = fromScreen.apply(p);
                return Vec2{local.x * sx / period, -local.y * sz / period};
            });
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
                // The outline is rounded in the object's own units, but its segment count comes
                // from the radius in pixels, so corners stay smooth when the view is close and
                // cheap when it is far.
                painter.fillConvex(
                    transformed(
                        roundedRectOutline(-w * 0.5f, -h * 0.5f, w, h, radius,
                                           std::max(2, circleSegments(radius * pixelScale) / 4)),
                        toScreen),
                    colour);
                break;
            }
            case Renderer::Shape::Circle: {
                // size.x is the diameter and size.z is ignored; mayReachWindow relies on the same
                // reading.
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
                // The points are already in pixels, so the width must be scaled too: 0.2 units at
                // 50 pixels per unit is a stroke of 10 pixels.
                painter.strokePolyline(transformed(groundPoints(r.points), toScreen),
                                       r.lineWidth * pixelScale, colour, false);
                break;
            case Renderer::Shape::Marking: {
                // With points a marking is an open polyline; without them it is a frame with two
                // sides and a bar at the high z end, open at the low one.
                if (!r.points.empty()) {
                    painter.strokePolyline(transformed(groundPoints(r.points), toScreen),
                                           r.lineWidth * pixelScale, colour, false, false);
                    break;
                }
                // Capped so that the two sides at most meet in the middle and the bar is no deeper
                // than the frame. With w 2.4, h 5 and a line width of 0.1, the sides cover x -1.2
                // to -1.1 and 1.1 to 1.2, and the bar z 2.4 to 2.5.
                const float lw = std::min({r.lineWidth, w * 0.5f, h});
                const float x0 = -w * 0.5f, x1 = w * 0.5f, z0 = -h * 0.5f, z1 = h * 0.5f;
                painter.fillConvex(transformed(box(x0, z0, x0 + lw, z1), toScreen), colour);
                painter.fillConvex(transformed(box(x1 - lw, z0, x1, z1), toScreen), colour);
                // The bar fits between the sides instead of running over them, as overlapping
                // corners would show darker or denser in translucent paint.
                painter.fillConvex(transformed(box(x0 + lw, z1 - lw, x1 - lw, z1), toScreen),
                                   colour);
                break;
            }
        }
    }
    // Most meshes lie wholly inside and are drawn as they are.
    for (const Vertex& v : mesh.vertices) {
        if (v.x < -margin || v.y < -margin || v.x > right || v.y > bottom) {
            // The loop has to end here: the assignment replaces the vertices it is walking over.
            mesh = clipToRect(mesh, -margin, -margin, right, bottom);
            break;
        }
    }
    // Done after the cut, so a huge ground is split only at the repeats near the window, not
    // across its whole extent.
    if (job.pattern != nullptr) {
        mesh = wrapTextureCoordinates(mesh);
    }
}

// How far past its outline the painter may draw, in window pixels: the feather's ring
// (its mitre is limited to about three times its width) with room to spare.
constexpr float kPaintedPastOutline = 8.0f;

// Whether any pixel of the job's shape may fall in the window: the box round its outline
// in the object's frame, taken to the window and widened by half a stroke and the feather.
// A shape wholly outside draws nothing (makeMesh cuts it all away), so it is not made.
// Sprites are always made: an icon's drawing is not bounded here.
bool mayReachWindow(const WorldRenderer::Job& job, const CameraView& view) {
    // The box below must cover whatever makeMesh draws for the same shape; a new shape, or a
    // changed use of size or points, has to be followed here or it may vanish near the window's
    // edge.
    if (job.shape == nullptr) {
        return true;
    }
    const Renderer& r = *job.shape;
    // The absolute value keeps x0 and z0 the low corner even for a negative size.
    float x0 = -std::fabs(r.size.x) * 0.5f;
    float z0 = -std::fabs(r.shape == Renderer::Shape::Circle ? r.size.x : r.size.z) * 0.5f;
    float x1 = -x0;
    float z1 = -z0;
    const bool byPoints = r.shape == Renderer::Shape::Polygon || r.shape == Renderer::Shape::Line ||
                          (r.shape == Renderer::Shape::Marking && !r.points.empty());
    if (byPoints) {
        // There is no first point to start the box from, so the shape is simply kept.
        if (r.points.empty()) {
            return true;
        }
        x0 = x1 = r.points.front().x;
        z0 = z1 = r.points.front().z;
        for (const Vec3& p : r.points) {
            x0 = std::min(x0, p.x);
            x1 = std::max(x1, p.x);
            z0 = std::min(z0, p.z);
            z1 = std::max(z1, p.z);
        }
    }
    const Affine2& toScreen = job.toScreen;
    // Half the stroke in pixels plus the feather: 0.2 units at 50 pixels per unit pads by 5 + 8 =
    // 13. Using the largest scale can only make the box too big, which costs a mesh but loses no
    // shape.
    const float pad =
        std::max(r.lineWidth, 0.0f) * toScreen.maxScale() * 0.5f + kPaintedPastOutline;
    float left = 0.0f, right = 0.0f, top = 0.0f, bottom = 0.0f;
    bool first = true;
    // The object may be turned on screen, so the window box has to come from all four corners, not
    // two opposite ones.
    for (const Vec2 corner : {Vec2{x0, z0}, Vec2{x1, z0}, Vec2{x1, z1}, Vec2{x0, z1}}) {
        const Vec2 q = toScreen.apply(corner);
        left = first ? q.x : std::min(left, q.x);
        right = first ? q.x : std::max(right, q.x);
        top = first ? q.y : std::min(top, q.y);
        bottom = first ? q.y : std::max(bottom, q.y);
        first = false;
    }
    // Written so that a NaN anywhere keeps the shape.
    return !(right + pad < 0.0f || bottom + pad < 0.0f ||
             left - pad > static_cast<float>(view.width) ||
             top - pad > static_cast<float>(view.height));
}

}  // namespace

void WorldRenderer::draw(GpuBatch& batch, const Engine& engine, const CameraView& view,
                         const PoseInterpolator* poses) {
    const float alpha = engine.physicsInterpolation();
    const Affine2& now = view.worldToScreen;
    // Keys are worked out only when the view equals the last draw's exactly. They contain the
    // screen transform, so under a moving camera they would change with each draw and hashing them
    // would gain nothing.
    const bool still = now.a == lastView_.a && now.b == lastView_.b && now.c == lastView_.c &&
                       now.d == lastView_.d && now.tx == lastView_.tx && now.ty == lastView_.ty &&
                       view.width == lastWidth_ && view.height == lastHeight_;
    lastView_ = now;
    lastWidth_ = view.width;
    lastHeight_ = view.height;

    // Everything that touches shared state (the pattern cache makes textures) or decides
    // about replay, in drawing order on this thread.
    const std::vector<Drawable> drawables = collect(engine);
    // The list only grows, so entries past the current drawables may be left from an earlier draw;
    // the loops below stop at drawables.size() for that reason.
    if (jobs_.size() < drawables.size()) {
        jobs_.resize(drawables.size());
    }
    for (std::size_t i = 0; i < drawables.size(); ++i) {
        const Drawable& d = drawables[i];
        Job& job = jobs_[i];
        const Component& component = d.shape != nullptr ? static_cast<const Component&>(*d.shape)
                                                        : static_cast<const Component&>(*d.sprite);
        const GameObject& object = component.gameObject();
        job.shape = d.shape;
        job.sprite = d.sprite;
        job.ground = groundTransform(object);
        if (poses != nullptr) {
            // The correction is applied after the object's own transform, moving the already
            // placed shape. Without poses the object is drawn where its transform puts it.
            job.ground = poses->correction(object, alpha) * job.ground;
        }
        job.toScreen = view.worldToScreen * job.ground;
        job.onScreen = mayReachWindow(job, view);
        // Cleared because the job is reused: a null pattern means an untextured shape, and a key
        // of 0 means the job takes no part in replay.
        job.pattern = nullptr;
        job.key = 0;
        const Color tint = inheritedTint(object);
        const SoftImage* image = nullptr;
        if (d.sprite != nullptr) {
            const SpriteRenderer& s = *d.sprite;
            job.colour = palette::multiply(palette::shown(s.color), tint);
            if (still && job.onScreen) {
                // Covers what makeMesh reads for a sprite; a new input there belongs here too.
                job.key = DrawKey(20)
                              .add(job.toScreen)
                              .add(job.colour)
                              .add(s.size.x)
                              .add(s.size.z)
                              .add(s.icon)
                              .value();
            }
        } else {
            const Renderer& r = *d.shape;
            const Material* material = r.material;
            Color colour =
                material != nullptr
                    ? palette::shown(material->color)
                    : (r.shape == Renderer::Shape::Marking ? palette::kPaintWhite : kNoMaterial);
            const Texture* texture = material != nullptr ? material->mainTexture : nullptr;
            if (texture != nullptr) {
                job.pattern = patterns_.pattern(*texture);
                // When no pattern can be had, the texture's primary colour stands in, multiplied
                // into the material's.
                if (job.pattern == nullptr) {
                    colour = palette::multiply(colour, texture->primary);
                } else {
                    // The floor keeps the period above zero, since makeMesh divides by it.
                    job.period = std::max(texture->tile, 1e-3f) * kPeriodTiles;
                    image = &job.pattern->image;
                }
            }
            job.colour = palette::multiply(colour, tint);
            if (still && job.onScreen) {
                DrawKey k(21);
                // The ground transform goes in besides the screen one because the pattern's
                // repeats depend on the object's scale in the world.
                k.add(job.toScreen).add(job.ground).add(job.colour).add(static_cast<int>(r.shape));
                k.add(r.size.x).add(r.size.z).add(r.cornerRadius).add(r.lineWidth);
                // The count goes in ahead of the coordinates, so the key also tells lists of
                // different length apart. Heights are left out, as the drawing uses only x and z.
                k.add(static_cast<std::uint64_t>(r.points.size()));
                for (const Vec3& p : r.points) {
                    k.add(p.x).add(p.z);
                }
                // A different pattern image or repeat must miss the old entry even when the
                // outline is the same.
                k.add(image != nullptr ? image->id : 0);
                k.add(image != nullptr ? job.period : 0.0f);
                job.key = k.value();
            }
        }
        // Only a first answer: the replay in the last loop can still fail, and the mesh is then
        // made there.
        job.kept = job.key != 0 && batch.kept(job.key, image);
    }

    // The meshes to make, on as many threads as the batch has when there are enough.
    std::vector<int>& todo = todo_;
    todo.clear();
    for (std::size_t i = 0; i < drawables.size(); ++i) {
        // Kept jobs are left out, so their mesh and converted data may be from an earlier draw.
        if (jobs_[i].onScreen && !jobs_[i].kept) {
            todo.push_back(static_cast<int>(i));
        }
    }
    const bool prepares = batch.prepares();
    // May run on several threads at once. That holds together because an index stands in the list
    // once, so no two calls share a job, and the list and the view are only read meanwhile.
    auto make = [&](int n) {
        Job& job = jobs_[static_cast<std::size_t>(todo[static_cast<std::size_t>(n)])];
        makeMesh(job, view);
        job.prepared = prepares;
        if (prepares) {
            batch.prepare(job.mesh, job.pattern != nullptr ? &job.pattern->image : nullptr,
                          job.converted);
        }
    };
    // With 31 meshes they are made on this thread, with 32 they are shared out.
    if (todo.size() >= kShareOutMeshes) {
        batch.parallel(static_cast<int>(todo.size()), make);
    } else {
        for (std::size_t n = 0; n < todo.size(); ++n) {
            make(static_cast<int>(n));
        }
    }

    // Back on one thread and in layer order, whichever mesh was finished first.
    for (std::size_t i = 0; i < drawables.size(); ++i) {
        Job& job = jobs_[i];
        if (!job.onScreen) {
            continue;
        }
        const SoftImage* image = job.pattern != nullptr ? &job.pattern->image : nullptr;
        if (job.kept && batch.replay(job.key, image)) {
            continue;
        }
        // Tested before `prepared`, which the making step did not set for a kept job: it may be
        // left from an earlier draw, along with outdated converted data.
        if (job.kept) {
            makeMesh(job, view);  // not kept after all: make it here
        } else if (job.prepared) {
            batch.draw(job.converted, image, job.key);
            continue;
        }
        // Reached when the batch does not prepare meshes, and for a mesh made just above. The key
        // goes along so that a later draw can replay it.
        batch.draw(job.mesh, job.pattern != nullptr ? job.pattern->texture : nullptr, image,
                   job.key);
    }
}

}  // namespace platform::desktop
