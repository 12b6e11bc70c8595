#include "track/track.h"

// orbitrack: the station's passes worked through rotctld and rigctld; see
// orbitrack --help.
int main(int argc, char** argv)
{
    return orbitrack(argc, argv);
}
