/*
 * Loads crossings from a reference file and measures how far found ones lie from them, pairing by
 * station, row and kind; misses are reported as non-fatal test failures.
 */
#include "crossing_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "test_support.h"

std::vector<Crossing> reference_crossings(const std::string& name)
{
    std::vector<Crossing> crossings;
    std::istringstream lines(read_text_file(data_path(name)));
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        Crossing c;
        // A line that does not start with two whole numbers, a number and a word is passed over in
        // silence; later fields are ignored.
        if (fields >> c.station >> c.row >> c.t >> c.kind) {
            crossings.push_back(c);
        }
    }
    return crossings;
}

double largest_crossing_difference(const std::vector<Crossing>& expected, const std::vector<Crossing>& found,
                                   double tolerance_s)
{
    EXPECT_EQ(found.size(), expected.size());
    double largest = 0.0;
    for (const Crossing& e : expected) {
        // An expected crossing without a match keeps this value, which then becomes the returned
        // difference.
        double nearest = 1e9;
        for (const Crossing& f : found) {
            if (f.station == e.station && f.row == e.row && f.kind == e.kind) {
                nearest = std::min(nearest, std::fabs(f.t - e.t) * 86400.0);
            }
        }
        EXPECT_LT(nearest, tolerance_s) << e.station << " " << e.row << " " << e.t << " " << e.kind;
        largest = std::max(largest, nearest);
    }
    return largest;
}
