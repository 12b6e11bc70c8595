#include <ctime>

#include "sky/sky.h"

// The page of a station's schedule: see orbisky --help.
int main(int argc, char** argv)
{
    return orbisky(argc, argv, std::time(nullptr));
}
