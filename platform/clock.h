#pragma once

namespace tolvane {

// The local wall-clock time, to the second. Milliseconds and the time zone
// are not kept.
struct LocalTime {
    int year;   // four digits
    int month;  // 1 to 12
    int day;    // day of the month, 1 to 31
    int hour;   // 0 to 23
    int minute;
    int second;
};

LocalTime local_time_now();

// Lets a test fix the clock; nullptr restores the system clock.
void set_local_time_source(LocalTime (*source)());

}  // namespace tolvane
