// The shipped content with one number of the cars catalogue past its field's range: the
// scene built from that entry refuses to load with one message naming the scene file, the
// catalogue, the object and Type.field with the allowed range, and the session goes on.
// A car's mass of 3e38 once loaded, and Box2D's asserts ended the process as the car drove.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "KerbsideProcess.h"

namespace {

namespace fs = std::filesystem;
using reliability::ScratchDir;

struct BrokenEntry {
    const char* name;
    std::string from;  // the first occurrence in catalogues/cars.json...
    std::string to;    // ...written as this instead
    const char* scene;
    std::string message;
};

void PrintTo(const BrokenEntry& c, std::ostream* os) {
    *os << c.name;
}

class BrokenCarsCatalogue : public ::testing::TestWithParam<BrokenEntry> {};

TEST_P(BrokenCarsCatalogue, TheSceneRefusesToLoadNamingTheEntryAndTheRange) {
    const BrokenEntry& c = GetParam();
    const fs::path shipped = KERBSIDE_CONTENT_DIR;
    if (!fs::exists(shipped / "catalogues" / "cars.json")) {
        GTEST_SKIP() << "needs the shipped cars catalogue, content/catalogues/cars.json";
    }
    ScratchDir scratch("catalogue");
    const fs::path content = scratch.path() / "content";
    fs::copy(shipped, content, fs::copy_options::recursive);
    std::string cars = reliability::readFile(content / "catalogues" / "cars.json");
    const std::size_t at = cars.find(c.from);
    ASSERT_NE(at, std::string::npos) << "the cars catalogue has no " << c.from;
    cars.replace(at, c.from.size(), c.to);
    reliability::writeFile(content / "catalogues" / "cars.json", cars);

    // The start, then what drives the car if the scene did load.
    std::string input = std::string(R"({"op":"start","scene":")") + c.scene + "\"}\n";
    for (const char* line :
         {R"({"op":"press","target":"GameManager.StartGame"})", R"({"op":"gear","gear":"D"})",
          R"({"op":"input","throttle":1,"steer":0.4})", R"({"op":"run","seconds":5})",
          R"({"op":"state"})"}) {
        input += std::string(line) + "\n";
    }
    const auto r = reliability::runKerbside(
        {"--headless", "--automation", "--content-dir", content.string()}, input, scratch.path());
    ASSERT_FALSE(r.status.signalled) << r.status.describe() << "\n" << r.err;
    EXPECT_EQ(r.status.code, 0) << r.err;
    const std::string firstAnswer = r.out.substr(0, r.out.find('\n'));
    EXPECT_NE(firstAnswer.find("\"ok\":false"), std::string::npos) << r.out;
    EXPECT_NE(r.err.find(c.message), std::string::npos)
        << "standard error should say\n  " << c.message << "\n"
        << r.err;
    EXPECT_NE(r.out.find("\"loading\":null"), std::string::npos)
        << "the session answers after the refused start: " << r.out;
}

INSTANTIATE_TEST_SUITE_P(
    Entries, BrokenCarsCatalogue,
    ::testing::Values(
        BrokenEntry{"CarMass", "\"mass\": 1050", "\"mass\": 3e38", "Speedway",
                    "scenes/Speedway.json (catalogues/cars.json entry 0): /All_Player_Cars/Car_01: "
                    "VehicleController.mass: 3e+38 is outside the allowed range 1 to 1000000"},
        BrokenEntry{"CarLightAsAFeather", "\"mass\": 1050", "\"mass\": 1e-38", "Speedway",
                    "VehicleController.mass: 1e-38 is outside the allowed range 1 to 1000000"},
        BrokenEntry{"CarTorque", "\"engineTorque\": 900", "\"engineTorque\": 1e30", "Speedway",
                    "/All_Player_Cars/Car_01: VehicleController.engineTorque: 1e+30 is outside "
                    "the allowed range 0 to 1000000"},
        BrokenEntry{"CarRating", "\"carSpeed\": 2", "\"carSpeed\": 1000", "Cars",
                    "scenes/Cars.json: /Garage: Cars_Information.allCarsInfo: element 0: "
                    "carSpeed: 1000 is outside the allowed range 0 to 100 (taken from "
                    "catalogues/cars.json)"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

}  // namespace
