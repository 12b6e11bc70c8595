// The element-set converter as a routine, for its program and its tests.
#pragma once

// Convert the element sets named on the command line (see its --help) and
// return the exit status.
int tle2kepc(int argc, char** argv);
