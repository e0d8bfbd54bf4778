/*
 * Hands the command line to program_main and returns its exit status.
 */
#include "ui/program_main.h"

int main(int argc, char** argv) {
    return tolvane::program_main(argc, argv);
}
