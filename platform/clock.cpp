/*
 * Local time is read through a replaceable function pointer that starts at the system clock and is
 * never null.
 */
#include "platform/clock.h"

#include "platform/system_clock.h"

namespace tolvane {

namespace {

LocalTime (*time_source)() = system_local_time;

}  // namespace

LocalTime local_time_now() { return time_source(); }

void set_local_time_source(LocalTime (*source)()) {
    time_source = source != nullptr ? source : system_local_time;
}

}  // namespace tolvane
