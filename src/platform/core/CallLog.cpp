#include "platform/core/CallLog.h"

namespace platform {

void CallLog::record(std::string_view service, std::string_view call, nlohmann::json arguments) {
    nlohmann::json entry = {{"service", std::string(service)}, {"call", std::string(call)}};
    if (arguments.is_object()) {
        for (auto it = arguments.begin(); it != arguments.end(); ++it) {
            entry[it.key()] = it.value();
        }
    }
    entries_.push_back(std::move(entry));
}

std::vector<nlohmann::json> CallLog::take() {
    std::vector<nlohmann::json> out;
    out.swap(entries_);
    return out;
}

std::vector<nlohmann::json> CallLog::matching(std::string_view service, std::string_view call) const {
    std::vector<nlohmann::json> out;
    for (const auto& e : entries_) {
        if (e["service"] == service && e["call"] == call) {
            out.push_back(e);
        }
    }
    return out;
}

}  // namespace platform
