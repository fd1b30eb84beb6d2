#include "Clip.h"

#include <algorithm>
#include <cmath>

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

// Sutherland-Hodgman against one half-space: keeps the part where side(v) <= 0.
template <class Side>
std::vector<Vertex> clipPolygon(const std::vector<Vertex>& in, Side side) {
    std::vector<Vertex> out;
    if (in.empty()) {
        return out;
    }
    out.reserve(in.size() + 2);
    for (std::size_t i = 0; i < in.size(); ++i) {
        const Vertex& a = in[i];
        const Vertex& b = in[(i + 1) % in.size()];
        const float da = side(a);
        const float db = side(b);
        if (da <= 0.0f) {
            out.push_back(a);
        }
        if ((da < 0.0f && db > 0.0f) || (da > 0.0f && db < 0.0f)) {
            out.push_back(lerp(a, b, da / (da - db)));
        }
    }
    return out;
}

void addFan(Mesh& out, const std::vector<Vertex>& polygon) {
    if (polygon.size() < 3) {
        return;
    }
    const int first = out.add(polygon[0]);
    int previous = out.add(polygon[1]);
    for (std::size_t i = 2; i < polygon.size(); ++i) {
        const int next = out.add(polygon[i]);
        out.triangle(first, previous, next);
        previous = next;
    }
}

template <class Fn>
void forEachTriangle(const Mesh& mesh, Fn fn) {
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        fn(std::vector<Vertex>{mesh.vertices[static_cast<std::size_t>(mesh.indices[i])],
                               mesh.vertices[static_cast<std::size_t>(mesh.indices[i + 1])],
                               mesh.vertices[static_cast<std::size_t>(mesh.indices[i + 2])]});
    }
}

}  // namespace

Mesh clipRight(const Mesh& mesh, float maxX) {
    Mesh out;
    forEachTriangle(mesh, [&](const std::vector<Vertex>& tri) {
        addFan(out, clipPolygon(tri, [maxX](const Vertex& v) { return v.x - maxX; }));
    });
    return out;
}

Mesh clipToRect(const Mesh& mesh, float x0, float y0, float x1, float y1) {
    Mesh out;
    forEachTriangle(mesh, [&](const std::vector<Vertex>& tri) {
        float minX = tri[0].x, maxX = tri[0].x, minY = tri[0].y, maxY = tri[0].y;
        for (const Vertex& v : tri) {
            minX = std::min(minX, v.x);
            maxX = std::max(maxX, v.x);
            minY = std::min(minY, v.y);
            maxY = std::max(maxY, v.y);
        }
        if (maxX < x0 || minX > x1 || maxY < y0 || minY > y1) {
            return;
        }
        if (minX >= x0 && maxX <= x1 && minY >= y0 && maxY <= y1) {
            addFan(out, tri);
            return;
        }
        auto piece = clipPolygon(tri, [x0](const Vertex& v) { return x0 - v.x; });
        piece = clipPolygon(piece, [x1](const Vertex& v) { return v.x - x1; });
        piece = clipPolygon(piece, [y0](const Vertex& v) { return y0 - v.y; });
        piece = clipPolygon(piece, [y1](const Vertex& v) { return v.y - y1; });
        addFan(out, piece);
    });
    return out;
}

Mesh clipPie(const Mesh& mesh, Vec2 centre, float fraction) {
    if (!(fraction > 0.0f)) {
        return {};
    }
    if (fraction >= 1.0f) {
        return mesh;
    }
    // The pie as wedges of at most a quarter turn, each the meet of two half-planes.
    const float total = fraction * 2.0f * kPi;
    Mesh out;
    for (float start = 0.0f; start < total - 1e-6f; start += 0.5f * kPi) {
        const float end = std::min(total, start + 0.5f * kPi);
        const Vec2 d0{std::sin(start), -std::cos(start)};
        const Vec2 d1{std::sin(end), -std::cos(end)};
        auto after = [centre](Vec2 d, const Vertex& v) {
            return d.x * (v.y - centre.y) - d.y * (v.x - centre.x);
        };
        forEachTriangle(mesh, [&](const std::vector<Vertex>& tri) {
            auto piece = clipPolygon(tri, [&](const Vertex& v) { return -after(d0, v); });
            piece = clipPolygon(piece, [&](const Vertex& v) { return after(d1, v); });
            addFan(out, piece);
        });
    }
    return out;
}

Mesh wrapTextureCoordinates(const Mesh& mesh, int maxPieces) {
    long pieces = 0;
    forEachTriangle(mesh, [&](const std::vector<Vertex>& tri) {
        float u0 = tri[0].u, u1 = tri[0].u, v0 = tri[0].v, v1 = tri[0].v;
        for (const Vertex& v : tri) {
            u0 = std::min(u0, v.u);
            u1 = std::max(u1, v.u);
            v0 = std::min(v0, v.v);
            v1 = std::max(v1, v.v);
        }
        const double cols = std::max(1.0, std::ceil(double(u1)) - std::floor(double(u0)));
        const double rows = std::max(1.0, std::ceil(double(v1)) - std::floor(double(v0)));
        pieces += static_cast<long>(std::min(cols * rows, 1e9));
    });
    if (pieces > maxPieces) {
        Mesh squeezed = mesh;
        for (Vertex& v : squeezed.vertices) {
            v.u = v.u - std::floor(v.u);
            v.v = v.v - std::floor(v.v);
        }
        return squeezed;
    }
    Mesh out;
    forEachTriangle(mesh, [&](const std::vector<Vertex>& tri) {
        float u0 = tri[0].u, u1 = tri[0].u, v0 = tri[0].v, v1 = tri[0].v;
        for (const Vertex& v : tri) {
            u0 = std::min(u0, v.u);
            u1 = std::max(u1, v.u);
            v0 = std::min(v0, v.v);
            v1 = std::max(v1, v.v);
        }
        const int iu0 = static_cast<int>(std::floor(u0));
        const int iu1 = std::max(iu0 + 1, static_cast<int>(std::ceil(u1)));
        const int iv0 = static_cast<int>(std::floor(v0));
        const int iv1 = std::max(iv0 + 1, static_cast<int>(std::ceil(v1)));
        for (int i = iu0; i < iu1; ++i) {
            for (int j = iv0; j < iv1; ++j) {
                const float fi = static_cast<float>(i);
                const float fj = static_cast<float>(j);
                auto piece = clipPolygon(tri, [fi](const Vertex& v) { return fi - v.u; });
                piece = clipPolygon(piece, [fi](const Vertex& v) { return v.u - (fi + 1.0f); });
                piece = clipPolygon(piece, [fj](const Vertex& v) { return fj - v.v; });
                piece = clipPolygon(piece, [fj](const Vertex& v) { return v.v - (fj + 1.0f); });
                for (Vertex& v : piece) {
                    v.u = std::clamp(v.u - fi, 0.0f, 1.0f);
                    v.v = std::clamp(v.v - fj, 0.0f, 1.0f);
                }
                addFan(out, piece);
            }
        }
    });
    return out;
}

}  // namespace platform::desktop
