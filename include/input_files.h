// The readers of the station file and the element file, on the file's text.
//
// read_input_files opens the files and hands their text to these; fuzzers
// and tests call them directly.
#pragma once

#include <string>
#include <string_view>

// Read the station file's text into the station values.
//
// Given:  text     the contents of the station file
// Returned: *problem  empty when the file was read, else a message naming the
//                    file and the field
//
// Notes:
// 1. The first line is the name, cut to 9 characters. Then, separated by any
//    white space: latitude, longitude, height (m), base year, zone text and
//    schedule file name.
// 2. A base year v from 0 to below 57 is 2000 + v, from 57 to below 1900 is
//    years since 1900, from 1900 on a full year; base_year is kept as years
//    since 1900.
void read_station_text(std::string_view text, std::string* problem);

// Read the element file's text into sat_elements and sat_labels.
//
// Given:  text     the contents of the element file
// Returned: *problem  empty when the file was read, else a message naming the
//                    file, the entry, the satellite and the field
//
// Notes:
// 1. Up to 14 entries of a name line (cut to 15 characters), a second label
//    line (cut to 18), twelve numbers, a word and two carried numbers. Blank
//    lines between entries are skipped; the first line of the file is the
//    first name line, unchanged.
// 2. A file that ends after a whole entry is complete: sat_rows_read tells
//    how many rows were filled, and the other rows are cleared.
void read_element_text(std::string_view text, std::string* problem);
