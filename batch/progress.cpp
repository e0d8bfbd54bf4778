/*
 * Times a batch run and keeps one status line on standard error up to date. start_progress records
 * the start and the first due time, tick_progress can then be called as often as wanted and draws
 * only when due, and clear_progress has to come before other output to the terminal. The functions
 * that build text hold no state.
 */
#include "batch/progress.h"

#include <cstdio>
#include <compare>

#include "platform/process_end.h"

namespace tolvane {

namespace {

constexpr auto redraw_interval = std::chrono::milliseconds(250);

// Progress is a courtesy: a refused write to the terminal is not an error.
void to_stderr(const std::string& text) { write_to_standard_error(text); }

// Rounding comes after the choice of form, so 9.97 gives "10.0 s". From an hour on only minutes
// are shown, 5400 as "90 min".
std::string seconds_text(double seconds) {
    char text[32];
    if (seconds < 10) {
        std::snprintf(text, sizeof text, "%.1f s", seconds);
    } else if (seconds < 3600) {
        std::snprintf(text, sizeof text, "%.0f s", seconds);
    } else {
        std::snprintf(text, sizeof text, "%.0f min", seconds / 60);
    }
    return text;
}

}  // namespace

Progress start_progress(bool shown, std::uint64_t input_size) {
    Progress progress;
    progress.shown = shown;
    progress.input_size = input_size;
    progress.start = ProgressClock::now();
    // The first drawing waits one interval, so a shorter run draws nothing.
    progress.next_draw = progress.start + redraw_interval;
    return progress;
}

double seconds_since_start(const Progress& progress) {
    return std::chrono::duration<double>(ProgressClock::now() - progress.start).count();
}

std::string progress_line(std::uint64_t rows, double seconds, std::uint64_t bytes_read,
                          std::uint64_t input_size) {
    const double rate = seconds > 0 ? static_cast<double>(rows) / seconds : 0;
    char text[96];
    std::snprintf(text, sizeof text, "%llu rows, %.0f rows/s", static_cast<unsigned long long>(rows), rate);
    std::string line = text;
    // Zero bytes read would divide by zero, and more than the size would wrap the unsigned
    // difference. With 2 of 8 MB read in 10 s, 10 * 6 / 2 gives 30 s left.
    if (input_size > 0 && bytes_read > 0 && bytes_read <= input_size) {
        const double left =
            seconds * static_cast<double>(input_size - bytes_read) / static_cast<double>(bytes_read);
        line += ", " + seconds_text(left) + " left";
    }
    return line;
}

std::string summary_line(std::uint64_t rows, std::uint64_t screened, std::uint64_t rejected, double seconds,
                         std::uint64_t blank_rows) {
    char skipped[64] = "";
    if (blank_rows > 0) {
        std::snprintf(skipped, sizeof skipped, ", %llu blank skipped",
                      static_cast<unsigned long long>(blank_rows));
    }
    char text[224];
    std::snprintf(text, sizeof text, "tolvane3-batch: %llu rows read, %llu screened, %llu rejected%s in %s\n",
                  static_cast<unsigned long long>(rows), static_cast<unsigned long long>(screened),
                  static_cast<unsigned long long>(rejected), skipped, seconds_text(seconds).c_str());
    return text;
}

void tick_progress(Progress& progress, std::uint64_t rows, std::uint64_t bytes_read) {
    if (!progress.shown) return;
    const ProgressClock::time_point now = ProgressClock::now();
    if (now < progress.next_draw) return;
    // Counted from now and not from the missed time, so a late call doesn't bring on a burst of
    // redraws.
    progress.next_draw = now + redraw_interval;
    const double seconds = std::chrono::duration<double>(now - progress.start).count();
    // Carriage return and erase-to-end-of-line redraw the line in place.
    to_stderr("\r" + progress_line(rows, seconds, bytes_read, progress.input_size) + "\x1b[K");
    progress.drawn = true;
}

void clear_progress(Progress& progress) {
    // No escape codes are sent unless a line was drawn.
    if (progress.drawn) to_stderr("\r\x1b[K");
    progress.drawn = false;
}

}  // namespace tolvane
