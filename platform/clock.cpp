#include "platform/clock.h"

#include <ctime>

namespace tolvane {

namespace {

LocalTime system_local_time() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    localtime_r(&now, &parts);
    return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday,
            parts.tm_hour, parts.tm_min, parts.tm_sec};
}

LocalTime (*time_source)() = system_local_time;

}  // namespace

LocalTime local_time_now() { return time_source(); }

void set_local_time_source(LocalTime (*source)()) {
    time_source = source != nullptr ? source : system_local_time;
}

}  // namespace tolvane
