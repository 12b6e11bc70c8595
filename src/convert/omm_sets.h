// Orbit mean-elements messages (OMM), the form element-set services serve
// since catalogue numbers passed 99999: in CSV, JSON, XML or KVN. Each
// reader gathers every set's keywords with their values as text; one
// routine turns those into an element set as the two-line reader gives it.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "convert/element_sets.h"

// One OMM set: where it stands and its keywords (upper case) with their
// values as written (blanks around them removed).
struct OmmSet {
    std::string where; // "row 3", "object 2", "message 1"
    std::vector<std::pair<std::string, std::string>> fields;
    std::string problem; // why the set does not read as a whole, or empty
};

// Where a reader hands each set as soon as it is read, so that no reader
// holds more than the set at hand.
using OmmSetTaker = std::function<void(OmmSet&& set)>;

// The most levels an OMM nests: JSON's array of objects, XML's ndm, omm,
// body, segment, data and their elements; deeper is no OMM.
inline constexpr int k_most_omm_depth = 16;

// The forms an element-set file comes in.
enum class ElementSetForm { two_line, omm_csv, omm_json, omm_xml, omm_kvn };

// The form of a text (without its byte-order mark), told from its content:
// a first line that is a CSV header naming OMM keywords, a first character
// [ or { (JSON) or < (XML), a first line KEYWORD = value with an OMM
// keyword; else two-line sets.
ElementSetForm element_set_form(std::string_view text);

// Each reader hands every set to take and returns why the file as a whole
// does not read ("line 3: the JSON is not well formed (...)"), or empty;
// the sets handed before such a problem are not to be kept.

// CSV: a header row of OMM keywords in any order (other columns ignored),
// each named once, then a set a row; RFC 4180 quoting, with LF, CR LF or a
// lone CR ending a row. A row is named by its row in a spreadsheet: the
// header is row 1.
std::string read_omm_csv(std::string_view text, const OmmSetTaker& take);

// JSON: an array of objects or one object; a value may be a number or a
// string; a key given twice in an object is kept twice. A set is named
// "object N", N from 1. Nesting deeper than k_most_omm_depth is refused.
std::string read_omm_json(std::string_view text, const OmmSetTaker& take);

// XML: an ndm holding omm elements, or a bare omm; namespace prefixes and
// attributes (units) are not read. Every element inside an omm that holds
// text is a keyword. A set is named "message N". Nesting deeper than
// k_most_omm_depth is refused.
std::string read_omm_xml(std::string_view text, const OmmSetTaker& take);

// KVN: KEYWORD = value lines, COMMENT lines and blank lines; a number may
// be followed by its units in brackets, which must be those OMM gives the
// keyword. A message begins at CCSDS_OMM_VERS, or where the first keyword
// of the message before, or one of its header or metadata keywords, comes
// again (a data keyword given twice stays in its message, which is then
// refused); it is named "message N, line L", L the line where it begins.
std::string read_omm_kvn(std::string_view text, const OmmSetTaker& take);

// The element set of an OMM set.
//
// Given:  omm        the set's keywords and values
//         file_name  the name used in messages
// Returned: *set     the set, its fields as the two-line reader gives them,
//                    when the function returns true
//           *rejected otherwise: why, naming the file, the set and its name
//
// Notes:
// 1. Required: NORAD_CAT_ID (up to nine digits), EPOCH, MEAN_MOTION,
//    ECCENTRICITY, INCLINATION, RA_OF_ASC_NODE, ARG_OF_PERICENTER,
//    MEAN_ANOMALY and MEAN_MOTION_DOT (the model's decay). BSTAR,
//    MEAN_MOTION_DDOT, ELEMENT_SET_NO and REV_AT_EPOCH are 0 when absent.
// 2. Where the set states them, CENTER_NAME is EARTH, REF_FRAME TEME,
//    TIME_SYSTEM UTC and MEAN_ELEMENT_THEORY SGP4 or SGP; another is refused.
// 3. EPOCH is YYYY-MM-DDThh:mm:ss[.f] or YYYY-DDDThh:mm:ss[.f], with or
//    without a trailing Z. The day of the year is the shortest decimal that
//    is exactly the time given (omm_epoch_day), so a set made from a
//    two-line set has the two-line set's epoch, bit for bit.
// 4. Numbers are read as decimal text (an exponent allowed) by the same
//    conversion as the two-line fields: the same digits give the same value.
bool omm_set_to_element_set(const OmmSet& omm, const std::string& file_name, ElementSet* set,
                            RejectedSet* rejected);

// The year and the day of the year (1.0 is 1 January 00:00) of an OMM epoch.
//
// Notes:
// 1. The year is 1957 or later. The time of day is read to the nanosecond;
//    further digits are not read.
// 2. The day's fraction is written as the shortest decimal equal to the
//    time's exact fraction of a day when there is one (a two-line epoch's
//    eight digits are a whole number of 864 microseconds), else to 20
//    digits, and converted like the two-line epoch field.
bool omm_epoch_day(std::string_view text, int* year, double* day);
