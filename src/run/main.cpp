#include "run/run.h"

// The program takes no arguments and asks nothing: it reads "qthbbs" and
// "kepc.dat" in the current directory and writes the schedule the station
// file names.
int main()
{
    run_orbimond();
    return 0;
}
