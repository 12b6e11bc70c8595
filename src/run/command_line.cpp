/*
 * Answers the command line before the run starts; main exits with any status of zero or more and
 * goes on at -1.
 */
#include <cstdio>
#include <string>

#include "run/run.h"

namespace {

const char* const k_usage =
    "usage: orbimond [--help | --version]\n"
    "Run in a station's directory: reads the station file qthbbs and the\n"
    "element file kepc.dat there, takes the time from the clock and writes\n"
    "every pass of the next three days to the schedule file that qthbbs\n"
    "names, replacing it only when the new one is complete. Warnings go to\n"
    "standard error. Exit status 0 when the schedule was written, 1 when an\n"
    "input was refused, 2 for a wrong command line. The manual tells the\n"
    "file formats, every message and what to do: man orbimond, man qthbbs,\n"
    "man kepc.dat.\n";

} // namespace

int command_line_status(int argc, char** argv)
{
    // Must come before argv[1] is read, which is no argument when argc is 1 or less.
    if (argc <= 1) {
        return -1;
    }
    const std::string arg = argv[1];
    if (argc == 2 && (arg == "--help" || arg == "-h")) {
        std::fputs(k_usage, stdout);
        return 0;
    }
    if (argc == 2 && arg == "--version") {
        // ORBIMOND_VERSION has to be a string literal macro, since it is joined to its neighbours
        // at compile time.
        std::fputs("orbimond " ORBIMOND_VERSION "\n", stdout);
        return 0;
    }
    // Also reached by a known option followed by another argument, as in --help --version.
    std::fputs("usage: orbimond [--help | --version]; it takes no other arguments\n", stderr);
    return 2;
}
