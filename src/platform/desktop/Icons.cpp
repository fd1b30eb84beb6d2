/*
 * Draws small vector pictures by name. drawIcon() looks the name up in a static table and runs the
 * function found there with a Pen, which takes shapes in icon units, maps their points to pixels
 * and passes them to the Painter. Shapes paint over one another in call order, so details in a
 * darker shade have to follow the shape they sit on.
 */
#include "Icons.h"

#include <cmath>
#include <functional>
#include <map>

namespace platform::desktop {
namespace {

constexpr float kPi = 3.14159265f;
constexpr float kDeg = kPi / 180.0f;

// Scales the colour channels and keeps alpha, so a faded icon fades together with its details.
Color darker(Color c, float k = 0.55f) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}

// Draws in icon units (the unit box, y up) through the icon's map.
class Pen {
  public:
    // Takes the map's largest scale as the one factor for lengths that are not points, such as
    // stroke widths, and for choosing how finely curves are divided.
    Pen(Painter& painter, const Affine2& map, Color color)
        : p_(painter), m_(map), color_(color), scale_(map.maxScale()) {}

    Color color() const { return color_; }

    // The segment count comes from the radius in pixels, so a large icon gets a smoother circle.
    // The outline is mapped afterwards, which lets a rotated or stretched map shape it correctly.
    void circle(float cx, float cy, float r, Color c) {
        p_.fillConvex(transformed(ellipseOutline({cx, cy}, r, r, circleSegments(r * scale_)), m_),
                      c);
    }
    void rect(float x0, float y0, float x1, float y1, float radius, Color c) {
        p_.fillConvex(
            transformed(
                roundedRectOutline(x0, y0, x1 - x0, y1 - y0, radius, cornerSegments(radius)), m_),
            c);
    }
    void convex(const std::vector<Vec2>& pts, Color c) { p_.fillConvex(transformed(pts, m_), c); }
    void polygon(const std::vector<Vec2>& pts, Color c) { p_.fillPolygon(transformed(pts, m_), c); }
    // The points are already in pixels when the line is widened, so the width has to be scaled
    // separately.
    void stroke(const std::vector<Vec2>& pts, float width, Color c, bool closed = false) {
        p_.strokePolyline(transformed(pts, m_), width * scale_, c, closed);
    }
    /// An arc stroke; angles in degrees, 0 along +x, counter-clockwise.
    void arc(float cx, float cy, float r, float startDeg, float sweepDeg, float width, Color c) {
        // Takes the share of a full circle's segments that the sweep covers, and at least 4: if a
        // full circle has 32, a sweep of 180 degrees gets 16. The absolute value lets a negative
        // sweep run clockwise.
        const int segments =
            std::max(4, static_cast<int>(std::fabs(sweepDeg) / 360.0f *
                                         static_cast<float>(circleSegments(r * scale_))));
        stroke(arcPoints({cx, cy}, r, startDeg * kDeg, sweepDeg * kDeg, segments), width, c);
    }

  private:
    // A corner is a quarter of a circle; the minimum of 2 keeps tiny corners from collapsing into
    // a single cut.
    int cornerSegments(float radius) const {
        return std::max(2, circleSegments(radius * scale_) / 4);
    }
    Painter& p_;
    Affine2 m_;
    Color color_;
    float scale_;
};

void lock(Pen& pen) {
    const Color c = pen.color();
    // The half circle ends at x = -0.19 and 0.19, where the two straight strokes take over. They
    // run down to -0.02, below the body's top edge at 0.04, so no gap shows.
    pen.arc(0.0f, 0.06f, 0.19f, 0.0f, 180.0f, 0.10f, c);
    pen.stroke({{-0.19f, 0.06f}, {-0.19f, -0.02f}}, 0.10f, c);
    pen.stroke({{0.19f, 0.06f}, {0.19f, -0.02f}}, 0.10f, c);
    pen.rect(-0.32f, -0.44f, 0.32f, 0.04f, 0.08f, c);
    pen.circle(0.0f, -0.15f, 0.065f, darker(c));
    pen.rect(-0.03f, -0.32f, 0.03f, -0.15f, 0.02f, darker(c));
}

void star(Pen& pen) {
    // Ten points, 36 degrees apart from the top, alternate between the outer and inner radius. The
    // shift of -0.03 evens out the height, as the top point reaches 0.50 but the lower ones only
    // about -0.40. The outline is concave, so it needs fillPolygon rather than fillConvex.
    std::vector<Vec2> pts;
    for (int i = 0; i < 10; ++i) {
        const float r = (i % 2 == 0) ? 0.50f : 0.21f;
        const float a = (90.0f + 36.0f * static_cast<float>(i)) * kDeg;
        pts.push_back({std::cos(a) * r, std::sin(a) * r - 0.03f});
    }
    pen.polygon(pts, pen.color());
}

void fuel(Pen& pen) {
    const Color c = pen.color();
    pen.rect(-0.34f, -0.40f, 0.14f, 0.42f, 0.07f, c);
    pen.rect(-0.42f, -0.46f, 0.22f, -0.36f, 0.03f, c);
    pen.rect(-0.25f, 0.10f, 0.05f, 0.32f, 0.03f, darker(c));
    // One bent line from the body's right edge at x = 0.14, out to the side and down.
    pen.stroke({{0.14f, 0.30f}, {0.32f, 0.16f}, {0.32f, -0.22f}, {0.40f, -0.28f}}, 0.08f, c);
    pen.rect(0.24f, 0.12f, 0.40f, 0.24f, 0.03f, c);
}

void car(Pen& pen) {
    const Color c = pen.color();
    pen.convex({{-0.30f, 0.06f}, {0.28f, 0.06f}, {0.16f, 0.30f}, {-0.17f, 0.30f}}, c);
    pen.convex({{-0.22f, 0.08f}, {-0.02f, 0.08f}, {-0.02f, 0.24f}, {-0.13f, 0.24f}},
               darker(c, 0.6f));
    pen.convex({{0.02f, 0.08f}, {0.20f, 0.08f}, {0.12f, 0.24f}, {0.02f, 0.24f}}, darker(c, 0.6f));
    pen.rect(-0.47f, -0.18f, 0.47f, 0.10f, 0.10f, c);
    // Drawn after the body, whose lower edge at -0.18 passes through the centres of both circles,
    // so each covers part of it and hangs 0.13 below.
    for (float x : {-0.26f, 0.26f}) {
        pen.circle(x, -0.18f, 0.13f, darker(c, 0.35f));
        pen.circle(x, -0.18f, 0.055f, c);
    }
}

void coin(Pen& pen) {
    const Color c = pen.color();
    pen.circle(0.0f, 0.0f, 0.46f, c);
    // A ring from radius 0.31 to 0.37, being 0.34 with half the width of 0.06 on either side. The
    // star inside reaches 0.20 and stays clear of it.
    pen.arc(0.0f, 0.0f, 0.34f, 0.0f, 360.0f, 0.06f, darker(c, 0.75f));
    std::vector<Vec2> pts;
    for (int i = 0; i < 10; ++i) {
        const float r = (i % 2 == 0) ? 0.20f : 0.085f;
        const float a = (90.0f + 36.0f * static_cast<float>(i)) * kDeg;
        pts.push_back({std::cos(a) * r, std::sin(a) * r - 0.01f});
    }
    pen.polygon(pts, darker(c, 0.75f));
}

void gear(Pen& pen) {
    const Color c = pen.color();
    for (int i = 0; i < 8; ++i) {
        // Starting at 22.5 degrees puts a gap, not a tooth, on each axis.
        const float a = (22.5f + 45.0f * static_cast<float>(i)) * kDeg;
        const Vec2 d{std::cos(a), std::sin(a)};
        // d points outward and n is d turned a quarter counter-clockwise, so each tooth is a
        // trapezoid 0.18 wide at radius 0.26 that narrows to 0.13 at 0.47.
        const Vec2 n{-d.y, d.x};
        const float w0 = 0.09f, w1 = 0.065f, r0 = 0.26f, r1 = 0.47f;
        pen.convex({d * r0 + n * w0, d * r1 + n * w1, d * r1 - n * w1, d * r0 - n * w0}, c);
    }
    // A stroke 0.19 wide at radius 0.255 covers 0.16 to 0.35. That hides the inner ends of the
    // teeth and leaves the middle open.
    pen.arc(0.0f, 0.0f, 0.255f, 0.0f, 360.0f, 0.19f, c);
}

// The tip lies at x = -0.18 * direction, so 1 points left and -1 mirrors it to point right.
void chevron(Pen& pen, float direction) {
    pen.stroke(
        {{0.12f * direction, 0.32f}, {-0.18f * direction, 0.0f}, {0.12f * direction, -0.32f}},
        0.15f, pen.color());
}

void home(Pen& pen) {
    const Color c = pen.color();
    pen.stroke({{-0.40f, 0.02f}, {0.0f, 0.38f}, {0.40f, 0.02f}}, 0.11f, c);
    // Fills the space under the roof stroke and meets the walls, which start just above its base.
    pen.convex({{-0.30f, 0.0f}, {0.0f, 0.28f}, {0.30f, 0.0f}}, c);
    pen.rect(-0.30f, -0.42f, 0.30f, 0.02f, 0.05f, c);
    pen.rect(-0.09f, -0.42f, 0.09f, -0.14f, 0.03f, darker(c));
}

void pause(Pen& pen) {
    pen.rect(-0.28f, -0.36f, -0.08f, 0.36f, 0.06f, pen.color());
    pen.rect(0.08f, -0.36f, 0.28f, 0.36f, 0.06f, pen.color());
}

void play(Pen& pen) {
    pen.convex({{-0.22f, 0.38f}, {0.38f, 0.0f}, {-0.22f, -0.38f}}, pen.color());
}

void restart(Pen& pen) {
    const Color c = pen.color();
    // Runs clockwise from 110 to -180 degrees, leaving a gap of 70 degrees at the upper left.
    pen.arc(0.0f, 0.0f, 0.30f, 110.0f, -290.0f, 0.12f, c);
    // Arrow head at the arc's start, pointing along its direction of travel.
    const float a = 110.0f * kDeg;
    const Vec2 tip{std::cos(a) * 0.30f, std::sin(a) * 0.30f};
    const Vec2 along{std::sin(a), -std::cos(a)};  // clockwise tangent
    const Vec2 out{std::cos(a), std::sin(a)};
    pen.convex(
        {tip - along * 0.16f + out * 0.17f, tip + along * 0.15f, tip - along * 0.16f - out * 0.17f},
        c);
}

// Shared by both sound icons. The two pieces overlap between x = -0.28 and -0.26, so no seam shows
// where they meet.
void speaker(Pen& pen) {
    pen.convex({{-0.44f, -0.13f}, {-0.26f, -0.13f}, {-0.26f, 0.13f}, {-0.44f, 0.13f}}, pen.color());
    pen.convex({{-0.28f, -0.13f}, {-0.04f, -0.34f}, {-0.04f, 0.34f}, {-0.28f, 0.13f}}, pen.color());
}

void soundOn(Pen& pen) {
    speaker(pen);
    // Both arcs share a centre and are symmetric about the x axis: -40 plus a sweep of 80 ends at
    // 40.
    pen.arc(-0.02f, 0.0f, 0.20f, -40.0f, 80.0f, 0.08f, pen.color());
    pen.arc(-0.02f, 0.0f, 0.36f, -42.0f, 84.0f, 0.08f, pen.color());
}

void soundOff(Pen& pen) {
    speaker(pen);
    pen.stroke({{0.12f, -0.15f}, {0.40f, 0.15f}}, 0.09f, pen.color());
    pen.stroke({{0.12f, 0.15f}, {0.40f, -0.15f}}, 0.09f, pen.color());
}

void check(Pen& pen) {
    pen.stroke({{-0.30f, 0.0f}, {-0.08f, -0.22f}, {0.32f, 0.22f}}, 0.14f, pen.color());
}

void closeIcon(Pen& pen) {
    pen.stroke({{-0.26f, -0.26f}, {0.26f, 0.26f}}, 0.13f, pen.color());
    pen.stroke({{-0.26f, 0.26f}, {0.26f, -0.26f}}, 0.13f, pen.color());
}

void flag(Pen& pen) {
    const Color c = pen.color();
    pen.stroke({{-0.30f, -0.44f}, {-0.30f, 0.42f}}, 0.08f, c);
    // The notch at (0.16, 0.15) makes this outline concave, hence polygon() rather than convex().
    pen.polygon({{-0.28f, 0.40f}, {0.36f, 0.30f}, {0.16f, 0.15f}, {0.36f, 0.0f}, {-0.28f, -0.02f}},
                c);
}

void parking(Pen& pen) {
    pen.rect(-0.46f, -0.46f, 0.46f, 0.46f, 0.12f, pen.color());
    // White takes the icon's alpha so that the letter fades with its background.
    const Color white{1.0f, 1.0f, 1.0f, pen.color().a};
    pen.stroke({{-0.13f, -0.28f}, {-0.13f, 0.28f}, {0.04f, 0.28f}}, 0.12f, white);
    // The bowl starts at the top, y = 0.13 + 0.15 = 0.28, where the stroke above ends, and turns
    // clockwise to y = -0.02, where the stroke below leads back to the stem.
    pen.arc(0.04f, 0.13f, 0.15f, 90.0f, -180.0f, 0.12f, white);
    pen.stroke({{0.04f, -0.02f}, {-0.13f, -0.02f}}, 0.12f, white);
}

using IconFn = std::function<void(Pen&)>;

// Built on the first call and kept for the whole run. The keys view string literals, so they stay
// valid, and a new icon only needs a function and an entry here.
const std::map<std::string_view, IconFn>& icons() {
    static const std::map<std::string_view, IconFn> table{
        {"lock", lock},
        {"star", star},
        {"fuel", fuel},
        {"car", car},
        {"coin", coin},
        {"gear", gear},
        {"arrow-left", [](Pen& p) { chevron(p, 1.0f); }},
        {"arrow-right", [](Pen& p) { chevron(p, -1.0f); }},
        {"home", home},
        {"pause", pause},
        {"play", play},
        {"restart", restart},
        {"sound-on", soundOn},
        {"sound-off", soundOff},
        {"check", check},
        {"close", closeIcon},
        {"flag", flag},
        {"parking", parking},
    };
    return table;
}

}  // namespace

const std::vector<std::string_view>& iconNames() {
    // Follows the map's sorted order, so the names come out alphabetically, not in the order the
    // table lists them.
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> out;
        for (const auto& [name, fn] : icons()) {
            out.push_back(name);
        }
        return out;
    }();
    return names;
}

bool drawIcon(Painter& painter, std::string_view name, const Affine2& toPixels, Color color) {
    const auto it = icons().find(name);
    if (it == icons().end()) {
        return false;
    }
    // Created only after the name is known, so an unknown name leaves the painter untouched.
    Pen pen(painter, toPixels, color);
    it->second(pen);
    return true;
}

}  // namespace platform::desktop
