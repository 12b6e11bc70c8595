// Element sets as element-set services publish them, in the two-line form
// or as orbit mean-elements messages (OMM), and their conversion into
// entries of the element file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "elements/choose_sets.h"
#include "elements/satellites.h"

// One two-line element set, its fields as the lines give them.
struct ElementSet {
    std::string name;          // name line without a leading "0 ", trailing blanks removed
    int line_number = 0;       // line of the file where the set begins, from 1 (0: a message)
    long catalogue = 0;        // catalogue number, up to nine digits (Alpha-5 letters decoded)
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

// An element set that fails its checks.
struct RejectedSet {
    int line_number = 0;  // where it begins (its name line, or line 1; 0: a message)
    long catalogue = 0;   // its catalogue number, when line 1 gives one
    std::string name;     // its name line, when it has one
    std::string problem;  // "FILE: line N: reason"
};

// The element sets of a file.
struct ElementSetFile {
    std::vector<ElementSet> sets;      // the sound sets, in file order
    std::vector<RejectedSet> rejected; // the sets that fail their checks
    int stray_lines = 0;               // lines that belong to no set (prose)
    int first_stray_line = 0;
    std::string problem;               // "FILE: ...": the file as a whole does not read
};

// Read every element set of a file's text, in whichever form it holds.
//
// Given:  text       two- or three-line sets, or OMM in CSV, JSON, XML or
//                    KVN, told apart by the text itself
//         file_name  the name used in messages
// Returned: *file    the sets, the rejected sets and, for two-line sets,
//                    the stray lines; a file that does not read as a whole
//                    (JSON or XML that is not well formed, a web page) has
//                    its problem
//
// Notes:
// 1. A byte-order mark before the first line is skipped.
// 2. Text whose first line is a CSV header of OMM keywords, that opens
//    with [ or { (JSON) or < (XML), or whose first line is an OMM
//    KEYWORD = value, is OMM (omm_sets.h); any other is read as two-line
//    sets.
void read_element_sets(std::string_view text, const std::string& file_name, ElementSetFile* file);

// Read every two-line element set of a text.
//
// Given:  text       two- and three-line sets, mixed; LF, CR LF or lone CR
//                    line ends; blank lines, and lines of prose before,
//                    between and after the sets
//         file_name  the name used in messages
// Returned: *file    the sets, the rejected sets and the stray lines
//
// Notes:
// 1. Each element line is checked: its number, its length (69 columns),
//    the modulo-10 checksum (a minus sign counts 1), the same catalogue
//    number on both lines and the form of every field used. A set that
//    fails is rejected with the first reason; the reading goes on.
// 2. A name is the line just before a line 1 (a leading "0 " dropped); a
//    line in the form of an element line is never a name. Other lines
//    belong to no set.
void read_two_line_sets(std::string_view text, const std::string& file_name, ElementSetFile* file);

// Why an international designator cannot go into the element file, or
// empty: it is empty or YYYY-NNNP, a year, a launch number of three digits
// and one to three capital letters for the piece (1998-067A).
std::string designator_problem(std::string_view designator);

// Day number of the set's epoch on the scale of base year (years since 1900),
// on the Gregorian calendar.
double epoch_day_number(const ElementSet& set, double year);

// The element-file record and labels of a set, on the scale of base year.
//
// Notes:
// 1. The name, its control characters written as '?' (masked_text), is cut
//    to 15 characters; the second label line is the
//    international designator. The decay is the set's first derivative
//    field; the spare values carry the second derivative, the drag term and
//    0; the word is the catalogue number, the carried numbers the element
//    set number and the epoch year.
void element_set_to_entry(const ElementSet& set, double year, SatElements* elements, SatLabel* label);

// The entry in the element file's layout, every number written with the
// fewest digits that read back to the same double.
std::string format_element_entry(const SatElements& elements, const SatLabel& label);
