/*
 * Builds one link record per row read, lets read_links fill in the radios, and copies them back by
 * position, so index and row number must stay the same.
 */
#include <string>
#include <vector>

#include "station_dir/station_dir.h"

std::vector<std::string> link_radios(const std::string& frequencies, const SatelliteTables& rows,
                                     std::vector<Radio>* radio_of_row)
{
    std::vector<LinkedSatellite> linked;
    for (int row = 0; row < rows.sat_rows_read; ++row) {
        linked.push_back({rows.sat_labels[row].name, catalogue_of_entry(rows.sat_elements[row]), {}});
    }
    const std::vector<std::string> problems = read_links(frequencies, &linked);
    // Entries past the rows read keep a default Radio.
    radio_of_row->assign(k_satellite_rows, Radio{});
    for (std::size_t row = 0; row < linked.size(); ++row) {
        (*radio_of_row)[row] = linked[row].radio;
    }
    return problems;
}
