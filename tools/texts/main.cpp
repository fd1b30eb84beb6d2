// kerbside_texts CONTENT_DIR: the content's player texts (data/ContentTexts.h) as gettext
// template entries on standard output, each once, with the files that hold it as its
// references, in the order they first appear.

#include <cstdio>
#include <exception>
#include <map>
#include <string>
#include <vector>

#include "data/ContentTexts.h"

namespace {

// A C string of the .po format, with the escapes it knows.
std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                out += c;
        }
    }
    return out + "\"";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: kerbside_texts CONTENT_DIR\n", stderr);
        return 2;
    }
    try {
        std::vector<std::string> order;
        std::map<std::string, std::vector<std::string>> files;
        for (const ContentText& t : findContentTexts(argv[1])) {
            auto& where = files[t.text];
            if (where.empty()) {
                order.push_back(t.text);
            }
            if (where.empty() || where.back() != t.file) {
                where.push_back(t.file);
            }
        }
        for (const std::string& text : order) {
            std::string references = "#:";
            for (const std::string& file : files[text]) {
                references += " " + file;
            }
            std::printf("%s\nmsgid %s\nmsgstr \"\"\n\n", references.c_str(), quoted(text).c_str());
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kerbside_texts: %s\n", e.what());
        return 1;
    }
    return 0;
}
