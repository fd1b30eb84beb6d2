#include "platform/EngineTypes.h"

#include "platform/Physics.h"
#include "platform/Rendering.h"
#include "platform/Ui.h"

namespace platform {

template <>
struct EnumNames<Image::FillMethod> {
    static constexpr const char* label = "FillMethod";
    static constexpr std::array<EnumName<Image::FillMethod>, 2> values{{
        {Image::FillMethod::Horizontal, "horizontal"},
        {Image::FillMethod::Radial, "radial"},
    }};
};

template <>
struct EnumNames<Renderer::Shape> {
    static constexpr const char* label = "Shape";
    static constexpr std::array<EnumName<Renderer::Shape>, 6> values{{
        {Renderer::Shape::Rectangle, "rectangle"},
        {Renderer::Shape::RoundedRectangle, "roundedRectangle"},
        {Renderer::Shape::Circle, "circle"},
        {Renderer::Shape::Polygon, "polygon"},
        {Renderer::Shape::Line, "line"},
        {Renderer::Shape::Marking, "marking"},
    }};
};

template <>
struct EnumNames<BodyType> {
    static constexpr const char* label = "BodyType";
    static constexpr std::array<EnumName<BodyType>, 3> values{{
        {BodyType::Static, "static"},
        {BodyType::Kinematic, "kinematic"},
        {BodyType::Dynamic, "dynamic"},
    }};
};

namespace {

void registerUi(TypeRegistry& types) {
    types.add<UiRect>("UiRect")
        .field("anchorMin", &UiRect::anchorMin)
        .field("anchorMax", &UiRect::anchorMax)
        .field("pivot", &UiRect::pivot)
        .field("offset", &UiRect::offset)
        .field("size", &UiRect::size)
        .field("layer", &UiRect::layer)
        .field("blocksInput", &UiRect::blocksInput)
        .field("background", &UiRect::background)
        .field("cornerRadius", &UiRect::cornerRadius);

    types.add<Text>("Text")
        .field("text", &Text::text)
        .field("fontSize", &Text::fontSize)
        .field("color", &Text::color)
        // A property so that a misspelt alignment is an error rather than a left-aligned
        // label nobody notices.
        .property<std::string>(
            "align", [](const Text& t) { return t.align; },
            [](Text& t, std::string align) {
                if (align != "left" && align != "center" && align != "right") {
                    throw ContentError("expected \"left\", \"center\" or \"right\", got \"" +
                                       align + "\"");
                }
                t.align = std::move(align);
            })
        .field("bold", &Text::bold);

    types.add<Image>("Image")
        .field("sprite", &Image::sprite)
        .field("color", &Image::color)
        .field("fillMethod", &Image::fillMethod)
        .property<float>(
            "fill", [](const Image& i) { return i.fill(); },
            [](Image& i, float fill) { i.setFill(fill); });

    types.add<Button>("Button")
        .field("interactable", &Button::interactable)
        .field("bindings", &Button::bindings)
        .field("label", &Button::label)
        .field("key", &Button::key)
        .field("padButton", &Button::padButton)
        .field("color", &Button::color);

    types.add<Toggle>("Toggle")
        .field("interactable", &Toggle::interactable)
        .field("bindings", &Toggle::bindings)
        .field("label", &Toggle::label)
        .field("key", &Toggle::key)
        .field("padButton", &Toggle::padButton)
        .property<bool>(
            "isOn", [](const Toggle& t) { return t.isOn(); },
            [](Toggle& t, bool on) { t.setIsOn(on); });

    types.addRecord<Animator::StateLook>("AnimatorState")
        .field("name", &Animator::StateLook::name)
        .field("tint", &Animator::StateLook::tint)
        .field("pulse", &Animator::StateLook::pulse);
    types.add<ToggleGroup>("ToggleGroup");
    types.add<Animator>("Animator")
        .field("states", &Animator::states)
        .property<std::string>("currentState", [](const Animator& a) { return a.currentState(); })
        .op("Play", &Animator::play);
}

void registerRendering(TypeRegistry& types) {
    types.add<Renderer>("Renderer")
        .field("shape", &Renderer::shape)
        .field("size", &Renderer::size)
        .field("cornerRadius", &Renderer::cornerRadius)
        .field("points", &Renderer::points)
        .field("lineWidth", &Renderer::lineWidth)
        .field("layer", &Renderer::layer)
        .field("material", &Renderer::material);

    types.add<SpriteRenderer>("SpriteRenderer")
        .field("color", &SpriteRenderer::color)
        .field("size", &SpriteRenderer::size)
        .field("icon", &SpriteRenderer::icon)
        .field("layer", &SpriteRenderer::layer);

    types.add<Camera>("Camera")
        .field("viewHeight", &Camera::viewHeight)
        .field("zoom", &Camera::zoom)
        .field("clearColor", &Camera::clearColor)
        .field("rotateWithObject", &Camera::rotateWithObject);
}

// The fields every collider shares. They are properties, so that content and the automation
// set them through the setters that tell the physics of a change.
template <class C>
TypeRegistry::TypeBuilder<C>& colliderFields(TypeRegistry::TypeBuilder<C>& builder) {
    return builder
        .template property<bool>(
            "isTrigger", [](const C& c) { return c.isTrigger(); },
            [](C& c, bool trigger) { c.setIsTrigger(trigger); })
        .template property<Vec3>(
            "center", [](const C& c) { return c.center(); },
            [](C& c, Vec3 center) { c.setCenter(center); })
        .template property<float>(
            "friction", [](const C& c) { return c.friction(); },
            [](C& c, float friction) { c.setFriction(friction); })
        .template property<float>(
            "restitution", [](const C& c) { return c.restitution(); },
            [](C& c, float restitution) { c.setRestitution(restitution); })
        .template property<float>(
            "density", [](const C& c) { return c.density(); },
            [](C& c, float density) { c.setDensity(density); })
        .template property<float>(
            "contactOffset", [](const C& c) { return c.contactOffset(); },
            [](C& c, float offset) { c.setContactOffset(offset); });
}

void registerPhysics(TypeRegistry& types) {
    types.add<RigidBody>("RigidBody")
        .field("bodyType", &RigidBody::bodyType)
        .field("mass", &RigidBody::mass)
        .field("linearDamping", &RigidBody::linearDamping)
        .field("angularDamping", &RigidBody::angularDamping)
        .field("bullet", &RigidBody::bullet);

    auto box = types.add<BoxCollider>("BoxCollider");
    colliderFields(box).property<Vec3>(
        "size", [](const BoxCollider& c) { return c.size(); },
        [](BoxCollider& c, Vec3 size) { c.setSize(size); });

    auto circle = types.add<CircleCollider>("CircleCollider");
    colliderFields(circle).property<float>(
        "radius", [](const CircleCollider& c) { return c.radius(); },
        [](CircleCollider& c, float radius) { c.setRadius(radius); });
}

}  // namespace

void registerEngineTypes(TypeRegistry& types) {
    registerUi(types);
    registerRendering(types);
    registerPhysics(types);
}

}  // namespace platform
