// The moments of change in passes that an outside computation lists
// (tests/data/reference/), and how near the programs' own come to them.
#pragma once

#include <string>
#include <vector>

// A moment of change in a pass as a reference file lists it: the station
// (0 to 2), the row, the day number of 2018 and the kind ("in", "clear").
struct Crossing {
    int station;
    int row;
    double t;
    std::string kind;
};

// The crossings of a reference file in the tests' data directory: the
// first four fields of each line.
std::vector<Crossing> reference_crossings(const std::string& name);

// Each expected crossing has one found of its station, row and kind within
// tolerance_s seconds, and as many are found as expected (test failures
// where not); returns the largest difference, seconds.
double largest_crossing_difference(const std::vector<Crossing>& expected, const std::vector<Crossing>& found,
                                   double tolerance_s);
