/*
 * Keeps the latest calls made to services as JSON objects, up to a capacity of at least one; when
 * a new call needs room, the oldest is dropped and counted. Readers either look through the
 * entries with matching(), which copies them, or empty the log with take().
 */
#include "platform/core/CallLog.h"

#include <algorithm>
#include <iterator>

namespace platform {

CallLog::CallLog(std::size_t capacity) : capacity_(std::max<std::size_t>(capacity, 1)) {}

void CallLog::record(std::string_view service, std::string_view call, nlohmann::json arguments) {
    nlohmann::json entry = {{"service", std::string(service)}, {"call", std::string(call)}};
    if (arguments.is_object()) {
        for (auto it = arguments.begin(); it != arguments.end(); ++it) {
            entry[it.key()] = it.value();
        }
    }
    if (entries_.size() >= capacity_) {
        entries_.pop_front();
        ++dropped_;
    }
    entries_.push_back(std::move(entry));
}

// The entries are moved out before clear() empties the log. clear() also zeroes the dropped count,
// so read that count before calling this.
std::vector<nlohmann::json> CallLog::take() {
    std::vector<nlohmann::json> out(std::make_move_iterator(entries_.begin()),
                                    std::make_move_iterator(entries_.end()));
    clear();
    return out;
}

void CallLog::clear() {
    entries_.clear();
    dropped_ = 0;
}

std::vector<nlohmann::json> CallLog::matching(std::string_view service,
                                              std::string_view call) const {
    std::vector<nlohmann::json> out;
    for (const auto& e : entries_) {
        if (e["service"] == service && e["call"] == call) {
            out.push_back(e);
        }
    }
    return out;
}

}  // namespace platform
