/*
 * Redraws the test ads from the service's current state each time drawAds is called, changing
 * nothing in the service and keeping nothing between calls. Banner strips go down first, then the
 * open overlay, if there is one, as backdrop, card and controls in that order, so later layers
 * cover earlier ones. Rectangles come from bannerRect and adOverlayLayout, which input handling
 * shares, so a control moved only here would no longer match its hit area.
 */
#include "AdOverlayRenderer.h"

#include <algorithm>
#include <string>

#include "AdOverlayLayout.h"
#include "Clip.h"
#include "Painter.h"
#include "Widgets.h"
#include "platform/core/Palette.h"

namespace platform::desktop {
namespace {

constexpr Color kPaper{0.961f, 0.965f, 0.973f, 1.0f};
constexpr Color kInk{0.106f, 0.157f, 0.259f, 1.0f};
constexpr Color kInkSoft{0.392f, 0.443f, 0.533f, 1.0f};

// The orange "TEST AD" pill; returns its width.
float testBadge(GpuBatch& batch, TextRenderer& text, float x, float y, float height, float s) {
    // The scale cancels out, leaving 118/34 of the height, so the pill keeps its proportions at
    // either size: 34 * s high on a card gives 118 * s, 32 * s on a banner about 111 * s.
    const float width = 118.0f * s * (height / (34.0f * s));
    fillRoundedRect(batch, {x, y, width, height}, height * 0.5f, palette::shown(palette::kAccent));
    TextStyle style;
    style.bold = true;
    style.pixelSize = height * 0.52f;
    style.color = palette::kTextPrimary;
    text.draw(batch, "TEST AD", {x, y, width, height}, style);
    return width;
}

// Names what kind of ad the test ad stands for, so a refusal can be seen on screen.
std::string kindOfAd(const SimulatedAdService& ads) {
    return ads.personalised() ? "personalised" : "non-personalised";
}

void drawBanner(GpuBatch& batch, TextRenderer& text, const SimulatedAdService::Banner& banner,
                const std::string& kind, int w, int h) {
    const float s = ui::canvasScale(w, h);
    const ui::PixelRect r = bannerRect(banner.position, banner.size, w, h);
    fillRoundedRect(batch, r, 0.0f, kPaper);
    // The accent line runs along the edge facing the middle of the window: the strip's bottom edge
    // for a top banner, its top edge otherwise.
    const float edgeY = banner.position == BannerPosition::Top ? r.y + r.height - 3.0f * s : r.y;
    fillRoundedRect(batch, {r.x, edgeY, r.width, 3.0f * s}, 0.0f, palette::shown(palette::kAccent));
    const float pad = 16.0f * s;
    const float badgeH = 32.0f * s;
    const float badgeW = testBadge(batch, text, r.x + pad, r.centerY() - badgeH * 0.5f, badgeH, s);
    TextStyle style;
    style.pixelSize = palette::kCaptionSize * s;
    style.color = kInk;
    style.align = TextAlign::Left;
    style.bold = true;
    // The label starts after the badge's returned width, and its own width takes off the right
    // padding too: a strip 1000 * s wide leaves about 843 * s for text.
    const float left = r.x + pad + badgeW + 14.0f * s;
    // The escape is a UTF-8 middle dot. Keep the space after it, since a hex escape runs on
    // through any hex digits that follow.
    text.draw(batch, "Banner from " + banner.network + " \xC2\xB7 " + kind,
              {left, r.y, r.x + r.width - left - pad, r.height}, style);
}

void drawCard(GpuBatch& batch, TextRenderer& text, const ui::PixelRect& card, float s,
              const std::string& title, const std::string& caption, const char* icon,
              Color iconColour) {
    dropShadow(batch, card, 28.0f * s, s, 1.0f);
    fillRoundedRect(batch, card, 28.0f * s, kPaper);
    const float pad = 28.0f * s;
    testBadge(batch, text, card.x + pad, card.y + pad, 34.0f * s, s);

    // The height share governs small cards and the 150 * s cap takes over above roughly 395 * s: a
    // card 300 * s high gets art of 114 * s, one of 500 * s gets 150 * s.
    const float artSide = std::min(card.height * 0.38f, 150.0f * s);
    const ui::PixelRect art{card.centerX() - artSide * 0.5f, card.y + card.height * 0.16f, artSide,
                            artSide};
    Mesh mesh;
    Painter painter(mesh);
    painter.fillConvex(ellipseOutline({art.centerX(), art.centerY()}, artSide * 0.5f,
                                      artSide * 0.5f, circleSegments(artSide * 0.5f)),
                       palette::kSurface);
    batch.draw(mesh);
    drawIconIn(batch, icon,
               {art.x + artSide * 0.2f, art.y + artSide * 0.2f, artSide * 0.6f, artSide * 0.6f},
               iconColour);

    TextStyle heading;
    heading.bold = true;
    heading.pixelSize = palette::kHeadingSize * s;
    heading.color = kInk;
    const float titleTop = art.y + artSide + 18.0f * s;
    text.draw(batch, title, {card.x + pad, titleTop, card.width - 2 * pad, 50.0f * s}, heading);
    TextStyle body;
    body.pixelSize = palette::kCaptionSize * s;
    body.color = kInkSoft;
    text.draw(batch, caption, {card.x + pad, titleTop + 52.0f * s, card.width - 2 * pad, 30.0f * s},
              body);
}

void drawBackdrop(GpuBatch& batch, int w, int h) {
    fillRoundedRect(
        batch, {0, 0, static_cast<float>(w), static_cast<float>(h)}, 0.0f,
        {palette::kBackground.r, palette::kBackground.g, palette::kBackground.b, 0.94f});
}

void drawInterstitial(GpuBatch& batch, TextRenderer& text, const SimulatedAdService& ads, int w,
                      int h, const AdPointer& pointer) {
    const float s = ui::canvasScale(w, h);
    const AdOverlayLayout layout = adOverlayLayout(w, h);
    // The overlay must be open here: drawAds tests the pointer for null before calling.
    const auto& overlay = *ads.overlay();
    drawBackdrop(batch, w, h);
    drawCard(
        batch, text, layout.card, s, "Test interstitial",
        overlay.network + " \xC2\xB7 " + kindOfAd(ads) + " \xC2\xB7 placement " + overlay.placement,
        "car", palette::shown(palette::kAccent));

    const ui::PixelRect& c = layout.close;
    Mesh mesh;
    Painter painter(mesh);
    const bool enabled = ads.closeEnabled();
    Color disc = enabled ? kPaper : Color{1.0f, 1.0f, 1.0f, 0.18f};
    // Hover counts only once closing is allowed, so the faint disc doesn't react while the
    // countdown runs.
    if (enabled && pointer.overClose) {
        disc = palette::kTextPrimary;
    }
    painter.fillConvex(ellipseOutline({c.centerX(), c.centerY()}, c.width * 0.5f, c.height * 0.5f,
                                      circleSegments(c.width * 0.5f)),
                       disc);
    batch.draw(mesh);
    if (enabled) {
        drawIconIn(batch, "close",
                   {c.x + c.width * 0.25f, c.y + c.height * 0.25f, c.width * 0.5f, c.height * 0.5f},
                   kInk);
    } else {
        // Rounds up to a whole number: 2.3 left becomes 3.299 and shows 3, while exactly 2 gives
        // 2.999 and shows 2. The floor of 1 covers the last thousandth, where the cast would give
        // 0 with the control still disabled.
        const double left = SimulatedAdService::kCloseDelay - ads.overlayAge();
        TextStyle style;
        style.bold = true;
        style.pixelSize = palette::kBodySize * s;
        style.color = palette::kTextPrimary;
        text.draw(batch, std::to_string(std::max(1, static_cast<int>(left + 0.999))), c, style);
    }
}

void drawRewarded(GpuBatch& batch, TextRenderer& text, const SimulatedAdService& ads, int w, int h,
                  const AdPointer& pointer) {
    const float s = ui::canvasScale(w, h);
    const AdOverlayLayout layout = adOverlayLayout(w, h);
    const auto& overlay = *ads.overlay();
    drawBackdrop(batch, w, h);
    drawCard(batch, text, layout.card, s, "Test rewarded video",
             "Watch to the end to earn the reward \xC2\xB7 " + overlay.network + " \xC2\xB7 " +
                 kindOfAd(ads),
             "coin", palette::shown(palette::kGold));

    // One clamped value drives both the bar and the ring, so they stay in step and hold at full
    // and empty if the age runs past the video's length.
    const float progress = static_cast<float>(
        std::clamp(ads.overlayAge() / SimulatedAdService::kRewardedLength, 0.0, 1.0));
    const ui::PixelRect& card = layout.card;
    const float barPad = 28.0f * s;
    const ui::PixelRect bar{card.x + barPad, card.y + card.height - barPad - 10.0f * s,
                            card.width - 2 * barPad, 10.0f * s};
    fillRoundedRect(batch, bar, bar.height * 0.5f, {0.85f, 0.87f, 0.90f, 1.0f});
    {
        Mesh mesh;
        Painter painter(mesh);
        painter.fillConvex(
            roundedRectOutline(bar.x, bar.y, bar.width, bar.height, bar.height * 0.5f, 4),
            palette::shown(palette::kGo));
        // The full-width shape is cut rather than drawn narrower, which keeps the rounded left end
        // unchanged at low progress: at 0.25 a 400-pixel bar shows its first 100.
        batch.draw(clipRight(mesh, bar.x + bar.width * progress));
    }

    // The countdown: a ring that empties clockwise, with the seconds left inside.
    const ui::PixelRect& t = layout.timer;
    {
        Mesh mesh;
        Painter painter(mesh);
        const Vec2 centre{t.centerX(), t.centerY()};
        painter.fillConvex(
            ellipseOutline(centre, t.width * 0.5f, t.height * 0.5f, circleSegments(t.width * 0.5f)),
            {1.0f, 1.0f, 1.0f, 0.18f});
        batch.draw(mesh);
        // The ring has its own mesh because clipPie must not cut the disc behind it. At progress
        // 0.25 it keeps 0.75 of a turn, from 12 o'clock round to 9.
        Mesh ring;
        Painter ringPainter(ring);
        ringPainter.strokePolyline(ellipseOutline(centre, t.width * 0.42f, t.height * 0.42f,
                                                  circleSegments(t.width * 0.5f)),
                                   5.0f * s, palette::shown(palette::kGo), true);
        batch.draw(clipPie(ring, centre, 1.0f - progress));
    }
    TextStyle seconds;
    seconds.bold = true;
    seconds.pixelSize = palette::kBodySize * s;
    seconds.color = palette::kTextPrimary;
    text.draw(batch, std::to_string(ads.rewardedSecondsLeft()), t, seconds);

    Color face = palette::kSurfaceRaised;
    // Holding is tested first because overSkip alone would match it too. Dragging off while
    // holding shows the plain face, and coming back shows it pressed again.
    if (pointer.holdingSkip && pointer.overSkip) {
        face = palette::pressed(face);
    } else if (pointer.overSkip) {
        face = palette::hovered(face);
    }
    // The label below is laid out in the returned rectangle rather than layout.skip, so the text
    // follows wherever drawButtonFace puts the face.
    const ui::PixelRect faceRect = drawButtonFace(
        batch, layout.skip, std::min(palette::kButtonRadius * s, layout.skip.height * 0.5f), face,
        s, pointer.holdingSkip && pointer.overSkip, true);
    TextStyle label;
    label.bold = true;
    label.pixelSize = palette::kBodySize * s;
    label.color = palette::kTextPrimary;
    text.draw(batch, "Skip", faceRect, label);
}

}  // namespace

void drawAds(GpuBatch& batch, TextRenderer& text, const SimulatedAdService& ads, int windowWidth,
             int windowHeight, const AdPointer& pointer) {
    for (const auto& banner : ads.banners()) {
        drawBanner(batch, text, banner, kindOfAd(ads), windowWidth, windowHeight);
    }
    if (const auto* overlay = ads.overlay()) {
        if (overlay->kind == SimulatedAdService::OverlayKind::Interstitial) {
            drawInterstitial(batch, text, ads, windowWidth, windowHeight, pointer);
        } else {
            // Every other kind lands here, so a new OverlayKind needs its own branch.
            drawRewarded(batch, text, ads, windowWidth, windowHeight, pointer);
        }
    }
}

}  // namespace platform::desktop
