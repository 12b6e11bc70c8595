/*
 * Assigns rows to choices in the order the choices are given, trying the strict match over the
 * rows first and the loose one only if that took none.
 */
#include <string>
#include <vector>

#include "common/input_text.h"
#include "common/station_files.h"
#include "elements/choose_sets.h"
#include "station_dir/station_dir.h"

std::vector<int> choice_of_rows(const std::vector<std::string>& choices, const SatelliteTables& rows,
                                std::string* problem)
{
    problem->clear();
    // With no choices the loop below never runs, so the initial 0 stands as the answer.
    std::vector<int> choice_of_row(k_satellite_rows, choices.empty() ? 0 : -1);
    for (std::size_t c = 0; c < choices.size(); ++c) {
        bool found = false;
        for (int pass = 0; pass < 2 && !found; ++pass) {
            for (int row = 0; row < rows.sat_rows_read; ++row) {
                const std::string name = rows.sat_labels[row].name;
                const bool fits = pass == 0
                                      ? choice_fits(choices[c], name, catalogue_number_of_entry(rows.sat_elements[row]))
                                      : choice_fits_loosely(choices[c], name);
                // A row already taken does not count as found. Giving the same name twice for a
                // single row therefore fails on the second, unless the loose pass finds it another
                // free row.
                if (fits && choice_of_row[row] < 0) {
                    choice_of_row[row] = static_cast<int>(c);
                    found = true;
                }
            }
        }
        if (!found) {
            *problem = std::string("no satellite of ") + element_file_name + " is " + quoted_token(choices[c]);
            return choice_of_row;
        }
    }
    return choice_of_row;
}
