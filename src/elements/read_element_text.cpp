#include <cstring>

#include "common/input_text.h"
#include "elements/satellites.h"

namespace {

// Parallel to the pointer array in read_entry_values, whose order is the order in the file; change
// both together.
const char* const decimal_names[11] = {
    "epoch",        "inclination",         "right ascension of the node",
    "eccentricity", "argument of perigee", "mean anomaly",
    "mean motion",  "decay",               "first spare value",
    "second spare value", "third spare value"};

// Read the numbers, the word and the carried numbers of entry row into e.
void read_entry_values(InputText* in, int row, const SatLabel& label, SatElements& e, std::string* problem)
{
    double* const decimals[11] = {&e.epoch,       &e.inclination,        &e.raan,
                                  &e.eccentricity, &e.arg_perigee,       &e.mean_anomaly_epoch,
                                  &e.mean_motion,  &e.decay,             &e.spare_1,
                                  &e.spare_2,      &e.spare_3};
    for (int i = 0; i < 11; ++i) {
        std::string_view token = next_token(in);
        if (token.empty()) {
            *problem = entry_title(row, label) + ": the file ends before its " + decimal_names[i];
            return;
        }
        if (!parse_decimal(token, decimals[i])) {
            *problem = entry_title(row, label) + ": " + decimal_names[i] + " " + quoted_token(token) +
                       " is not a number";
            return;
        }
    }

    std::string_view token = next_token(in);
    if (token.empty()) {
        *problem = entry_title(row, label) + ": the file ends before its orbit number";
        return;
    }
    if (!parse_whole(token, &e.epoch_orbit)) {
        *problem = entry_title(row, label) + ": orbit number " + quoted_token(token) +
                   " is not a whole number";
        return;
    }

    token = next_token(in);
    if (token.empty()) {
        *problem = entry_title(row, label) + ": the file ends before its carried word";
        return;
    }
    // One byte stays free for the terminator: a 39-character word is kept whole, a 40-character
    // word loses its last character.
    std::size_t kept = token.size() < sizeof e.extra_text ? token.size() : sizeof e.extra_text - 1;
    std::memcpy(e.extra_text, token.data(), kept);
    e.extra_text[kept] = '\0';

    std::uint16_t* const carried[2] = {&e.extra_word_1, &e.extra_word_2};
    const char* const carried_names[2] = {"first carried number", "second carried number"};
    for (int i = 0; i < 2; ++i) {
        token = next_token(in);
        if (token.empty()) {
            *problem = entry_title(row, label) + ": the file ends before its " + carried_names[i];
            return;
        }
        if (!parse_carried(token, carried[i])) {
            *problem = entry_title(row, label) + ": " + carried_names[i] + " " + quoted_token(token) +
                       " is not a whole number from 0 to 65535";
            return;
        }
    }
    // Moves past the line end and blank lines, so that the next label read starts at the following
    // entry's name.
    skip_white_space(in);
}

// Read the entry at the cursor into label and e; false with *problem when
// it is not whole.
bool read_entry(InputText* in, int row, SatLabel& label, SatElements& e, std::string* problem)
{
    read_label_line(in, label.name, 15);
    if (in->pos >= in->text.size()) {
        *problem = entry_title(row, label) + ": the file ends before its second label line";
        return false;
    }
    read_label_line(in, label.second_line, 18);
    read_entry_values(in, row, label, e, problem);
    // Relies on the string being empty on entry, since a successful read never clears it.
    return problem->empty();
}

// The entries after the last row, read only to be counted; one that is not
// whole counts too.
int count_entries_beyond(InputText in)
{
    // The cursor is a copy, so the caller's position stays put. Counting before the read includes
    // a broken last entry: one whole entry and one cut short give 2.
    int count = 0;
    SatLabel label{};
    SatElements e{};
    std::string problem;
    while (!only_white_space_left(in)) {
        ++count;
        if (!read_entry(&in, k_satellite_rows - 1, label, e, &problem)) {
            break;
        }
    }
    return count;
}

} // namespace

SatelliteTables read_element_text(std::string_view text, std::string* problem)
{
    problem->clear();
    SatelliteTables satellites{};

    if (looks_like_utf16(text)) {
        *problem = std::string(element_file_name) + ": " + k_utf16_advice;
        return satellites;
    }
    InputText in{without_byte_order_mark(text), 0};
    if (only_white_space_left(in)) {
        *problem = std::string(element_file_name) +
                   ": the file holds no entry (a failed conversion leaves such a file); write it again";
        return satellites;
    }
    for (int row = 0; row < k_satellite_rows; ++row) {
        if (only_white_space_left(in)) {
            return satellites;
        }
        if (!read_entry(&in, row, satellites.sat_labels[row], satellites.sat_elements[row], problem)) {
            return satellites;
        }
        satellites.sat_rows_read = row + 1;
    }
    satellites.sat_entries_beyond = count_entries_beyond(in);
    return satellites;
}
