// Element sets in the two-line form that element-set services publish, and
// their conversion into entries of the element file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "elements/satellites.h"

// One two-line element set, its fields as the lines give them.
struct ElementSet {
    std::string name;          // name line without a leading "0 ", trailing blanks removed
    int line_number = 0;       // line of the file where the set begins, from 1
    long catalogue = 0;        // catalogue number (Alpha-5 letters decoded)
    std::string designator;    // international designator, e.g. 1998-067A
    int epoch_year = 0;        // full year (full_year_of_two_digits)
    double epoch_day = 0.0;    // day of the year and fraction, 1.0 is 1 January 00:00 UT
    double first_derivative = 0.0;  // half the rate of change of the mean motion, rev/day^2
    double second_derivative = 0.0; // a sixth of its second derivative, rev/day^3
    double drag = 0.0;         // B* drag term, 1/earth radii
    int element_number = 0;    // element set number
    double inclination = 0.0;  // degrees
    double raan = 0.0;         // degrees
    double eccentricity = 0.0;
    double arg_perigee = 0.0;  // degrees
    double mean_anomaly = 0.0; // degrees
    double mean_motion = 0.0;  // rev/day
    long revolution = 0;       // revolution number at epoch
};

// Read every element set of a file's text.
//
// Given:  text       two- and three-line sets, mixed; LF or CR LF; blank lines
//         file_name  the name used in messages
// Returned: *sets     the sets in file order
//           *problem  empty, or "FILE: line N: reason" for the first bad set
//
// Notes:
// 1. Each element line is checked: its number, its length (69 columns),
//    the modulo-10 checksum (a minus sign counts 1), the same catalogue
//    number on both lines and the form of every field used.
void read_element_sets(std::string_view text, const std::string& file_name, std::vector<ElementSet>* sets,
                       std::string* problem);

// Day number of the set's epoch on the scale of base year (years since 1900),
// on the Gregorian calendar.
double epoch_day_number(const ElementSet& set, double year);

// The element-file record and labels of a set, on the scale of base year.
//
// Notes:
// 1. The name is cut to 15 characters; the second label line is the
//    international designator. The decay is the set's first derivative
//    field; the spare values carry the second derivative, the drag term and
//    0; the word is the catalogue number, the carried numbers the element
//    set number and the epoch year.
void element_set_to_entry(const ElementSet& set, double year, SatElements* elements, SatLabel* label);

// The entry in the element file's layout, every number written with the
// fewest digits that read back to the same double.
std::string format_element_entry(const SatElements& elements, const SatLabel& label);
