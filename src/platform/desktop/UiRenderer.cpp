/*
 * Paints a flat list of laid-out nodes into the batch in one forward pass, so nodes later in the
 * list cover earlier ones. A node's tint is its parent's finished tint times its own animator's,
 * which is why parents must stand before their children in the list. The helpers above
 * UiRenderer::draw multiply that tint into their palette colours and pick hovered, pressed or
 * dimmed looks by comparing a control's reference with the UiInteraction. Images carry a key under
 * which the batch can replay them without a new mesh. A second pass adds the focus ring, since in
 * the first one a later node could cover it.
 */
#include "UiRenderer.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <string_view>

#include "Clip.h"
#include "Icons.h"
#include "Looks.h"
#include "Painter.h"
#include "TextBoxes.h"
#include "Widgets.h"
#include "platform/core/Assets.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Palette.h"
#include "platform/core/Translations.h"
#include "platform/core/Ui.h"

namespace platform::desktop {
namespace {

using palette::multiply;

// The corner radius in window pixels; a node without a rect counts as square-cornered.
float radiusOf(const ui::UiNode& node, float scale) {
    return node.rect != nullptr ? node.rect->cornerRadius * scale : 0.0f;
}

// Half a pixel of slack on each side absorbs rounding in the layout: in a 1280 pixel wide window,
// a rect from 0.3 to 1279.6 still counts as full width. A rect reaching past the window counts
// too.
bool coversWindow(const ui::PixelRect& r, int w, int h) {
    return r.x <= 0.5f && r.y <= 0.5f && r.x + r.width >= static_cast<float>(w) - 0.5f &&
           r.y + r.height >= static_cast<float>(h) - 0.5f;
}

// Whether the button's own object or one of its descendants shows a Text.
bool hasOwnText(const std::vector<ui::UiNode>& nodes, std::size_t index) {
    // A subtree lies contiguously in the list, from the node itself up to but not including
    // subtreeEnd, so a plain index walk visits the button and its descendants.
    for (std::size_t i = index; i < nodes[index].subtreeEnd; ++i) {
        if (nodes[i].text != nullptr) {
            return true;
        }
    }
    return false;
}

// The set lives as long as the process, so a name is reported once, however often the picture is
// built again.
void warnUnknownIcon(const std::string& icon) {
    static std::set<std::string> reported;
    if (reported.insert(icon).second) {
        log::warning("no icon is called '" + icon + "'; the picture is drawn as a plain shape");
    }
}

void drawImage(GpuBatch& batch, const ui::UiNode& node, float scale, Color tint) {
    const Image& image = *node.image;
    const Sprite* sprite = image.sprite;
    // A missing sprite counts as white, which leaves the image's own colour unchanged in the
    // product.
    const Color colour =
        multiply(multiply(sprite != nullptr ? palette::shown(sprite->color) : Color{1, 1, 1, 1},
                          palette::shown(image.color)),
                 tint);
    if (colour.a <= 0.0f || image.fill() <= 0.0f) {
        return;
    }
    const ui::PixelRect& r = node.bounds;
    const float radius = radiusOf(node, scale);
    // The key has to take in whatever shapes the mesh below. A new input to the drawing must be
    // added here as well, or the batch would replay a picture made from the old value.
    const std::uint64_t key = DrawKey(6)
                                  .add(r.x)
                                  .add(r.y)
                                  .add(r.width)
                                  .add(r.height)
                                  .add(radius)
                                  .add(colour)
                                  .add(std::string_view(sprite != nullptr ? sprite->icon : ""))
                                  .add(image.fill())
                                  .add(static_cast<int>(image.fillMethod))
                                  .add(image.rotation)
                                  .value();
    if (batch.replay(key)) {
        return;
    }
    Mesh mesh;
    Painter painter(mesh);
    bool drawn = false;
    if (sprite != nullptr && !sprite->icon.empty()) {
        // An icon keeps its proportions: it goes into the centred square, not the whole bounds.
        const ui::PixelRect sq = fitSquare(r);
        // Clockwise on screen, where y points down.
        const float turn = image.rotation * kDegToRad;
        const float cs = std::cos(turn);
        const float sn = std::sin(turn);
        // The first pair is where the icon's x axis lands, the second its y axis, negated because
        // the icon's y points up. With no turn they are (side, 0) and (0, -side); at 90 degrees
        // they become (0, side) and (side, 0), so the icon's right points down and its top points
        // right.
        drawn = drawIcon(painter, sprite->icon,
                         Affine2{sq.width * cs, sq.width * sn, sq.height * sn, -sq.height * cs,
                                 sq.centerX(), sq.centerY()},
                         colour);
        if (!drawn) {
            warnUnknownIcon(sprite->icon);
        }
    }
    // Reached without a sprite, with an empty icon name, or with a name drawIcon does not know;
    // the plain shape fills the whole bounds.
    if (!drawn) {
        // A full circle's segments are shared among the four corners, with at least two for each
        // so that tiny radii still look round.
        painter.fillConvex(roundedRectOutline(r.x, r.y, r.width, r.height, radius,
                                              std::max(2, circleSegments(radius) / 4)),
                           colour);
    }
    // The finished mesh is cut rather than built smaller, so a part-filled picture keeps its size
    // and place. For a horizontal fill of 0.25 on a rect at x 100 and 200 wide, the cut falls at x
    // 150.
    if (image.fill() < 1.0f) {
        mesh = image.fillMethod == Image::FillMethod::Horizontal
                   ? clipRight(mesh, r.x + r.width * image.fill())
                   : clipPie(mesh, {r.centerX(), r.centerY()}, image.fill());
    }
    // Handing over the same key is what lets a later call return early at the replay above.
    batch.draw(mesh, nullptr, nullptr, key);
}

void drawButton(GpuBatch& batch, TextRenderer& text, const Translations& translations,
                const std::vector<ui::UiNode>& nodes, std::size_t index, float scale, Color tint,
                const UiInteraction& interaction) {
    const ui::UiNode& node = nodes[index];
    const Button& button = *node.button;
    // A ControlRef takes the button first, then the toggle, then the slider; the unused places
    // stay null, so a reference to one kind of control does not equal one to another.
    const ui::ControlRef self{node.button, nullptr};
    const bool enabled = button.interactable;
    // A disabled button never looks pressed, even when the interaction names it.
    const bool pressed = enabled && interaction.pressed == self;
    const bool chosen = button.choice && button.selected;
    // An option that is not chosen gets the neutral raised surface, so within a group only the
    // chosen one shows its own colour.
    Color face = multiply(
        button.choice && !chosen ? palette::kSurfaceRaised : palette::shown(button.color), tint);
    // The order of these tests is the precedence: chosen beats disabled, disabled beats pressed,
    // and pressed beats hovered.
    if (chosen) {
        // The option in force keeps its colour even when pressing it again does nothing.
    } else if (!enabled) {
        face = palette::dimmed(face);
    } else if (pressed) {
        face = palette::pressed(face);
    } else if (interaction.hovered == self) {
        face = palette::hovered(face);
    }
    const ui::PixelRect& r = node.bounds;
    // Only the default radius is held to half the height here; a radius set on the rect is used as
    // given.
    const float radius = node.rect != nullptr && node.rect->cornerRadius > 0.0f
                             ? node.rect->cornerRadius * scale
                             : std::min(palette::kButtonRadius * scale, r.height * 0.5f);
    // The face moves when pressed, so the outline and the label below must use the returned rect,
    // not the node's bounds. A chosen option is passed as raised even when it cannot be pressed.
    const ui::PixelRect faceRect =
        drawButtonFace(batch, r, radius, face, scale, pressed, enabled || chosen);
    if (chosen) {
        strokeRoundedRect(batch, faceRect, radius, 3.0f * scale,
                          multiply(palette::kTextPrimary, tint));
    }
    // A Text on the button or below it is drawn by the main pass after the button, so drawing the
    // label too would put two captions on one face.
    if (!button.label.empty() && !hasOwnText(nodes, index)) {
        TextBox box = buttonLabelBox(faceRect, scale);
        const bool bright = button.choice ? chosen : enabled;
        box.style.color = multiply(bright ? palette::kTextPrimary : palette::kTextSecondary, tint);
        text.draw(batch, shownLabel(button, translations), box.rect, box.style);
    }
}

void drawToggle(GpuBatch& batch, TextRenderer& text, const Translations& translations,
                const ui::UiNode& node, float scale, Color tint, const UiInteraction& interaction) {
    const Toggle& toggle = *node.toggle;
    const ui::ControlRef self{nullptr, node.toggle};
    const bool enabled = toggle.interactable;
    const bool on = toggle.isOn();
    const ui::PixelRect& r = node.bounds;
    // As for buttons, a radius set on the rect wins; the fallback stops at half the height, where
    // the ends are fully round.
    const float radius = node.rect != nullptr && node.rect->cornerRadius > 0.0f
                             ? node.rect->cornerRadius * scale
                             : std::min(14.0f * scale, r.height * 0.5f);

    Color card = multiply(palette::kSurfaceRaised, tint);
    if (enabled && interaction.hovered == self) {
        card = palette::hovered(card);
    }
    if (!enabled) {
        card = palette::dimmed(card);
    }
    // The opacity follows the tint's alpha, so the shadow fades out together with the card.
    dropShadow(batch, r, radius, scale, 0.5f * tint.a);
    fillRoundedRect(batch, r, radius, card);
    Color accent = multiply(palette::shown(palette::kGo), tint);
    if (!enabled) {
        accent = palette::dimmed(accent);
    }
    if (on) {
        strokeRoundedRect(batch, r, radius, 2.5f * scale, accent);
    }

    const ToggleBox check = toggleBox(r, scale);
    const float side = check.side;
    const float inset = check.inset;
    // Inset from the left and centred vertically: a side of 32 in a card at y 100 and 60 high puts
    // the box's top at 130 - 16 = 114.
    const ui::PixelRect box{r.x + inset, r.centerY() - side * 0.5f, side, side};
    const float boxRadius = side * 0.26f;
    if (on) {
        fillRoundedRect(batch, box, boxRadius, accent);
        drawIconIn(batch, "check", box, multiply(palette::kTextPrimary, tint));
    } else {
        fillRoundedRect(batch, box, boxRadius, multiply(palette::kSurface, tint));
        strokeRoundedRect(batch, box, boxRadius, 2.5f * scale,
                          multiply(palette::kTextSecondary, tint));
    }
    if (!toggle.label.empty()) {
        TextBox label = toggleLabelBox(r, scale);
        label.style.color =
            multiply(enabled ? palette::kTextPrimary : palette::kTextSecondary, tint);
        text.draw(batch, shownLabel(toggle, translations), label.rect, label.style);
    }
}

// A track filled up to the value, with a round knob at the value, placed as UiLayout's
// slideTo reads a press, so the knob lands under the pointer.
void drawSlider(GpuBatch& batch, const ui::UiNode& node, float scale, Color tint,
                const UiInteraction& interaction) {
    const Slider& slider = *node.slider;
    const ui::ControlRef self{nullptr, nullptr, node.slider};
    const bool enabled = slider.interactable;
    const ui::PixelRect& r = node.bounds;
    // The track takes 22% of the height but at least 4 reference pixels: at scale 1 a slider 40
    // high gets 8.8, while one 10 high gets 4 instead of 2.2.
    const float track = std::max(4.0f * scale, r.height * 0.22f);
    const ui::PixelRect bar{r.x, r.centerY() - track * 0.5f, r.width, track};
    Color accent = multiply(slider.color, tint);
    Color knob = multiply(palette::kTextPrimary, tint);
    if (!enabled) {
        accent = palette::dimmed(accent);
        knob = palette::dimmed(knob);
    } else if (interaction.pressed == self || interaction.hovered == self) {
        knob = palette::hovered(accent);
    }
    fillRoundedRect(batch, bar, track * 0.5f, multiply(palette::kSurface, tint));
    // The knob's diameter; the smaller dimension keeps the knob inside the bounds both ways.
    const float side = std::min(r.height, r.width);
    // The knob's centre runs from half a knob inside the left end to half a knob inside the right.
    // With x 100, width 300 and side 40, values 0, 0.5 and 1 give 120, 250 and 380. A change here
    // needs the same change in slideTo, or the knob drifts from the pointer.
    const float at = r.x + side * 0.5f + (r.width - side) * slider.value();
    // The filled part ends at the knob's centre, so the knob drawn next hides its rounded end.
    fillRoundedRect(batch, {bar.x, bar.y, at - bar.x, bar.height}, track * 0.5f, accent);
    const ui::PixelRect dot{at - side * 0.5f, r.centerY() - side * 0.5f, side, side};
    dropShadow(batch, dot, side * 0.5f, scale, 0.5f * tint.a);
    fillRoundedRect(batch, dot, side * 0.5f, knob);
    strokeRoundedRect(batch, dot, side * 0.5f, 2.5f * scale, accent);
}

// A thick light ring around the focused control, with a dark edge either side so it reads
// on light and dark faces alike; around a button it takes in the lip below the face.
void drawFocusRing(GpuBatch& batch, const ui::UiNode& node, float scale) {
    const float gap = 5.0f * scale;
    const float width = 4.0f * scale;
    const float edge = 1.5f * scale;
    // The lip adds height at the bottom only, and the ring's rect grows with it.
    const float lip = node.button != nullptr ? kButtonLip * scale : 0.0f;
    const ui::PixelRect& r = node.bounds;
    // The fallback radius matches drawButton's, so the ring follows the curve of a button that
    // sets none.
    const float inner = radiusOf(node, scale) > 0.0f
                            ? radiusOf(node, scale)
                            : std::min(palette::kButtonRadius * scale, r.height * 0.5f);
    // The control's rect with its lip, grown by `out` pixels on each side.
    const auto around = [&](float out) {
        return ui::PixelRect{r.x - out, r.y - out, r.width + 2 * out, r.height + lip + 2 * out};
    };
    const float outer = gap + width + edge;
    // The dark band goes first and the light one on top. At scale 1 the dark covers 3.5 to 10.5
    // pixels outside the control and the light 5 to 9, leaving 1.5 of dark on either side. Adding
    // the same distance to the radius keeps the curves concentric.
    strokeRoundedRect(batch, around(outer), inner + outer, width + 2 * edge, palette::kBackground);
    strokeRoundedRect(batch, around(gap + width), inner + gap + width, width,
                      palette::shown(palette::kTextPrimary));
}

}  // namespace

void UiRenderer::draw(GpuBatch& batch, const std::vector<ui::UiNode>& nodes,
                      const Translations& translations, int windowWidth, int windowHeight,
                      const UiInteraction& interaction) {
    // One finished tint per node, kept for the children to inherit and for the focus pass to see
    // which nodes are invisible.
    std::vector<Color> tints(nodes.size(), Color{1, 1, 1, 1});
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const ui::UiNode& node = nodes[i];
        const float s = node.scale;
        Color tint =
            node.parent >= 0 ? tints[static_cast<std::size_t>(node.parent)] : Color{1, 1, 1, 1};
        if (node.animator != nullptr) {
            tint = multiply(tint, lookTint(*node.animator));
        }
        // Stored before the skip below, so the children of a fully faded node inherit its zero
        // alpha and are skipped as well.
        tints[i] = tint;
        if (tint.a <= 0.0f) {
            continue;
        }

        // Buttons and toggles paint their own faces, so their rect's background is left out.
        if (node.rect != nullptr && node.rect->background.a > 0.0f && node.button == nullptr &&
            node.toggle == nullptr) {
            const Color bg = multiply(palette::shown(node.rect->background), tint);
            const float radius = radiusOf(node, s);
            // Only rounded, nearly opaque panels cast a shadow: it would show through a
            // translucent one, and around a panel covering the window there is no room to see it.
            if (radius > 0.0f && node.rect->background.a >= 0.9f &&
                !coversWindow(node.bounds, windowWidth, windowHeight)) {
                dropShadow(batch, node.bounds, radius, s, tint.a);
            }
            fillRoundedRect(batch, node.bounds, radius, bg);
        }
        if (node.image != nullptr) {
            drawImage(batch, node, s, tint);
        }
        // A node shows one control at most; a button takes precedence over a toggle, and a toggle
        // over a slider.
        if (node.button != nullptr) {
            drawButton(batch, text_, translations, nodes, i, s, tint, interaction);
        } else if (node.toggle != nullptr) {
            drawToggle(batch, text_, translations, node, s, tint, interaction);
        } else if (node.slider != nullptr) {
            drawSlider(batch, node, s, tint, interaction);
        }
        // Comes last for the node, so its text lies over its own panel, picture and control.
        if (node.text != nullptr) {
            const Text& t = *node.text;
            TextBox box = textBox(t, node.bounds, s);
            box.style.color = multiply(palette::shown(t.color), tint);
            text_.draw(batch, shownText(t, translations), box.rect, box.style);
        }
    }
    if (interaction.focused != 0) {
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            // A faded-out control gets no ring even while it holds the focus.
            if (nodes[i].object != nullptr && nodes[i].object->id() == interaction.focused &&
                tints[i].a > 0.0f) {
                drawFocusRing(batch, nodes[i], nodes[i].scale);
            }
        }
    }
}

}  // namespace platform::desktop
