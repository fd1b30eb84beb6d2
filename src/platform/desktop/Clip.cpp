/*
 * Each operation goes triangle by triangle: a Cutter holds the triangle as a polygon and trims it
 * by one half-plane after another, then addFan turns what is left into triangles of a new mesh.
 * The input mesh is never changed. A side function is zero on the cutting line, positive on the
 * part to drop and linear in between, which is what lets clipPolygon find a crossing from two
 * values. Triangles that shared vertices in the input get their own copies in the output.
 */
#include "Clip.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <utility>
#include <vector>

namespace platform::desktop {
namespace {

constexpr float kPi = 3.14159265f;

Vertex lerp(const Vertex& a, const Vertex& b, float t) {
    auto mix = [t](float x, float y) { return x + (y - x) * t; };
    return {mix(a.x, b.x),
            mix(a.y, b.y),
            {mix(a.color.r, b.color.r), mix(a.color.g, b.color.g), mix(a.color.b, b.color.b),
             mix(a.color.a, b.color.a)},
            mix(a.u, b.u),
            mix(a.v, b.v)};
}

// Sutherland-Hodgman against one half-space: keeps the part of in[0..n) where side(v) <= 0,
// into `out` (which keeps its storage from one call to the next).
template <class Side>
void clipPolygon(const Vertex* in, std::size_t n, std::vector<Vertex>& out, Side side) {
    out.clear();
    for (std::size_t i = 0; i < n; ++i) {
        const Vertex& a = in[i];
        // The modulo joins the last vertex back to the first, so the closing edge is cut like the
        // others.
        const Vertex& b = in[(i + 1) % n];
        const float da = side(a);
        const float db = side(b);
        if (da <= 0.0f) {
            out.push_back(a);
        }
        // Both comparisons are strict: an endpoint on the line is kept by its own turn as `a`, and
        // a crossing there would add it twice. Opposite signs also mean da - db cannot be zero.
        if ((da < 0.0f && db > 0.0f) || (da > 0.0f && db < 0.0f)) {
            // With da = -2 and db = 6, t is -2 / -8 = 0.25, a quarter of the way from a to b.
            out.push_back(lerp(a, b, da / (da - db)));
        }
    }
}

// A triangle cut by up to four half-spaces, one after another. Every triangle of every
// textured mesh is cut at each texture period it crosses, many times a frame, so the two
// polygons it passes between are kept per thread (meshes are made on several) instead of
// allocated for each cut. (So one Cutter at a time on a thread.)
class Cutter {
  public:
    explicit Cutter(const Vertex* tri) : piece_(scratch().first), spare_(scratch().second) {
        piece_.assign(tri, tri + 3);
    }
    template <class Side>
    void cut(Side side) {
        clipPolygon(piece_.data(), piece_.size(), spare_, side);
        // The swap exchanges the contents of the two vectors, not the references, so piece_ names
        // the newest polygon and the old one becomes room for the next cut.
        piece_.swap(spare_);
    }
    std::vector<Vertex>& piece() { return piece_; }

  private:
    static std::pair<std::vector<Vertex>, std::vector<Vertex>>& scratch() {
        thread_local std::pair<std::vector<Vertex>, std::vector<Vertex>> polygons;
        return polygons;
    }
    std::vector<Vertex>& piece_;
    std::vector<Vertex>& spare_;
};

void addFan(Mesh& out, const Vertex* polygon, std::size_t n) {
    // A cut can leave nothing, a point or an edge; these have no area and add neither vertices nor
    // indices.
    if (n < 3) {
        return;
    }
    const int first = out.add(polygon[0]);
    int previous = out.add(polygon[1]);
    // Five vertices give the triangles (0,1,2), (0,2,3) and (0,3,4). A fan is right only for a
    // convex polygon, and a triangle cut by half-planes stays convex.
    for (std::size_t i = 2; i < n; ++i) {
        const int next = out.add(polygon[i]);
        out.triangle(first, previous, next);
        previous = next;
    }
}

void addFan(Mesh& out, const std::vector<Vertex>& polygon) {
    addFan(out, polygon.data(), polygon.size());
}

// Calls fn(tri) with each triangle's three vertices.
template <class Fn>
void forEachTriangle(const Mesh& mesh, Fn fn) {
    // Testing i + 2 ignores one or two leftover indices instead of reading past the end.
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const Vertex tri[3] = {mesh.vertices[static_cast<std::size_t>(mesh.indices[i])],
                               mesh.vertices[static_cast<std::size_t>(mesh.indices[i + 1])],
                               mesh.vertices[static_cast<std::size_t>(mesh.indices[i + 2])]};
        fn(tri);
    }
}

}  // namespace

Mesh clipRight(const Mesh& mesh, float maxX) {
    Mesh out;
    forEachTriangle(mesh, [&](const Vertex* tri) {
        Cutter c(tri);
        c.cut([maxX](const Vertex& v) { return v.x - maxX; });
        addFan(out, c.piece());
    });
    return out;
}

Mesh clipToRect(const Mesh& mesh, float x0, float y0, float x1, float y1) {
    Mesh out;
    forEachTriangle(mesh, [&](const Vertex* tri) {
        float minX = tri[0].x, maxX = tri[0].x, minY = tri[0].y, maxY = tri[0].y;
        for (const Vertex& v : std::span(tri, 3)) {
            minX = std::min(minX, v.x);
            maxX = std::max(maxX, v.x);
            minY = std::min(minY, v.y);
            maxY = std::max(maxY, v.y);
        }
        // The bounding box rules out most of the work cheaply. The comparisons are strict, so a
        // triangle that only touches an edge goes on to the tests below.
        if (maxX < x0 || minX > x1 || maxY < y0 || minY > y1) {
            return;
        }
        if (minX >= x0 && maxX <= x1 && minY >= y0 && maxY <= y1) {
            addFan(out, tri, 3);
            return;
        }
        Cutter c(tri);
        c.cut([x0](const Vertex& v) { return x0 - v.x; });
        c.cut([x1](const Vertex& v) { return v.x - x1; });
        c.cut([y0](const Vertex& v) { return y0 - v.y; });
        c.cut([y1](const Vertex& v) { return v.y - y1; });
        addFan(out, c.piece());
    });
    return out;
}

Mesh clipPie(const Mesh& mesh, Vec2 centre, float fraction) {
    // The negated test also catches NaN, which fails every comparison, and gives an empty mesh for
    // it.
    if (!(fraction > 0.0f)) {
        return {};
    }
    if (fraction >= 1.0f) {
        return mesh;
    }
    // The pie as wedges of at most a quarter turn, each the meet of two half-planes.
    const float total = fraction * 2.0f * kPi;
    Mesh out;
    // Two half-planes can only bound a sector of up to half a turn, hence the wedges. A fraction
    // of 0.6 makes total about 3.77 and gives wedges 0 to 1.57, 1.57 to 3.14 and 3.14 to 3.77. The
    // small tolerance keeps rounding from adding a sliver at the end.
    for (float start = 0.0f; start < total - 1e-6f; start += 0.5f * kPi) {
        const float end = std::min(total, start + 0.5f * kPi);
        // Angle 0 gives (0, -1), which is up because y grows downwards, and a quarter turn gives
        // (1, 0), to the right.
        const Vec2 d0{std::sin(start), -std::cos(start)};
        const Vec2 d1{std::sin(end), -std::cos(end)};
        // The cross product of d and the offset from the centre, positive when v lies clockwise of
        // d on screen. For d = (0, -1) and a point one unit to the right it is 0 * 0 - (-1) * 1 =
        // 1.
        auto after = [centre](Vec2 d, const Vertex& v) {
            return d.x * (v.y - centre.y) - d.y * (v.x - centre.x);
        };
        forEachTriangle(mesh, [&](const Vertex* tri) {
            Cutter c(tri);
            c.cut([&](const Vertex& v) { return -after(d0, v); });
            c.cut([&](const Vertex& v) { return after(d1, v); });
            addFan(out, c.piece());
        });
    }
    return out;
}

Mesh wrapTextureCoordinates(const Mesh& mesh, int maxPieces) {
    long pieces = 0;
    forEachTriangle(mesh, [&](const Vertex* tri) {
        float u0 = tri[0].u, u1 = tri[0].u, v0 = tri[0].v, v1 = tri[0].v;
        for (const Vertex& v : std::span(tri, 3)) {
            u0 = std::min(u0, v.u);
            u1 = std::max(u1, v.u);
            v0 = std::min(v0, v.v);
            v1 = std::max(v1, v.v);
        }
        // A u range of 0.5 to 2.2 spans 3 - 0 = 3 columns. The minimum of one covers a triangle
        // whose u values are all the same whole number, where ceil and floor agree.
        const double cols = std::max(1.0, std::ceil(double(u1)) - std::floor(double(u0)));
        const double rows = std::max(1.0, std::ceil(double(v1)) - std::floor(double(v0)));
        // The cap comes before the cast, because converting a double beyond the range of long is
        // undefined.
        pieces += static_cast<long>(std::min(cols * rows, 1e9));
    });
    if (pieces > maxPieces) {
        Mesh squeezed = mesh;
        for (Vertex& v : squeezed.vertices) {
            // Each vertex is wrapped on its own, so 2.25 becomes 0.25 and a triangle that spanned
            // several periods no longer repeats the texture.
            v.u = v.u - std::floor(v.u);
            v.v = v.v - std::floor(v.v);
        }
        return squeezed;
    }
    Mesh out;
    forEachTriangle(mesh, [&](const Vertex* tri) {
        float u0 = tri[0].u, u1 = tri[0].u, v0 = tri[0].v, v1 = tri[0].v;
        for (const Vertex& v : std::span(tri, 3)) {
            u0 = std::min(u0, v.u);
            u1 = std::max(u1, v.u);
            v0 = std::min(v0, v.v);
            v1 = std::max(v1, v.v);
        }
        const int iu0 = static_cast<int>(std::floor(u0));
        // The same minimum of one as in the count: with every u at 2 the range would be empty and
        // the triangle would vanish.
        const int iu1 = std::max(iu0 + 1, static_cast<int>(std::ceil(u1)));
        const int iv0 = static_cast<int>(std::floor(v0));
        const int iv1 = std::max(iv0 + 1, static_cast<int>(std::ceil(v1)));
        for (int i = iu0; i < iu1; ++i) {
            for (int j = iv0; j < iv1; ++j) {
                const float fi = static_cast<float>(i);
                const float fj = static_cast<float>(j);
                Cutter c(tri);
                c.cut([fi](const Vertex& v) { return fi - v.u; });
                c.cut([fi](const Vertex& v) { return v.u - (fi + 1.0f); });
                c.cut([fj](const Vertex& v) { return fj - v.v; });
                c.cut([fj](const Vertex& v) { return v.v - (fj + 1.0f); });
                for (Vertex& v : c.piece()) {
                    // Cutting can leave a coordinate a hair outside the period, so it is clamped.
                    // Wrapping with floor would instead send a right edge at exactly 1 back to 0
                    // and smear the piece.
                    v.u = std::clamp(v.u - fi, 0.0f, 1.0f);
                    v.v = std::clamp(v.v - fj, 0.0f, 1.0f);
                }
                addFan(out, c.piece());
            }
        }
    });
    return out;
}

}  // namespace platform::desktop
