/*
 * Reads the Windows local time and drops its weekday and milliseconds for LocalTime.
 */
#include "platform/system_clock.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace tolvane {

LocalTime system_local_time() {
    SYSTEMTIME now{};
    ::GetLocalTime(&now);
    return {now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond};
}

}  // namespace tolvane
