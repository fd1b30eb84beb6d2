#pragma once
// The edge equations of a triangle as SDL's software renderer tests them (SDL_triangle.c),
// and the walk over its rows that finds each row's covered pixels without testing them one
// by one. Only SoftRaster.cpp draws with these; they live apart so that file stays about
// what each kind of triangle does with its pixels.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "platform/software/SoftRaster.h"

namespace platform::desktop::edges {

// (b - a) x (c - a), as SDL's cross_product.
inline std::int64_t cross(const SoftVertex& a, const SoftVertex& b, std::int64_t cx,
                          std::int64_t cy) {
    return static_cast<std::int64_t>(b.x - a.x) * (cy - a.y) -
           static_cast<std::int64_t>(b.y - a.y) * (cx - a.x);
}

inline bool topLeft(const SoftVertex& a, const SoftVertex& b, bool clockwise) {
    if (clockwise) {
        return (a.y == b.y && a.x < b.x) || b.y < a.y;
    }
    return (a.y == b.y && b.x < a.x) || a.y < b.y;
}

// floor(n / d) and the remainder, d > 0, without an integer division: the quotient from
// the double reciprocal is within two of the true one (|n / d| stays far below 2^50), and
// the remainder puts it right.
struct Divisor {
    std::int64_t d = 1;
    double inverse = 1.0;

    void set(std::int64_t divisor) {
        d = divisor;
        inverse = 1.0 / static_cast<double>(divisor);
    }
    void divide(std::int64_t n, std::int64_t& q, std::int64_t& r) const {
        // Truncated rather than floored: std::floor is a library call here, costing more
        // than the division it saves, and the remainder puts a negative quotient right.
        q = static_cast<std::int64_t>(static_cast<double>(n) * inverse);
        r = n - q * d;
        // Off by at most one from the rounding, one more from the truncation.
        while (r < 0) {
            --q;
            r += d;
        }
        while (r >= d) {
            ++q;
            r -= d;
        }
    }
};

// floor(n / d) for 0 <= n with 2n + 1 < 2^52, by one multiply and no correction, given as
// the odd number 2n + 1 (a double, so stepping it by an even amount stays exact): with
// n = q d + r, (2n + 1) / 2d = q + (2r + 1) / 2d lies at least 1 / 2d from any whole
// number, and the two roundings (of 1 / d and of the product) move it by less than
// (2n + 1) / 2d * 2^-52 < 1 / 2d.
struct OddQuotient {
    double half = 0.5;  // 1 / 2d, from the divisor's reciprocal (halving is exact)

    explicit OddQuotient(const Divisor& by) : half(by.inverse * 0.5) {}
    static constexpr std::int64_t kLargest = (std::int64_t{1} << 50) - 1;
    static double odd(std::int64_t n) { return static_cast<double>(2 * n + 1); }
    std::int64_t of(double oddNumerator) const {
        return static_cast<std::int64_t>(oddNumerator * half);
    }
};

// Moves floor(n / d) = q, remainder r on by a step of dq, remainder dr (both remainders
// in 0..d-1): at most one carry, and no division.
inline void stepQuotient(std::int64_t& q, std::int64_t& r, std::int64_t dq, std::int64_t dr,
                         std::int64_t d) {
    q += dq;
    r += dr;
    const bool carry = r >= d;
    r -= carry ? d : 0;
    q += carry ? 1 : 0;
}

// A value interpolated across the triangle, n / area with n >= 0 inside it, stepped one
// pixel to the right at a time without dividing: quotient and remainder move on by the
// step's own quotient and remainder.
struct Lerp {
    std::int64_t q = 0;
    std::int64_t r = 0;
    std::int64_t dq = 0;
    std::int64_t dr = 0;

    void prepare(std::int64_t perPixel, const Divisor& area) { area.divide(perPixel, dq, dr); }
    void start(std::int64_t n, const Divisor& area) { area.divide(n, q, r); }
    void step(std::int64_t area) { stepQuotient(q, r, dq, dr, area); }
};

// The edge equations of one triangle over the pixels it may cover: w_i at a pixel centre
// is W_i + sx_i per pixel right and + sy_i per row down; the pixel is covered when every
// w_i + bias_i >= 0, and then w_0 + w_1 + w_2 == area.
//
// The numbers are left uninitialised until setup() writes every one of them: a triangle is
// set up for each band it reaches, most of them slivers, and zeroing the struct first
// (a `rep stos` of over a hundred bytes) cost a good part of setting one up.
struct Edges {
    PixelBox box;
    std::int64_t area;
    Divisor byArea;
    std::int64_t w[3];  // at the box's top-left pixel
    std::int64_t sx[3];
    std::int64_t sy[3];
    std::int64_t bias[3];

    bool setup(const SoftVertex* v, const PixelBox& clip) {
        const SoftVertex& d0 = v[0];
        const SoftVertex& d1 = v[1];
        const SoftVertex& d2 = v[2];
        const std::int64_t signedArea = cross(d0, d1, d2.x, d2.y);
        if (signedArea == 0) {
            return false;
        }
        box = triangleBounds(d0, d1, d2).intersect(clip);
        if (box.empty()) {
            return false;
        }
        const bool clockwise = signedArea > 0;
        area = std::llabs(signedArea);
        byArea.set(area);
        const std::int64_t sign = clockwise ? 1 : -1;
        sx[0] = sign * (d1.y - d2.y) * 2;
        sx[1] = sign * (d2.y - d0.y) * 2;
        sx[2] = sign * (d0.y - d1.y) * 2;
        sy[0] = sign * (d2.x - d1.x) * 2;
        sy[1] = sign * (d0.x - d2.x) * 2;
        sy[2] = sign * (d1.x - d0.x) * 2;
        const std::int64_t px = static_cast<std::int64_t>(box.x0) * 2 + 1;
        const std::int64_t py = static_cast<std::int64_t>(box.y0) * 2 + 1;
        w[0] = sign * cross(d1, d2, px, py);
        w[1] = sign * cross(d2, d0, px, py);
        w[2] = sign * cross(d0, d1, px, py);
        bias[0] = topLeft(d1, d2, clockwise) ? 0 : -1;
        bias[1] = topLeft(d2, d0, clockwise) ? 0 : -1;
        bias[2] = topLeft(d0, d1, clockwise) ? 0 : -1;
        return true;
    }

    std::int64_t perPixel(std::int64_t a, std::int64_t b, std::int64_t c) const {
        return sx[0] * a + sx[1] * b + sx[2] * c;
    }
    std::int64_t perRow(std::int64_t a, std::int64_t b, std::int64_t c) const {
        return sy[0] * a + sy[1] * b + sy[2] * c;
    }
};

// The numerator w0 a + w1 b + w2 c of a value interpolated from the vertices' a, b, c, at
// any pixel of the box: a plane, so two multiplies find it anywhere.
struct Numerator {
    std::int64_t origin = 0;  // at the box's top-left pixel
    std::int64_t perRow = 0;
    std::int64_t perPixel = 0;

    Numerator(const Edges& e, std::int64_t a, std::int64_t b, std::int64_t c)
        : origin(e.w[0] * a + e.w[1] * b + e.w[2] * c),
          perRow(e.perRow(a, b, c)),
          perPixel(e.perPixel(a, b, c)) {}
    /// At row `y` (of the frame) and pixel `x` from the box's left edge.
    std::int64_t at(const Edges& e, int y, int x) const {
        return origin + perRow * (y - e.box.y0) + perPixel * x;
    }
};

// floor(n / d) for a numerator that moves by a fixed amount per row, stepped without
// dividing (d > 0).
struct RowQuotient {
    std::int64_t q = 0;
    std::int64_t r = 0;
    std::int64_t dq = 0;
    std::int64_t dr = 0;
    std::int64_t d = 1;

    RowQuotient(std::int64_t n, std::int64_t perRow, std::int64_t divisor) : d(divisor) {
        Divisor by;
        by.set(divisor);
        by.divide(n, q, r);
        by.divide(perRow, dq, dr);
    }
    std::int64_t value() const { return q; }
    void step() { stepQuotient(q, r, dq, dr, d); }
};

// The same by OddQuotient, for numerators with |2n + 1| < 2^52 on every row: a multiply and
// an add a row, with no carry to wait on. Exact for n >= 0; for n < 0 it gives the ceiling
// (the roundings cannot cross a whole number there either, and truncation rounds towards
// zero), which is <= 0 as the floor is: the bounds below only tell those apart from 0.
struct OddRowQuotient {
    double n = 1.0;  // 2 numerator + 1
    double perRow = 0.0;
    double half = 0.5;

    OddRowQuotient(std::int64_t numerator, std::int64_t step, std::int64_t divisor)
        : n(OddQuotient::odd(numerator)),
          perRow(static_cast<double>(2 * step)),
          half(0.5 / static_cast<double>(divisor)) {}
    std::int64_t value() const { return static_cast<std::int64_t>(n * half); }
    void step() { n += perRow; }
};

// What bounds a row's pixels k (from the box's left edge), with c = w + bias at the row's
// first pixel: an edge rising to the right (sx > 0) from below, k >= ceil(-c / sx) =
// floor((sx - 1 - c) / sx); one falling from above, k < floor((c - sx) / -sx). Both are
// quotients of numerators that move by a fixed amount per row.
struct EdgeBound {
    std::int64_t numerator = 0;  // at row 0 of the box
    std::int64_t perRow = 0;
    std::int64_t divisor = 1;

    EdgeBound(const Edges& e, int i) {
        const std::int64_t c = e.w[i] + e.bias[i];
        if (e.sx[i] > 0) {
            numerator = e.sx[i] - 1 - c;
            perRow = -e.sy[i];
            divisor = e.sx[i];
        } else {
            numerator = c - e.sx[i];
            perRow = e.sy[i];
            divisor = -e.sx[i];
        }
    }
    std::int64_t at(int row) const { return numerator + perRow * row; }
    /// Whether OddRowQuotient is exact enough over rows from..to - 1.
    bool fitsOdd(int from, int to) const {
        constexpr std::int64_t most = OddQuotient::kLargest;
        return std::llabs(at(from)) <= most && std::llabs(at(to - 1)) <= most;
    }
    template <class Quotient>
    Quotient start(int row) const {
        return Quotient(at(row), perRow, divisor);
    }
};

__extension__ using Wide = __int128;

// The first row y of from..to - 1 with start + y * slope >= 0 (slope > 0), else `to`.
inline int firstRowReaching(Wide start, Wide slope, int from, int to) {
    const auto at = [&](int y) { return start + slope * y; };
    if (from >= to || at(from) >= 0) {
        return from;
    }
    if (at(to - 1) < 0) {
        return to;
    }
    // The root lies inside the rows: a double estimate is within a row or two of it.
    const auto approx = [](Wide v) {
        const bool narrow = v >= std::numeric_limits<std::int64_t>::min() &&
                            v <= std::numeric_limits<std::int64_t>::max();
        return narrow ? static_cast<double>(static_cast<std::int64_t>(v)) : static_cast<double>(v);
    };
    const double root = -approx(start) / approx(slope);
    int y = static_cast<int>(
        std::clamp(root, static_cast<double>(from + 1), static_cast<double>(to - 1)));
    while (at(y - 1) >= 0) {
        --y;
    }
    while (at(y) < 0) {
        ++y;
    }
    return y;
}

// Rows rowFrom..rowTo - 1 (of the box) with one bound on each side.
template <class Quotient, class Draw>
void walkRows(const Edges& e, int rowFrom, int rowTo, Quotient lo, Quotient hi,
              const Occluders* hidden, int item, Draw& draw) {
    const std::int64_t widest = e.box.x1 - e.box.x0 - 1;
    for (int y = e.box.y0 + rowFrom; y < e.box.y0 + rowTo; ++y) {
        const std::int64_t a = std::max(std::int64_t{0}, lo.value());
        const std::int64_t b = std::min(widest, hi.value() - 1);
        lo.step();
        hi.step();
        if (a > b) {
            continue;
        }
        const int first = static_cast<int>(a);
        const int last = static_cast<int>(b);
        if (hidden == nullptr) {
            draw(y, first, last);
        } else {
            hidden->visible(y, item, e.box.x0 + first, e.box.x0 + last,
                            [&](int l, int r) { draw(y, l - e.box.x0, r - e.box.x0); });
        }
    }
}

// Runs draw(y, first, last) over every covered pixel run of the triangle (offsets from the
// box's left edge), leaving out what `hidden` says later draws paint over.
//
// Every triangle has one edge bounding its rows' pixels from each side, and a third that
// either bounds one side too (two edges meet there, at its middle vertex) or is level and
// bounds which rows are in. The binding one of two edges on a side is the one whose c / |sx|
// is smaller, and which that is changes once, where the difference of the two (a line in y)
// changes sign; so the rows split into at most two runs with one bound on each side, and
// each row takes two steps.
template <class Draw>
void eachSpan(const Edges& e, const Occluders* hidden, int item, Draw&& draw) {
    int level = -1;
    int lower[2] = {-1, -1};
    int upper[2] = {-1, -1};
    int lowers = 0;
    int uppers = 0;
    for (int i = 0; i < 3; ++i) {
        if (e.sx[i] == 0) {
            level = i;
        } else if (e.sx[i] > 0) {
            lower[lowers++] = i;
        } else {
            upper[uppers++] = i;
        }
    }
    // The edges' sx add up to 0, so a triangle with area has both kinds.
    if (lowers == 0 || uppers == 0) {
        return;
    }
    int from = 0;
    int to = e.box.y1 - e.box.y0;
    if (level >= 0) {
        // Its rows are in while c + y sy >= 0; sy is not 0, or the edge has no length.
        const std::int64_t c = e.w[level] + e.bias[level];
        const std::int64_t sy = e.sy[level];
        if (sy > 0) {
            from = firstRowReaching(c, sy, from, to);
        } else {
            to = firstRowReaching(-c - 1, -sy, from, to);
        }
    }
    // The two edges on one side, the one binding in the first rows first.
    int side[2] = {lower[0], upper[0]};  // lower, upper bound
    int next = -1;
    int sideWithTwo = 0;
    int split = to;
    if (level < 0) {
        sideWithTwo = lowers == 2 ? 0 : 1;
        const int* pair = lowers == 2 ? lower : upper;
        const int p = pair[0];
        const int q = pair[1];
        // p binds where D(y) = c_q(y) |sx_p| - c_p(y) |sx_q| >= 0.
        const Wide sp = std::llabs(e.sx[p]);
        const Wide sq = std::llabs(e.sx[q]);
        const Wide d0 = (e.w[q] + e.bias[q]) * sp - (e.w[p] + e.bias[p]) * sq;
        const Wide dy = e.sy[q] * sp - e.sy[p] * sq;
        int first = p;
        if (dy > 0) {  // q first, p from where D reaches 0
            first = q;
            next = p;
            split = firstRowReaching(d0, dy, from, to);
        } else if (dy < 0) {  // p first, q from where D goes below 0
            next = q;
            split = firstRowReaching(-d0 - 1, -dy, from, to);
        } else {
            first = d0 >= 0 ? p : q;
        }
        side[sideWithTwo] = first;
    }
    const auto walk = [&](int rowFrom, int rowTo) {
        if (rowFrom >= rowTo) {
            return;
        }
        const EdgeBound lo(e, side[0]);
        const EdgeBound hi(e, side[1]);
        if (lo.fitsOdd(rowFrom, rowTo) && hi.fitsOdd(rowFrom, rowTo)) {
            walkRows(e, rowFrom, rowTo, lo.start<OddRowQuotient>(rowFrom),
                     hi.start<OddRowQuotient>(rowFrom), hidden, item, draw);
        } else {
            walkRows(e, rowFrom, rowTo, lo.start<RowQuotient>(rowFrom),
                     hi.start<RowQuotient>(rowFrom), hidden, item, draw);
        }
    };
    walk(from, split);
    if (next >= 0) {
        side[sideWithTwo] = next;
        walk(std::max(from, split), to);
    }
}

}  // namespace platform::desktop::edges
