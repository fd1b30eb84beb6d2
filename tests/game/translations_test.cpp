// The message catalogue against the texts it must cover (docs/languages.md):
// - every text of the content and every tr("...") of the code has a translation, neither
//   empty nor fuzzy, in each shipped language, with the same values in it;
// - no text reaches a Text, a label or the player's message from a string literal that is
//   not marked with tr(), so none can slip past the catalogue.
// A failure names the text, the file it comes from and the catalogue it is missing from;
// scripts/update-translations.sh brings the catalogues up to date.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "data/ContentTexts.h"
#include "data/SavedLanguage.h"
#include "platform/core/MessageCatalogue.h"
#include "platform/core/Translations.h"
#include "platform/core/TypeRegistry.h"

namespace {

namespace fs = std::filesystem;

const fs::path kContent = KERBSIDE_CONTENT_DIR;
const fs::path kSource = kContent.parent_path() / "src";

std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void appendUtf8(std::string& out, unsigned code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// A C++ source cut into its code (comments blanked) and its string literals.
struct Literal {
    std::size_t begin = 0;  // offset of the opening quote
    std::size_t end = 0;    // offset of the closing quote
    std::string value;      // escapes decoded
    int line = 0;
};
struct Source {
    std::string code;
    std::vector<Literal> literals;
};

Source scan(const std::string& text) {
    Source out;
    out.code = text;
    int line = 1;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n') {
            ++line;
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
            while (i < text.size() && text[i] != '\n') {
                out.code[i++] = ' ';
            }
            --i;
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
            while (i + 1 < text.size() && !(text[i] == '*' && text[i + 1] == '/')) {
                line += text[i] == '\n' ? 1 : 0;
                out.code[i++] = ' ';
            }
            out.code[i] = out.code[i + 1] = ' ';
            ++i;
        } else if (c == '\'') {
            i += text[i + 1] == '\\' ? 3 : 2;  // '"' and '\"' are no strings
        } else if (c == '"') {
            Literal literal{i, 0, {}, line};
            for (++i; i < text.size() && text[i] != '"'; ++i) {
                if (text[i] != '\\') {
                    literal.value += text[i];
                    continue;
                }
                const char e = text[++i];
                if (e == 'u') {
                    appendUtf8(literal.value, static_cast<unsigned>(
                                                  std::stoul(text.substr(i + 1, 4), nullptr, 16)));
                    i += 4;
                } else {
                    literal.value += e == 'n' ? '\n' : e == 't' ? '\t' : e;
                }
            }
            literal.end = i;
            out.literals.push_back(std::move(literal));
        }
    }
    return out;
}

std::vector<fs::path> sourceFiles() {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(kSource)) {
        const auto ext = entry.path().extension();
        if (entry.is_regular_file() && (ext == ".cpp" || ext == ".h")) {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::string repoPath(const fs::path& file) {
    return fs::relative(file, kContent.parent_path()).generic_string();
}

// Whether the literal at `begin` is the argument of tr( (with only spaces between).
bool marked(const std::string& code, std::size_t begin) {
    std::size_t i = begin;
    while (i > 0 && std::isspace(static_cast<unsigned char>(code[i - 1]))) {
        --i;
    }
    return i >= 3 && code.compare(i - 3, 3, "tr(") == 0 &&
           (i == 3 ||
            !(std::isalnum(static_cast<unsigned char>(code[i - 4])) || code[i - 4] == '_'));
}

// Whether literal `i` continues the one before it ("one" "two": only spaces between), as the
// compiler joins them into one string.
bool continues(const Source& source, std::size_t i) {
    if (i == 0) {
        return false;
    }
    for (std::size_t at = source.literals[i - 1].end + 1; at < source.literals[i].begin; ++at) {
        if (!std::isspace(static_cast<unsigned char>(source.code[at]))) {
            return false;
        }
    }
    return true;
}

// Whether literal `i` is the argument of tr(), or a piece joined onto one that is.
bool markedLiteral(const Source& source, std::size_t i) {
    while (continues(source, i)) {
        --i;
    }
    return marked(source.code, source.literals[i].begin);
}

struct Needed {
    std::string text;
    std::string file;
};

std::vector<Needed> codeTexts() {
    std::vector<Needed> out;
    for (const fs::path& file : sourceFiles()) {
        const Source source = scan(readFile(file));
        for (std::size_t i = 0; i < source.literals.size(); ++i) {
            if (continues(source, i) || !marked(source.code, source.literals[i].begin)) {
                continue;
            }
            std::string text = source.literals[i].value;
            for (std::size_t next = i + 1; next < source.literals.size() && continues(source, next);
                 ++next) {
                text += source.literals[next].value;
            }
            out.push_back({text, repoPath(file)});
        }
    }
    return out;
}

std::vector<Needed> everyText() {
    std::vector<Needed> out;
    for (const ContentText& t : findContentTexts(kContent)) {
        out.push_back({t.text, t.file});
    }
    for (Needed& n : codeTexts()) {
        out.push_back(std::move(n));
    }
    return out;
}

// The values a format shows, by their place: "%s ... %s" gives 1 2, "%2$s %1$s" gives 1 2.
std::vector<int> placeholders(const std::string& format) {
    std::vector<int> out;
    int next = 1;
    static const std::regex kPlaceholder("%(?:([0-9]+)\\$)?s|%%");
    for (auto it = std::sregex_iterator(format.begin(), format.end(), kPlaceholder);
         it != std::sregex_iterator(); ++it) {
        if ((*it)[0] == "%%") {
            continue;
        }
        out.push_back((*it)[1].matched ? std::stoi((*it)[1]) : next++);
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<fs::path> shippedCatalogues() {
    std::vector<fs::path> out;
    for (const auto& entry : fs::directory_iterator(kContent / "locale")) {
        if (entry.path().extension() == ".po") {
            out.push_back(entry.path());
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

TEST(MessageCatalogue, EveryLanguageTheOptionsOfferShipsACatalogueThatNamesIt) {
    for (const char* code : kSavedLanguages) {
        if (std::string(code) == platform::Translations::kSourceLanguage) {
            continue;
        }
        const fs::path file = kContent / "locale" / (std::string(code) + ".po");
        ASSERT_TRUE(fs::exists(file)) << file;
        const auto catalogue = platform::MessageCatalogue::parse(readFile(file), file.string());
        EXPECT_EQ(catalogue.language(), code) << file << ": the header's Language";
        EXPECT_FALSE(catalogue.languageName().empty()) << file << ": needs X-Language-Name";
    }
}

TEST(MessageCatalogue, EveryTextHasATranslationInEachShippedLanguage) {
    const std::vector<Needed> texts = everyText();
    ASSERT_FALSE(texts.empty());
    for (const fs::path& file : shippedCatalogues()) {
        const auto catalogue = platform::MessageCatalogue::parse(readFile(file), file.string());
        std::set<std::string> reported;
        for (const Needed& n : texts) {
            if (!reported.insert(n.text).second) {
                continue;
            }
            const std::string* shown = catalogue.find(n.text);
            if (shown == nullptr) {
                ADD_FAILURE() << file.filename().string() << " has no translation (or an empty or "
                              << "fuzzy one) of \"" << n.text << "\" from " << n.file
                              << "; run scripts/update-translations.sh and translate it";
                continue;
            }
            EXPECT_EQ(placeholders(*shown), placeholders(n.text))
                << file.filename().string() << ": \"" << *shown << "\" must show the values of \""
                << n.text << "\" (" << n.file << "), each once";
        }
    }
}

// The rule the scan keeps: a string literal with a word in it that is assigned to a text or
// a label (`->text =`, `.label =`), or handed to setMessage, setText or showMessage, is
// marked with tr(). Texts built from values (numbers, names from the catalogues) are
// not literals and pass. Each unmarked literal is reported as "file:line: \"text\"".
std::vector<std::string> unmarkedTexts(const std::string& text, const std::string& label) {
    static const std::regex kSink(
        "(->|\\.)\\s*(text|label)\\s*=[^=]|\\b(setMessage|setText|showMessage)\\s*\\(");
    const Source source = scan(text);
    std::vector<std::string> out;
    for (auto it = std::sregex_iterator(source.code.begin(), source.code.end(), kSink);
         it != std::sregex_iterator(); ++it) {
        // The statement runs to the first semicolon outside a literal.
        std::size_t at = static_cast<std::size_t>(it->position());
        for (std::size_t i = 0; i < source.literals.size(); ++i) {
            const Literal& literal = source.literals[i];
            if (literal.begin < at) {
                continue;
            }
            if (source.code.find(';', at) < literal.begin) {
                break;
            }
            if (needsTranslation(literal.value) && !markedLiteral(source, i)) {
                out.push_back(label + ":" + std::to_string(literal.line) + ": \"" + literal.value +
                              "\"");
            }
            at = literal.end + 1;
        }
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

TEST(MessageCatalogue, NoShownTextIsALiteralLeftOutOfTheCatalogue) {
    std::vector<std::string> unmarked;
    for (const fs::path& file : sourceFiles()) {
        for (std::string& found : unmarkedTexts(readFile(file), repoPath(file))) {
            unmarked.push_back(std::move(found));
        }
    }
    EXPECT_EQ(unmarked, std::vector<std::string>{})
        << "texts shown from literals not marked with tr() (platform/core/Tr.h)";
}

// The scan itself: each way a text can be set is caught, the marked forms, values and
// literals that are not shown pass.
TEST(MessageCatalogue, TheLiteralScanFindsEachUnmarkedForm) {
    const std::string code =
        "a->text = \"Plain\";\n"
        "b.label = on ? tr(\"Fine\") : \"Missed; and more\";\n"
        "c->setMessage(platform::tr(\"Level %s\"), {\"%02d\"});\n"
        "setText(value, std::string(\"Two words\"));\n"
        "// d->text = \"In a comment\";\n"
        "e->text = std::to_string(n) + \" m\";\n"
        "log(\"Not shown\"); f->text = name;\n"
        "engine.showMessage(\"Could not\" \" load\", 3.0f);\n"
        "if (g.text == \"Compared only\") {}\n"
        "h->setMessage(tr(\"Joined\"\n  \" and marked\"), {});\n";
    EXPECT_EQ(unmarkedTexts(code, "x.cpp"),
              (std::vector<std::string>{"x.cpp:1: \"Plain\"", "x.cpp:2: \"Missed; and more\"",
                                        "x.cpp:4: \"Two words\"", "x.cpp:8: \" load\"",
                                        "x.cpp:8: \"Could not\""}));
}

TEST(MessageCatalogue, PlaceholdersCountByPlace) {
    EXPECT_EQ(placeholders("%s, par %s"), (std::vector<int>{1, 2}));
    EXPECT_EQ(placeholders("%2$s vor %1$s"), (std::vector<int>{1, 2}));
    EXPECT_EQ(placeholders("100 %% %s"), (std::vector<int>{1}));
    EXPECT_NE(placeholders("%1$s %1$s"), placeholders("%s %s"));
}

}  // namespace
