#include "qt/command_line.h"
#include "qt/program_main.h"
#include <optional>

int main(int argc, char** argv) {
    // Answered before Qt starts, so that a shell without a display can ask.
    if (const std::optional<int> status = tolvane::answer_command_line(argc, argv)) {
        return *status;
    }
    return tolvane::program_main(argc, argv);
}
