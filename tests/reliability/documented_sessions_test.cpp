// Every example session in docs/automation.md, replayed on the real game: each request's
// answer is the one the document shows, so scripts copied from it work as written.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "KerbsideProcess.h"

namespace {

using nlohmann::json;
using reliability::ScratchDir;

// One fenced block of the document. The requests are joined into a single text because the whole
// block is fed to one game run, while the answers stay separate so that output line i can be
// checked against answers[i].
struct Session {
    std::string requests;  // one per line
    std::vector<std::string> answers;
};

// The fenced blocks whose lines start with "> " (a request) and "< " (its answer).
std::vector<Session> documentedSessions() {
    std::istringstream doc(reliability::readFile(KERBSIDE_DOCS_DIR "/automation.md"));
    std::vector<Session> sessions;
    bool inBlock = false;
    for (std::string line; std::getline(doc, line);) {
        // Only the first three characters count, so an opening fence with a language tag matches
        // too. Opening adds an empty session for the lines to fill, and closing drops it again if
        // no answer was gathered, which keeps ordinary code blocks out of the result.
        if (line.rfind("```", 0) == 0) {
            inBlock = !inBlock;
            if (inBlock) {
                sessions.emplace_back();
            } else if (sessions.back().answers.empty()) {
                sessions.pop_back();
            }
        } else if (inBlock && line.rfind("> ", 0) == 0) {
            sessions.back().requests += line.substr(2) + "\n";
        } else if (inBlock && line.rfind("< ", 0) == 0) {
            sessions.back().answers.push_back(line.substr(2));
        }
    }
    return sessions;
}

// Equal as JSON, numbers to the printed digits.
bool sameAnswer(const json& a, const json& b) {
    // Numbers are compared before the type check because the JSON library gives 2 and 2.0
    // different types. The tolerance scales with the document's value and never falls below 1e-5:
    // a documented 250 accepts a difference of up to 0.0025.
    if (a.is_number() && b.is_number()) {
        const double x = a.get<double>();
        const double y = b.get<double>();
        return std::abs(x - y) <= 1e-5 * std::max(1.0, std::abs(y));
    }
    // With the sizes known to be equal, walking the keys of a alone is enough to show that b has
    // no extra ones, and the array loop can index b safely.
    if (a.type() != b.type() || a.size() != b.size()) {
        return false;
    }
    if (a.is_object()) {
        for (auto it = a.begin(); it != a.end(); ++it) {
            if (!b.contains(it.key()) || !sameAnswer(it.value(), b[it.key()])) {
                return false;
            }
        }
        return true;
    }
    if (a.is_array()) {
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (!sameAnswer(a[i], b[i])) {
                return false;
            }
        }
        return true;
    }
    return a == b;
}

TEST(DocumentedSessions, EachAnswerIsTheOneTheDocumentShows) {
    const std::vector<Session> sessions = documentedSessions();
    // Without this, a document whose blocks no longer match the markers would give an empty list
    // and the test would pass without replaying anything.
    ASSERT_GE(sessions.size(), 2u) << "docs/automation.md should hold its example sessions";
    for (std::size_t n = 0; n < sessions.size(); ++n) {
        const Session& s = sessions[n];
        ScratchDir scratch("docs");
        const auto r = reliability::runKerbside(
            {"--headless", "--automation", "--content-dir", KERBSIDE_CONTENT_DIR, "--data-dir",
             (scratch.path() / "data").string()},
            s.requests, scratch.path());
        EXPECT_EQ(r.status.code, 0) << "session " << n << ": " << r.err;
        std::istringstream out(r.out);
        // Declared outside the loop because its final value is the number of answers, checked
        // below against the documented count.
        std::size_t i = 0;
        for (std::string line; std::getline(out, line); ++i) {
            ASSERT_LT(i, s.answers.size()) << "session " << n << " answered more: " << line;
            EXPECT_TRUE(sameAnswer(json::parse(line), json::parse(s.answers[i])))
                << "session " << n << ", answer " << i << ":\n  document: " << s.answers[i]
                << "\n  game:     " << line;
        }
        EXPECT_EQ(i, s.answers.size()) << "session " << n << " answered fewer requests";
    }
}

}  // namespace
