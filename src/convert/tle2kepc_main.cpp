#include <ctime>

#include "convert/tle2kepc.h"

// tle2kepc: element sets in two- or three-line form to the element file.
int main(int argc, char** argv)
{
    return tle2kepc(argc, argv, std::time(nullptr));
}
