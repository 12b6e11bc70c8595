#include <ctime>

#include "refresh/refresh.h"

// orbimond-refresh: a station's element sets, schedule and page made
// current as one; see orbimond-refresh --help.
int main(int argc, char** argv)
{
    return orbimond_refresh(argc, argv, std::time(nullptr));
}
