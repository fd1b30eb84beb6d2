// Content parsing: the fast parser stands in for the thorough one only where the two read
// a text alike, down to each value's JSON type, and leaves every other text to it. The
// scene loader's fuzzer checks the same promise on every input it makes.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "harness/FuzzHarness.h"
#include "platform/core/ContentJson.h"

namespace {

using nlohmann::json;

std::optional<json> thorough(const std::string& text) {
    try {
        return json::parse(text);
    } catch (const json::exception&) {  // also a number too large for a double
        return std::nullopt;
    }
}

TEST(FastParse, ReadsWhatItReadsAsTheThoroughParserAndLeavesTheRestToIt) {
    struct Case {
        const char* what;
        std::string text;
        bool fast;  // the fast parser gives the value
    };
    const Case cases[] = {
        {"a scene-like object", R"({"name": "Car", "position": [0, 1.5, -2], "active": false,
            "components": [{"type": "Renderer", "fields": {"material": null, "size": [2, 0, 4]}}]})",
         true},
        {"integers: unsigned, negative, the edges of 64 bits",
         "[0, 7, -7, 9223372036854775807, 9223372036854775808, 18446744073709551615, "
         "-9223372036854775808]",
         true},
        {"numbers with a fraction or an exponent",
         "[1.0, -2.5, 1e2, 1E-2, 0.1, 5e-324, 1.7976931348623157e308]", true},
        {"a negative zero integer", "[-0]", false},
        {"a zero next to a \"-0\" that is not a number", R"({"a": 0, "b": "x-0", "c": -0.5})",
         false},
        {"a zero with no \"-0\" anywhere", R"({"a": 0, "b": "x-01", "c": -0.5, "d": -0.5e1})",
         true},
        {"a negative zero with a fraction", "[-0.0]", false},
        {"an integer past 64 bits (a float to the thorough parser)", "[18446744073709551616]",
         false},
        {"a negative integer past 64 bits", "[-9223372036854775809]", false},
        {"a number too large for a double", "[1e400]", false},
        {"a repeated key keeps its last value", R"({"a": 1, "b": [2], "a": {"c": 3}})", true},
        {"escapes", R"(["\"\\\/\b\f\n\r\t", "\u00e9\u20ac", "\ud83d\ude97", "a\u0000b"])", true},
        {"UTF-8 written as it is", "[\"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x9a\x97\"]", true},
        {"a lone high surrogate", R"(["\ud83d"])", false},
        {"a lone low surrogate", R"(["\ude97x"])", false},
        {"a bad escape", R"(["\x"])", false},
        {"ill-formed UTF-8", "[\"\xc3\x28\"]", false},
        {"an overlong encoding", "[\"\xc0\xaf\"]", false},
        {"a control character in a string", "[\"a\tb\"]", false},
        {"a byte order mark (left to the thorough parser)", "\xef\xbb\xbf{\"a\": 1}", false},
        {"a scalar document", "\"just text\"", true},
        {"empty", "", false},
        {"only spaces", " \n\t\r ", false},
        {"text after the value", "{} {}", false},
        {"a trailing comma", "[1, 2,]", false},
        {"a comment", "// note\n{}", false},
        {"a leading zero", "[01]", false},
        {"a bare point", "[1.]", false},
        {"a NUL byte", std::string("[1,\0 2]", 7), false},
        {"unclosed", R"({"a": [1, 2)", false},
        {"deep nesting", std::string(3000, '[') + std::string(3000, ']'), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(fuzzing::fastParseMismatch(c.text), "");
        EXPECT_EQ(platform::parseJsonFast(c.text).has_value(), c.fast);
        // Whatever the fast parser leaves, content parsing still gives the thorough result,
        // or a content error where there is none.
        const std::optional<json> reference = thorough(c.text);
        if (reference) {
            EXPECT_EQ(platform::parseContentJson(c.text, "scenes/T.json").dump(),
                      reference->dump());
        } else {
            EXPECT_THROW(platform::parseContentJson(c.text, "scenes/T.json"),
                         platform::ContentError);
        }
    }
}

TEST(FastParse, AnErrorStillNamesTheFileLineAndColumn) {
    try {
        platform::parseContentJson("{\n  \"a\": 1,\n}", "scenes/Broken.json");
        FAIL() << "a trailing comma parsed";
    } catch (const platform::ContentError& e) {
        EXPECT_STREQ(e.what(),
                     "scenes/Broken.json: invalid JSON: parse error at line 3, column 1: syntax "
                     "error while parsing object key - unexpected '}'; expected string literal");
    }
}

}  // namespace
