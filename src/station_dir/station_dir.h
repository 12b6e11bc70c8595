// A station's directory as the programs that work its passes read it: the
// site, the rows of kepc.dat, the rows the satellite choices pick, their
// radios from frequencies and the horizon mask. Each reader returns its
// problem (empty when none); the program decides what it means.
#pragma once

#include <string>
#include <vector>

#include "common/files.h"
#include "elements/satellites.h"
#include "passes/passes.h"
#include "station/station.h"

// The optional files: frequencies (kept as text too, for a page drawn from
// other rows) and horizon.
struct OptionalFiles {
    bool has_frequencies = false;
    std::string frequencies;
    FileIdentity frequencies_identity{};
    HorizonMask mask;
    std::vector<std::string> horizon_problems; // lines of horizon left out
};

// The whole directory.
struct StationDirectory {
    StationState place;            // set up
    std::string zone;              // the zone as qthbbs writes it (set up, it is upper-cased)
    double gmst_at_day_0 = 0.0;    // of the base year
    SatelliteTables rows;          // kepc.dat
    std::vector<ReadInput> inputs; // qthbbs and kepc.dat, as read
    std::vector<int> choice_of_row;  // the choice that picked each row, -1 none; all 0 without choices
    bool has_frequencies = false;
    std::string frequencies;
    FileIdentity frequencies_identity{};
    std::vector<Radio> radio_of_row; // each row's radio, from frequencies
    std::vector<std::string> frequency_problems; // lines of frequencies left out
    HorizonMask mask;
    std::vector<std::string> horizon_problems;   // lines of horizon left out
};

// A file of the directory read whole within limit: "cannot read "NAME":
// why" as the problem when it does not read.
std::string read_directory_file(const char* name, std::size_t limit, std::string* text, FileIdentity* identity);

// frequencies and horizon, where they are.
OptionalFiles read_optional_files(std::string* problem);

// Each row's radio from the text of frequencies; the lines left out.
std::vector<std::string> link_radios(const std::string& frequencies, const SatelliteTables& rows,
                                     std::vector<Radio>* radio_of_row);

// The catalogue number of an entry, -1 when it carries none.
long catalogue_number_of_entry(const SatElements& elements);

// The rows each choice picks, as tle2kepc chooses (by catalogue number,
// name or either part of it), else loosely; a row goes to the first choice
// that picks it. Every row is chosen (0) when there are no choices; a
// choice that picks no row not yet chosen is the problem.
std::vector<int> choice_of_rows(const std::vector<std::string>& choices, const SatelliteTables& rows,
                                std::string* problem);

// qthbbs, kepc.dat, the optional files and the rows chosen.
StationDirectory read_station_directory(const std::vector<std::string>& choices, std::string* problem);

// A problem of a line of frequencies or horizon as said: "...; the line is
// left out".
std::vector<std::string> lines_left_out(const std::vector<std::string>& problems);

// The lines of frequencies, then of horizon, left out, as said.
std::vector<std::string> lines_left_out(const StationDirectory& directory);
