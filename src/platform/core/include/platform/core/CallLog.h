#pragma once
// The record of platform calls that the headless services keep, in order.
//
// Each entry is a JSON object with "service" and "call" plus the call's arguments by
// name, e.g. {"service":"sound","call":"playUI","clip":"Click","volume":null}. Tests and
// the automation driver read and clear it; the desktop services record nothing.
//
// The record keeps the most recent `capacity` entries: a script that never reads it would
// otherwise make it grow for as long as the game runs. Older entries are dropped one by
// one as new ones come, and counted until the next take() or clear().

#include <cstddef>
#include <deque>
#include <nlohmann/json.hpp>
#include <string_view>
#include <vector>

namespace platform {

class CallLog {
  public:
    /// Entries kept by default: several hundred levels of play between two reads.
    static constexpr std::size_t kDefaultCapacity = 10000;

    /// A capacity of 0 counts as 1.
    explicit CallLog(std::size_t capacity = kDefaultCapacity);

    /// Appends {"service": service, "call": call} merged with the argument object, dropping
    /// the oldest entry when the record is full.
    void record(std::string_view service, std::string_view call,
                nlohmann::json arguments = nlohmann::json::object());

    const std::deque<nlohmann::json>& entries() const { return entries_; }
    /// Returns every entry kept since the last take, and forgets them (and the count of
    /// dropped ones).
    std::vector<nlohmann::json> take();
    void clear();
    /// Entries dropped since the last take() or clear() because the record was full.
    std::size_t dropped() const { return dropped_; }
    std::size_t capacity() const { return capacity_; }

    /// Entries of one service and call, in order (a test helper).
    std::vector<nlohmann::json> matching(std::string_view service, std::string_view call) const;
    std::size_t count(std::string_view service, std::string_view call) const {
        return matching(service, call).size();
    }

  private:
    std::size_t capacity_;
    std::size_t dropped_ = 0;
    std::deque<nlohmann::json> entries_;
};

}  // namespace platform
