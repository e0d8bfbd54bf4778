/*
 * Answers the local time through a replaceable function pointer, which starts at the Windows clock
 * and returns to it when a null source is set.
 */
#include "platform/clock.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace tolvane {

namespace {

LocalTime system_local_time() {
    SYSTEMTIME now{};
    ::GetLocalTime(&now);
    return {now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond};
}

LocalTime (*time_source)() = system_local_time;

}  // namespace

LocalTime local_time_now() { return time_source(); }

void set_local_time_source(LocalTime (*source)()) {
    time_source = source != nullptr ? source : system_local_time;
}

}  // namespace tolvane
