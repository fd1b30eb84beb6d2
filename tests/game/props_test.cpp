// The ambient props: spinners, the wobble, random looks, the indicator colour, the collider
// tweak; all of them still at time scale 0.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "FieldRead.h"
#include "GameFixture.h"
#include "platform/core/Assets.h"
#include "platform/core/Physics.h"
#include "platform/core/Rendering.h"
#include "props/LookPickers.h"
#include "props/RandomMotion.h"
#include "props/SmallProps.h"
#include "props/Spinners.h"

namespace {

using platform::Vec3;

// These tests build props on bare objects, step the fixture's clock and read the effect on the
// object's transform, renderer, sprite or collider. When a prop does its work matters as much as
// what it does: some act as they are created or activated, one waits for its first frame, others
// act on each frame. A frame of zero seconds starts a component without moving it, and the time
// scale is set to 0 to show that motion follows game time. Fields with no public access are read
// by name through readField.
class Props : public testing_support::GameFixture {};

TEST_F(Props, SpinnersTurnAnglesTimesTimeTimesSpeedAndStandStillAtTimeScaleZero) {
    struct Case {
        float speed;
        Vec3 angles;
        float yawAfterOneSecond;
    };
    // The yaw is angle x seconds x speed, so the last case gives 9 x 1 x 2 = 18 degrees. The two
    // middle cases set one factor to zero at a time, and either alone must stop the turning.
    const Case cases[] = {
        {10, {0, 1, 0}, 10}, {0, {0, 1, 0}, 0}, {10, {0, 0, 0}, 0}, {2, {0, 9, 0}, 18}};
    for (bool carModel : {false, true}) {
        for (const auto& c : cases) {
            auto& o = engine().createObject("Spinner");
            // Takes the base type Rotate, so the same set-up serves the CarModelRotator and both
            // are held to the same numbers.
            auto init = [&](Rotate& r) {
                r.SpeedOfRotation = c.speed;
                r.Angles = c.angles;
            };
            if (carModel) {
                o.addComponent<CarModelRotator>(init);
            } else {
                o.addComponent<Rotate>(init);
            }
            frames(1, 0.0f);  // the first frame starts it; a frame of no time turns nothing
            run(1.0f);
            EXPECT_NEAR(o.rotation().yawDegrees(), c.yawAfterOneSecond, 0.01f) << c.speed;
            engine().setTimeScale(0.0f);
            run(1.0f);
            EXPECT_NEAR(o.rotation().yawDegrees(), c.yawAfterOneSecond, 0.01f) << "time scale 0";
            // The time scale belongs to the engine and not to the spinner; left at 0 it would hold
            // the next case's spinner still.
            engine().setTimeScale(1.0f);
            engine().destroy(o);
            frames(1, 0.0f);
        }
    }
}

TEST_F(Props, WobbleStaysWithinAUnitOfWhereItWasPlaced) {
    auto& o = engine().createObject("Marker");
    o.setPosition({5, 2, -3});
    auto& wobble = o.addComponent<RandomMotion>();
    frames(1, 0.0f);
    // cos 0 = 1, sin 0 = 0: one unit further along x and z on the first frame.
    EXPECT_NEAR(o.position().x, 6.0f, 1e-5f);
    EXPECT_NEAR(o.position().y, 2.0f, 1e-5f);
    EXPECT_NEAR(o.position().z, -2.0f, 1e-5f);
    // Builds the field name from the axis, so "X" reads incrementX.
    auto rate = [&](const char* axis) {
        return test_support::readField<float>(engine(), wobble, std::string("increment") + axis);
    };
    for (float r : {rate("X"), rate("Y"), rate("Z")}) {
        EXPECT_GE(r, 25.0f);
        EXPECT_LE(r, 100.0f);
    }
    EXPECT_NE(rate("X"), rate("Y")) << "three independent draws";
    // The offset is taken from the starting place and not from the last frame, so a wobble that
    // slowly drifted away would be caught. The limit holds for each axis by itself; the straight
    // distance may be more than one.
    for (int i = 0; i < 600; ++i) {
        frames(1);
        const Vec3 d = o.position() - Vec3{5, 2, -3};
        ASSERT_LE(std::fabs(d.x), 1.0f + 1e-5f);
        ASSERT_LE(std::fabs(d.y), 1.0f + 1e-5f);
        ASSERT_LE(std::fabs(d.z), 1.0f + 1e-5f);
    }
    const Vec3 before = o.position();
    engine().setTimeScale(0.0f);
    run(1.0f);
    EXPECT_EQ(o.position(), before);
}

TEST_F(Props, RandomLooksPickAnEntryOnceAndTheLastSwapDecides) {
    auto& red = engine().assets().add<platform::Material>("Red");
    auto& blue = engine().assets().add<platform::Material>("Blue");
    auto& shared = engine().assets().add<platform::Material>("Truck");
    auto& stripes = engine().assets().add<platform::Texture>("Stripes");
    auto& checks = engine().assets().add<platform::Texture>("Checks");

    std::set<const platform::Material*> seen;
    for (int i = 0; i < 40; ++i) {
        auto& o = engine().createObject("Parked");
        // Kept inactive while it is put together, so that the renderer and the list are both there
        // when activation makes the choice. The check right after activation, with no frame run,
        // pins down that moment.
        o.setActive(false);
        auto& renderer = o.addComponent<platform::Renderer>();
        o.addComponent<RandomTexture>([&](RandomTexture& r) { r.All_Material = {&red, &blue}; });
        o.setActive(true);
        ASSERT_TRUE(renderer.material == &red || renderer.material == &blue);
        seen.insert(renderer.material);
        const auto* chosen = renderer.material;
        frames(3);
        EXPECT_EQ(renderer.material, chosen) << "chosen once, at creation";
    }
    // If both entries are equally likely, 40 picks all alike would come up about twice in 2^40
    // runs, so a failure here means the choice is not random.
    EXPECT_EQ(seen.size(), 2u);

    auto& single = engine().createObject("Single");
    auto& r = single.addComponent<platform::Renderer>();
    single.setActive(false);
    single.addComponent<RandomTexture>([&](RandomTexture& t) { t.All_Material = {&blue}; });
    single.setActive(true);
    EXPECT_EQ(r.material, &blue);

    auto& empty = engine().createObject("Empty");
    auto& er =
        empty.addComponent<platform::Renderer>([&](platform::Renderer& x) { x.material = &red; });
    empty.addComponent<RandomTexture>();
    EXPECT_EQ(er.material, &red) << "an empty list leaves the look";

    // This one writes into the material it is given and needs no renderer. Objects using that
    // material share the result, which is why a later swap overrides an earlier one. With one
    // texture in the list the pick is certain.
    engine().createObject("SwapA").addComponent<SwapTexture>([&](SwapTexture& s) {
        s.material = &shared;
        s.texture = {&stripes};
    });
    EXPECT_EQ(shared.mainTexture, &stripes);
    auto& swapB = engine().createObject("SwapB").addComponent<SwapTexture>([&](SwapTexture& s) {
        s.material = &shared;
        s.texture = {&checks};
    });
    EXPECT_EQ(shared.mainTexture, &checks) << "the last one created decides";
    // The list has one entry, so 7 is far past its end and must be ignored, not read.
    swapB.ChangeTruckTexture(7);
    EXPECT_EQ(shared.mainTexture, &checks) << "an index outside the list changes nothing";
}

TEST_F(Props, IndicatorHoldsItsColourAndContactOffsetFollowsTheSetter) {
    auto& light = engine().createObject("Light");
    auto& sprite = light.addComponent<platform::SpriteRenderer>();
    light.addComponent<indicator>([](indicator& i) { i.a = {1, 0.5f, 0, 1}; });
    frames(1);
    EXPECT_EQ(sprite.color, (platform::Color{1, 0.5f, 0, 1}));
    // Overwrites the colour from outside; a component that set it only once would leave it black
    // after the next frame.
    sprite.color = {0, 0, 0, 1};
    frames(1);
    EXPECT_EQ(sprite.color, (platform::Color{1, 0.5f, 0, 1})) << "every frame";

    auto& kerb = engine().createObject("Kerb");
    auto& box = kerb.addComponent<platform::BoxCollider>();
    auto& setter = kerb.addComponent<ContactOffsetSetter>(
        [](ContactOffsetSetter& s) { s.contactOffset = 0.05f; });
    // The set-up callback has already run, so the setter holds 0.05, yet the collider keeps its
    // 0.01 until a frame passes.
    EXPECT_FLOAT_EQ(box.contactOffset(), 0.01f) << "not before the first frame";
    frames(1);
    EXPECT_FLOAT_EQ(box.contactOffset(), 0.05f);
    EXPECT_EQ(test_support::readField<platform::Collider*>(engine(), setter, "col"), &box);

    // With no collider on the object the frame must still run, and the reference stays null.
    auto& bare = engine().createObject("Bare");
    auto& none = bare.addComponent<ContactOffsetSetter>();
    frames(1);
    EXPECT_EQ(test_support::readField<platform::Collider*>(engine(), none, "col"), nullptr);
}

}  // namespace
