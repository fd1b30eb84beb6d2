#include "Painter.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace platform::desktop {
namespace {

constexpr float kPi = 3.14159265f;

float signedArea(const std::vector<Vec2>& p) {
    float area = 0.0f;
    for (std::size_t i = 0, n = p.size(); i < n; ++i) {
        const Vec2 a = p[i];
        const Vec2 b = p[(i + 1) % n];
        area += a.x * b.y - b.x * a.y;
    }
    return area * 0.5f;
}

// Drops repeated points (and a last point equal to the first), which would give edges
// without a direction. `out` (not `points`) is overwritten.
void cleanInto(const std::vector<Vec2>& points, std::vector<Vec2>& out) {
    out.clear();
    for (Vec2 p : points) {
        if (out.empty() || (p - out.back()).length() > 1e-4f) {
            out.push_back(p);
        }
    }
    while (out.size() > 1 && (out.front() - out.back()).length() <= 1e-4f) {
        out.pop_back();
    }
}

// Working storage of the fills. Meshes are made every frame and on several threads, so
// each thread keeps its own, and once the buffers have grown to the largest outline
// filling a shape allocates nothing.
struct Scratch {
    std::vector<Vec2> points;   // the cleaned outline being filled
    std::vector<int> ids;       // its vertices in the mesh
    std::vector<Vec2> normals;  // featherRing: each edge's outward normal
    std::vector<int> outer;     // featherRing: the ring's outer vertices
    std::vector<int> left;      // fillPolygon: the corners not cut off yet
    std::vector<Vec2> line;     // strokePolyline: its cleaned points, apart from `points`
                                // because each piece is filled while they are walked
    std::vector<Vec2> piece;    // an outline made here and handed to fillConvex
};

Scratch& scratch() {
    thread_local Scratch s;
    return s;
}

float cross(Vec2 o, Vec2 a, Vec2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

bool insideTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    const float d1 = cross(a, b, p);
    const float d2 = cross(b, c, p);
    const float d3 = cross(c, a, p);
    return d1 >= 0.0f && d2 >= 0.0f && d3 >= 0.0f;
}

Color transparent(Color c) {
    return {c.r, c.g, c.b, 0.0f};
}

// The angle of point `i` of an arc in `segments` pieces; arcPoints and the rounded
// corners both take it from here, so they agree to the last bit.
float arcAngle(float startRadians, float sweepRadians, int i, int segments) {
    return startRadians + sweepRadians * static_cast<float>(i) / static_cast<float>(segments);
}

// Where a rounded rectangle's four corner arcs start, in outline order.
constexpr float kCornerStarts[4] = {-0.5f * kPi, 0.0f, 0.5f * kPi, kPi};

// The unit directions {cos t, sin t} from a rounded rectangle's corner centres to its
// points, at the angles arcPoints takes, with `segments` pieces a corner: corner 0's
// segments + 1 directions, then corner 1's, and so on.
std::vector<Vec2> cornerDirections(int segments) {
    std::vector<Vec2> out;
    out.reserve(4 * static_cast<std::size_t>(segments + 1));
    for (float start : kCornerStarts) {
        for (int i = 0; i <= segments; ++i) {
            const float t = arcAngle(start, 0.5f * kPi, i, segments);
            out.push_back({std::cos(t), std::sin(t)});
        }
    }
    return out;
}

// Counts up to this are worked out once, below.
constexpr int kTabledCornerSegments = 32;

// cornerDirections for the counts drawn with (null above kTabledCornerSegments). They
// depend on the count alone, and a rounded rectangle is made for every sprite in every
// frame, so they are worked out once rather than as a sine and a cosine for every point
// of every outline.
const std::vector<Vec2>* tabledCornerDirections(int segments) {
    static const auto table = [] {
        std::array<std::vector<Vec2>, kTabledCornerSegments + 1> t;
        for (int n = 1; n <= kTabledCornerSegments; ++n) {
            t[static_cast<std::size_t>(n)] = cornerDirections(n);
        }
        return t;
    }();
    return segments <= kTabledCornerSegments ? &table[static_cast<std::size_t>(segments)] : nullptr;
}

// ellipseOutline and roundedRectOutline into a buffer (its contents replaced), for the
// fills here that make an outline for each piece.
void ellipseInto(std::vector<Vec2>& out, Vec2 centre, float rx, float ry, int segments) {
    out.clear();
    out.reserve(static_cast<std::size_t>(segments));
    for (int i = 0; i < segments; ++i) {
        const float t = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
        out.push_back({centre.x + std::cos(t) * rx, centre.y + std::sin(t) * ry});
    }
}

void roundedRectInto(std::vector<Vec2>& out, float x, float y, float width, float height,
                     float radius, int cornerSegments) {
    out.clear();
    radius = std::clamp(radius, 0.0f, std::min(width, height) * 0.5f);
    if (radius <= 0.01f) {
        out.assign({{x, y}, {x + width, y}, {x + width, y + height}, {x, y + height}});
        return;
    }
    const Vec2 corners[4] = {{x + width - radius, y + radius},
                             {x + width - radius, y + height - radius},
                             {x + radius, y + height - radius},
                             {x + radius, y + radius}};
    // The points arcPoints would give, from the directions.
    const int segments = std::max(cornerSegments, 1);
    const std::vector<Vec2>* directions = tabledCornerDirections(segments);
    std::vector<Vec2> untabled;
    if (directions == nullptr) {
        untabled = cornerDirections(segments);
        directions = &untabled;
    }
    const std::size_t perCorner = static_cast<std::size_t>(segments) + 1;
    out.reserve(4 * perCorner);
    for (std::size_t k = 0; k < 4; ++k) {
        const Vec2 c = corners[k];
        for (std::size_t i = 0; i < perCorner; ++i) {
            const Vec2 d = (*directions)[k * perCorner + i];
            out.push_back({c.x + d.x * radius, c.y + d.y * radius});
        }
    }
}

}  // namespace

int circleSegments(float radiusPixels) {
    const int n = static_cast<int>(std::ceil(std::sqrt(std::max(radiusPixels, 0.0f)) * 5.0f));
    return std::clamp(n, 12, 128);
}

std::vector<Vec2> ellipseOutline(Vec2 centre, float rx, float ry, int segments) {
    std::vector<Vec2> out;
    ellipseInto(out, centre, rx, ry, segments);
    return out;
}

std::vector<Vec2> arcPoints(Vec2 centre, float radius, float startRadians, float sweepRadians,
                            int segments) {
    std::vector<Vec2> out;
    segments = std::max(segments, 1);
    for (int i = 0; i <= segments; ++i) {
        const float t = arcAngle(startRadians, sweepRadians, i, segments);
        out.push_back({centre.x + std::cos(t) * radius, centre.y + std::sin(t) * radius});
    }
    return out;
}

std::vector<Vec2> roundedRectOutline(float x, float y, float width, float height, float radius,
                                     int cornerSegments) {
    std::vector<Vec2> out;
    roundedRectInto(out, x, y, width, height, radius, cornerSegments);
    return out;
}

std::vector<Vec2> transformed(const std::vector<Vec2>& points, const Affine2& map) {
    std::vector<Vec2> out;
    out.reserve(points.size());
    for (Vec2 p : points) {
        out.push_back(map.apply(p));
    }
    return out;
}

Vertex Painter::vertex(Vec2 p, Color c) const {
    Vertex v{p.x, p.y, c, 0.0f, 0.0f};
    if (uvMap_) {
        const Vec2 uv = uvMap_(p);
        v.u = uv.x;
        v.v = uv.y;
    }
    return v;
}

void Painter::featherRing(const std::vector<Vec2>& p, const std::vector<int>& ids, Color color) {
    if (feather_ <= 0.0f) {
        return;
    }
    const std::size_t n = p.size();
    const float side = signedArea(p) >= 0.0f ? 1.0f : -1.0f;
    std::vector<Vec2>& edgeNormal = scratch().normals;
    edgeNormal.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const Vec2 e = p[(i + 1) % n] - p[i];
        const float len = std::max(e.length(), 1e-6f);
        edgeNormal[i] = Vec2{e.y / len, -e.x / len} * side;
    }
    std::vector<int>& outer = scratch().outer;
    outer.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const Vec2 n0 = edgeNormal[(i + n - 1) % n];
        const Vec2 n1 = edgeNormal[i];
        Vec2 nv = n0 + n1;
        const float len = nv.length();
        nv = len > 1e-6f ? nv * (1.0f / len) : n1;
        // Mitre, limited so sharp corners do not spike.
        const float cosHalf = std::max(0.35f, nv.x * n1.x + nv.y * n1.y);
        outer[i] = out_.add(vertex(p[i] + nv * (feather_ / cosHalf), transparent(color)));
    }
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t j = (i + 1) % n;
        out_.triangle(ids[i], ids[j], outer[j]);
        out_.triangle(ids[i], outer[j], outer[i]);
    }
}

void Painter::fillConvex(const std::vector<Vec2>& outline, Color color) {
    Scratch& s = scratch();
    std::vector<Vec2>& p = s.points;
    cleanInto(outline, p);
    if (p.size() < 3 || color.a <= 0.0f) {
        return;
    }
    std::vector<int>& ids = s.ids;
    ids.clear();
    Vec2 centre{};
    for (Vec2 q : p) {
        ids.push_back(out_.add(vertex(q, color)));
        centre = centre + q;
    }
    // A fan from the centre rather than from a corner: a fan from one corner makes long
    // slivers, which the software rasteriser drops pixels of.
    centre = centre * (1.0f / static_cast<float>(p.size()));
    const int middle = out_.add(vertex(centre, color));
    for (std::size_t i = 0; i < p.size(); ++i) {
        out_.triangle(middle, ids[i], ids[(i + 1) % p.size()]);
    }
    featherRing(p, ids, color);
}

void Painter::fillPolygon(const std::vector<Vec2>& outline, Color color) {
    Scratch& s = scratch();
    std::vector<Vec2>& p = s.points;
    cleanInto(outline, p);
    if (p.size() < 3 || color.a <= 0.0f) {
        return;
    }
    // Ear clipping works on a counter-clockwise (positive area) outline.
    if (signedArea(p) < 0.0f) {
        std::reverse(p.begin(), p.end());
    }
    std::vector<int>& ids = s.ids;
    ids.clear();
    for (Vec2 q : p) {
        ids.push_back(out_.add(vertex(q, color)));
    }
    std::vector<int>& left = s.left;
    left.resize(p.size());
    for (std::size_t i = 0; i < p.size(); ++i) {
        left[i] = static_cast<int>(i);
    }
    std::size_t guard = 0;
    while (left.size() > 3 && guard++ < p.size() * p.size()) {
        bool clipped = false;
        for (std::size_t i = 0; i < left.size(); ++i) {
            const int ia = left[(i + left.size() - 1) % left.size()];
            const int ib = left[i];
            const int ic = left[(i + 1) % left.size()];
            const Vec2 a = p[static_cast<std::size_t>(ia)];
            const Vec2 b = p[static_cast<std::size_t>(ib)];
            const Vec2 c = p[static_cast<std::size_t>(ic)];
            if (cross(a, b, c) <= 0.0f) {
                continue;  // reflex corner
            }
            bool ear = true;
            for (int k : left) {
                if (k != ia && k != ib && k != ic &&
                    insideTriangle(p[static_cast<std::size_t>(k)], a, b, c)) {
                    ear = false;
                    break;
                }
            }
            if (ear) {
                out_.triangle(ids[static_cast<std::size_t>(ia)], ids[static_cast<std::size_t>(ib)],
                              ids[static_cast<std::size_t>(ic)]);
                left.erase(left.begin() + static_cast<std::ptrdiff_t>(i));
                clipped = true;
                break;
            }
        }
        if (!clipped) {
            break;  // self-intersecting outline: draw what could be cut
        }
    }
    if (left.size() == 3) {
        out_.triangle(ids[static_cast<std::size_t>(left[0])],
                      ids[static_cast<std::size_t>(left[1])],
                      ids[static_cast<std::size_t>(left[2])]);
    }
    featherRing(p, ids, color);
}

void Painter::strokePolyline(const std::vector<Vec2>& points, float width, Color color, bool closed,
                             bool roundCaps) {
    Scratch& s = scratch();
    std::vector<Vec2>& p = s.line;
    cleanInto(points, p);
    if (p.size() < 2 || width <= 0.0f) {
        return;
    }
    const float h = width * 0.5f;
    const std::size_t segments = closed ? p.size() : p.size() - 1;
    for (std::size_t i = 0; i < segments; ++i) {
        const Vec2 a = p[i];
        const Vec2 b = p[(i + 1) % p.size()];
        const Vec2 e = b - a;
        const float len = e.length();
        const Vec2 n = Vec2{-e.y / len, e.x / len} * h;
        s.piece.assign({a + n, b + n, b - n, a - n});
        fillConvex(s.piece, color);
    }
    const int joinSegments = circleSegments(h);
    for (std::size_t i = 0; i < p.size(); ++i) {
        const bool end = !closed && (i == 0 || i + 1 == p.size());
        if (!end || roundCaps) {
            ellipseInto(s.piece, p[i], h, h, joinSegments);
            fillConvex(s.piece, color);
        }
    }
}

void Painter::softShadow(float x, float y, float width, float height, float radius, float blur,
                         Color color) {
    const float saved = feather_;
    feather_ = blur;
    // The blur eats into the shape as much as it spreads out, so the shadow's core is
    // inset by half of it and rounded enough for the ring to stay smooth.
    const float inset = blur * 0.5f;
    std::vector<Vec2>& outline = scratch().piece;
    roundedRectInto(outline, x + inset, y + inset, std::max(width - 2 * inset, 1.0f),
                    std::max(height - 2 * inset, 1.0f), std::max(radius - inset, blur * 0.5f), 8);
    fillConvex(outline, color);
    feather_ = saved;
}

}  // namespace platform::desktop
