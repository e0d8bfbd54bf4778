// tolvane3 as shipped, built from the same libraries, with the first-show
// probe hooked in: the start-up benchmark's build of the program.
#include "bench/first_show_probe.h"
#include "qt/program_main.h"

int main(int argc, char** argv) {
    return tolvane::program_main(argc, argv, tolvane::bench::install_first_show_probe);
}
