#pragma once
// The record of platform calls that the headless services keep, in order.
//
// Each entry is a JSON object with "service" and "call" plus the call's arguments by
// name, e.g. {"service":"sound","call":"playUI","clip":"Click","volume":null}. Tests and
// the automation driver read and clear it; the desktop services record nothing.

#include <nlohmann/json.hpp>
#include <string_view>
#include <vector>

namespace platform {

class CallLog {
public:
    /// Appends {"service": service, "call": call} merged with the argument object.
    void record(std::string_view service, std::string_view call,
                nlohmann::json arguments = nlohmann::json::object());

    const std::vector<nlohmann::json>& entries() const { return entries_; }
    /// Returns every entry recorded since the last take, and forgets them.
    std::vector<nlohmann::json> take();
    void clear() { entries_.clear(); }

    /// Entries of one service and call, in order (a test helper).
    std::vector<nlohmann::json> matching(std::string_view service, std::string_view call) const;
    std::size_t count(std::string_view service, std::string_view call) const {
        return matching(service, call).size();
    }

private:
    std::vector<nlohmann::json> entries_;
};

}  // namespace platform
