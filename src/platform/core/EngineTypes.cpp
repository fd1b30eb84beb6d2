/*
 * Describes the engine's UI, rendering and physics types to a TypeRegistry: which settings content
 * can name, how each is read and set, what range it keeps to and which operations can be called.
 * Plain data is registered by member pointer, while values that need a check or a setter go
 * through accessor functions. Three group functions fill the same registry, and the physics one
 * builds on two helpers so that every collider type offers the shared settings under the same
 * names and limits.
 */
#include "platform/core/EngineTypes.h"

#include "platform/core/BindingHints.h"
#include "platform/core/Physics.h"
#include "platform/core/Rendering.h"
#include "platform/core/TextField.h"
#include "platform/core/Ui.h"

namespace platform {

// These specialisations stand above the registration functions because C++ wants a specialisation
// declared before the first code that would instantiate the template for that type.
template <>
struct EnumNames<Image::FillMethod> {
    static constexpr const char* label = "FillMethod";
    static constexpr std::array<EnumName<Image::FillMethod>, 2> values{{
        {Image::FillMethod::Horizontal, "horizontal"},
        {Image::FillMethod::Radial, "radial"},
    }};
};

// The strings are independent of the enumerators: renaming RoundedRectangle in C++ leaves
// "roundedRectangle" as it is in content, while editing the string changes what content has to
// say.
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

// The array length is written by hand. A fourth pair with the length still 3 does not compile, but
// a length of 4 with three pairs would leave a value-initialised entry at the end.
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

// The name given to add is the one a binding's "type" is looked up by, and the names given to op
// are what its "operation" must match, so changing either breaks bindings that use the old name. A
// range call belongs to the setting registered just before it and has to stay directly behind it.
void registerUi(TypeRegistry& types) {
    types.add<UiRect>("UiRect")
        .field("anchorMin", &UiRect::anchorMin)
        .field("anchorMax", &UiRect::anchorMax)
        .field("pivot", &UiRect::pivot)
        .field("offset", &UiRect::offset)
        .field("size", &UiRect::size)
        .field("layer", &UiRect::layer)
        .field("blocksInput", &UiRect::blocksInput)
        .field("takesFocus", &UiRect::takesFocus)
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
                // The comparison is case-sensitive, so "Center" is refused. It runs before the
                // move, so a refused value leaves the old alignment in place.
                if (align != "left" && align != "center" && align != "right") {
                    throw ContentError("expected \"left\", \"center\" or \"right\", got \"" +
                                       align + "\"");
                }
                t.align = std::move(align);
            })
        .field("bold", &Text::bold);

    // Unlike the other settings here, "fill" is written through setFill, so whatever the setter
    // does also happens for values that come in through the registry.
    types.add<Image>("Image")
        .field("sprite", &Image::sprite)
        .field("color", &Image::color)
        .field("fillMethod", &Image::fillMethod)
        .field("rotation", &Image::rotation)
        .property<float>(
            "fill", [](const Image& i) { return i.fill(); },
            [](Image& i, float fill) { i.setFill(fill); });

    types.add<Button>("Button")
        .field("interactable", &Button::interactable)
        .field("bindings", &Button::bindings)
        .field("label", &Button::label)
        .field("key", &Button::key)
        .field("padButton", &Button::padButton)
        .field("extraKey", &Button::extraKey)
        .field("extraPadButton", &Button::extraPadButton)
        .field("action", &Button::action)
        .field("color", &Button::color)
        .field("choice", &Button::choice)
        .field("selected", &Button::selected)
        .field("focusFirst", &Button::focusFirst);

    types.add<Toggle>("Toggle")
        .field("interactable", &Toggle::interactable)
        .field("bindings", &Toggle::bindings)
        .field("label", &Toggle::label)
        .field("key", &Toggle::key)
        .field("padButton", &Toggle::padButton)
        .field("action", &Toggle::action)
        .field("focusFirst", &Toggle::focusFirst)
        .property<bool>(
            "isOn", [](const Toggle& t) { return t.isOn(); },
            [](Toggle& t, bool on) { t.setIsOn(on); });

    // For a binding with type "Slider" and operation "Increase", FieldCodec<Binding>::read finds
    // this type, then the operation, and takes from its entry whether an argument is needed.
    types.add<Slider>("Slider")
        .field("interactable", &Slider::interactable)
        .field("bindings", &Slider::bindings)
        .field("steps", &Slider::steps)
        .field("color", &Slider::color)
        .field("focusFirst", &Slider::focusFirst)
        .property<float>(
            "value", [](const Slider& s) { return s.value(); },
            [](Slider& s, float value) { s.setValue(value); })
        .op("Increase", &Slider::Increase)
        .op("Decrease", &Slider::Decrease);

    // "editing" is given a getter and no setter, so it is there to be read; BeginEditing is the
    // registered way to start. A maxLength of 0 is outside the range, which begins at 1. The
    // target, type and operation are three separate fields, not one Binding.
    types.add<TextField>("TextField")
        .field("text", &TextField::text)
        .field("placeholder", &TextField::placeholder)
        .field("maxLength", &TextField::maxLength)
        .range(1, TextField::kMaxLength)
        .field("target", &TextField::target)
        .field("type", &TextField::type)
        .field("operation", &TextField::operation)
        .property<bool>("editing", [](const TextField& f) { return f.editing(); })
        .op("BeginEditing", &TextField::BeginEditing);

    // Content knows this record by its registered name, which differs from the C++ name StateLook.
    types.addRecord<Animator::StateLook>("AnimatorState")
        .field("name", &Animator::StateLook::name)
        .field("tint", &Animator::StateLook::tint)
        .field("pulse", &Animator::StateLook::pulse);
    // There is nothing to set, but without this entry a registry lookup of "ToggleGroup" would
    // find no type.
    types.add<ToggleGroup>("ToggleGroup");
    types.add<BindingHintText>("BindingHintText")
        .field("hint", &BindingHintText::hint)
        .field("pad", &BindingHintText::pad);
    // The operation's name is "Play" although the method is play; a binding has to use the
    // registered spelling. "currentState" has only a getter, so the state is changed through the
    // operation.
    types.add<Animator>("Animator")
        .field("states", &Animator::states)
        .property<std::string>("currentState", [](const Animator& a) { return a.currentState(); })
        .op("Play", &Animator::play);
}

// Everything here is registered by member pointer, without ranges or accessors. A member that
// later gains a setter with side effects has to become a property, as Image's "fill" is, or writes
// through the registry will bypass that setter.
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

// A collider setting as a property of type C: read through its getter, set through its
// setter, which tells the physics of the change. `B` is the class that declares both.
template <class C, class B, class V>
TypeRegistry::TypeBuilder<C>& colliderSetting(TypeRegistry::TypeBuilder<C>& builder,
                                              const char* name, V (B::*get)() const,
                                              void (B::*set)(V)) {
    // The lambdas copy the member pointers because `get` and `set` are gone once this function
    // returns. C and B are deduced separately: for a box's "center", C is BoxCollider while B is
    // Collider. V is deduced from both pointers, so the setter must take exactly the type the
    // getter returns.
    return builder.template property<V>(
        name, [get](const C& c) { return (c.*get)(); }, [set](C& c, V value) { (c.*set)(value); });
}

// The settings every collider shares, as properties so that content and the automation set
// them through the setters.
// The numbers are the physics' limits, so content and scripts stay within what it takes.
template <class C>
TypeRegistry::TypeBuilder<C>& colliderFields(TypeRegistry::TypeBuilder<C>& builder) {
    using L = PhysicsLimits;
    colliderSetting(builder, "isTrigger", &Collider::isTrigger, &Collider::setIsTrigger);
    // The only shared range that reaches below zero, since a centre can be offset in either
    // direction.
    colliderSetting(builder, "center", &Collider::center, &Collider::setCenter)
        .range(-L::kMaxLength, L::kMaxLength);
    colliderSetting(builder, "friction", &Collider::friction, &Collider::setFriction)
        .range(0, L::kMaxFriction);
    colliderSetting(builder, "restitution", &Collider::restitution, &Collider::setRestitution)
        .range(0, L::kMaxRestitution);
    colliderSetting(builder, "density", &Collider::density, &Collider::setDensity)
        .range(0, L::kMaxDensity);
    // Returning the builder lets the caller go on with the settings of its own shape.
    return colliderSetting(builder, "contactOffset", &Collider::contactOffset,
                           &Collider::setContactOffset)
        .range(0, L::kMaxContactOffset);
}

void registerPhysics(TypeRegistry& types) {
    using L = PhysicsLimits;
    // Mass takes its lower limit from PhysicsLimits, whereas both dampings may go down to 0.
    types.add<RigidBody>("RigidBody")
        .field("bodyType", &RigidBody::bodyType)
        .field("mass", &RigidBody::mass)
        .range(L::kMinMass, L::kMaxMass)
        .field("linearDamping", &RigidBody::linearDamping)
        .range(0, L::kMaxDamping)
        .field("angularDamping", &RigidBody::angularDamping)
        .range(0, L::kMaxDamping)
        .field("bullet", &RigidBody::bullet);

    // The builder gets a name because colliderFields takes a non-const reference, which cannot
    // bind to a temporary.
    auto box = types.add<BoxCollider>("BoxCollider");
    colliderSetting(colliderFields(box), "size", &BoxCollider::size, &BoxCollider::setSize)
        .range(0, L::kMaxLength);

    // Follows the same steps as the box: the six shared settings first, then the one that gives
    // the shape its extent. A new collider type can be added the same way.
    auto circle = types.add<CircleCollider>("CircleCollider");
    colliderSetting(colliderFields(circle), "radius", &CircleCollider::radius,
                    &CircleCollider::setRadius)
        .range(0, L::kMaxLength);
}

}  // namespace

// Has to run before bindings to these types are read with this registry; until then a binding to
// "Slider", for example, fails as an unknown type.
void registerEngineTypes(TypeRegistry& types) {
    registerUi(types);
    registerRendering(types);
    registerPhysics(types);
}

}  // namespace platform
