#pragma once

#include "platform/clock.h"

namespace tolvane {

// The operating system's local wall clock now, one source per platform.
LocalTime system_local_time();

}  // namespace tolvane
