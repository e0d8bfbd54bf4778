#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace tolvane {

using ProgressClock = std::chrono::steady_clock;

// The progress line on a terminal, redrawn in place at most four times a second.
struct Progress {
    bool shown = false;            // standard error is a terminal and not --quiet
    std::uint64_t input_size = 0;  // bytes, 0 when unknown (a pipe)
    ProgressClock::time_point start;
    ProgressClock::time_point next_draw;
    bool drawn = false;
};

Progress start_progress(bool shown, std::uint64_t input_size);

// "12000 rows, 41000 rows/s, 3 s left": the time left from the bytes read so
// far against the input's size, left out when the size is unknown.
std::string progress_line(std::uint64_t rows, double seconds, std::uint64_t bytes_read,
                          std::uint64_t input_size);

// "tolvane3-batch: 1000 rows read, 998 screened, 2 rejected in 0.4 s", with
// ", 3 blank skipped" before " in" when blank rows were skipped.
std::string summary_line(std::uint64_t rows, std::uint64_t screened, std::uint64_t rejected, double seconds,
                         std::uint64_t blank_rows = 0);

// Redraws the line if a quarter second has passed since the last drawing.
void tick_progress(Progress& progress, std::uint64_t rows, std::uint64_t bytes_read);

// Wipes the line, so that what follows starts on a clean line.
void clear_progress(Progress& progress);

double seconds_since_start(const Progress& progress);

}  // namespace tolvane
