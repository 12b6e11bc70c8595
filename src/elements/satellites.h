// The satellite tables: 14 rows of elements and labels read from the
// element file, and their reader.
//
// read_element_text returns them; the programs hand them to the schedule
// loop as values.
#pragma once

#include "common/station_files.h"

#include <cstdint>
#include <string>
#include <string_view>

constexpr int k_satellite_rows = 14;

// One satellite's orbital elements as the element file gives them.
struct SatElements {
    double epoch;              // day number of the element set
    double inclination;        // degrees
    double raan;               // right ascension of the ascending node at epoch, degrees
    double eccentricity;
    double arg_perigee;        // argument of perigee at epoch, degrees
    double mean_anomaly_epoch; // degrees
    double mean_motion;        // revolutions per day at epoch
    double decay;              // half the rate of change of the mean motion, rev/day^2
    double spare_1;            // carried, no effect
    double spare_2;
    double spare_3;
    std::int32_t epoch_orbit;  // orbit number at epoch
    char extra_text[40];       // carried word, at most 39 characters
    std::uint16_t extra_word_1; // carried numbers
    std::uint16_t extra_word_2;
};

// The two label lines of a satellite.
struct SatLabel {
    char name[16];        // at most 15 characters; a leading full stop skips the row
    char second_line[20]; // at most 18 characters; carried
};

struct SatelliteTables {
    SatElements sat_elements[k_satellite_rows];
    SatLabel sat_labels[k_satellite_rows];
    // Number of whole entries the element file held (0 to 14); rows from
    // here on hold no elements and the schedule skips them.
    int sat_rows_read;
    // Entries the file holds after the 14th, not scheduled.
    int sat_entries_beyond;
};

// Read the element file's text into satellite tables.
//
// Given:  text     the contents of the element file
// Returned: the tables (the rows read, when there is a problem)
//           *problem  empty when the file was read, else a message naming the
//                    file, the entry, the satellite and the field
//
// Notes:
// 1. Up to 14 entries of a name line (cut to 15 characters), a second label
//    line (cut to 18), twelve numbers, a word and two carried numbers. Blank
//    lines between entries are skipped; the first line of the file is the
//    first name line, unchanged.
// 2. A file that ends after a whole entry is complete: sat_rows_read tells
//    how many rows were filled, and the other rows are cleared. A file
//    without a single entry is a problem; one whose names all begin with a
//    full stop is not.
// 3. Entries after the 14th are not read; sat_entries_beyond counts them.
// 4. A byte-order mark before the first name is skipped.
SatelliteTables read_element_text(std::string_view text, std::string* problem);

// The warning that entries after the 14th are not scheduled ("kepc.dat: 2
// entries after the 14th are not scheduled (the file holds at most 14)"),
// or empty when there are none: entries_beyond of them.
std::string entries_beyond_note(int entries_beyond);

// The entry's name for a message: "kepc.dat: entry 3 (AO-07)", for row and
// its label, the name with control bytes masked.
std::string entry_title(int row, const SatLabel& label);

// A warning about the age of elements used age_days after their epoch
// (negative: before it), or empty when they are recent.
//
// Given:  age_days         days from the epoch to the time of use
//         base_year_shift  true when a whole number of years may come from
//                          two base years (the schedule's day numbers)
//
// Notes:
// 1. Recent is at most 14 days old and at most 3 days ahead. The warning
//    says the age ("its elements are 3257.4 days old; use current element
//    sets") and, with base_year_shift, when the age lies within 14 days of
//    a whole number of years, that the element sets may have been converted
//    on another base year than the station file's.
std::string element_age_note(double age_days, bool base_year_shift);
