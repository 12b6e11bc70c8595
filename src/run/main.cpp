#include <ctime>

#include "run/run.h"

// The program asks nothing: it reads "qthbbs" and "kepc.dat" in the current
// directory and writes the schedule the station file names. Its only
// arguments are --help and --version.
int main(int argc, char** argv)
{
    const int status = command_line_status(argc, argv);
    if (status >= 0) {
        return status;
    }
    return run_orbimond(std::time(nullptr));
}
