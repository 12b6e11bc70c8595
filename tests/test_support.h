// Helpers shared by the tests: stations, scratch directories, standard
// input and output, and runs of the built executable.
#pragma once

#include <string>

#include "station/station.h"

// What a reader returned and the problem it reported.
template <typename Value>
struct ReadBack {
    std::string problem;
    Value value;
};

// A station at latitude, longitude (west positive) and height (m) with
// base year (years since 1900), its geometry computed.
StationState place_station(double lat, double lon, double height_m, double year);

// A new empty directory under the system's temporary directory.
std::string make_scratch_dir();

void write_text_file(const std::string& path, const std::string& text);
std::string read_text_file(const std::string& path);
bool file_exists(const std::string& path);

// Make standard input read text (the pause after an error report reads it).
void set_standard_input(const std::string& text);
// What remains unread on standard input.
std::string rest_of_standard_input();

struct ProcessResult {
    int status = -1;     // exit status, or -1 when the process did not exit normally
    std::string output;  // what it wrote to standard output
    std::string errors;  // what it wrote to standard error, where kept apart
};

// Run the built program in dir with standard input from /dev/null and the
// given arguments (appended to the command line as they stand).
ProcessResult run_program_in(const std::string& dir, const std::string& arguments = "");

// A path in the tests' data directory.
std::string data_path(const std::string& name);

// Run the built element-set converter with the given arguments in dir,
// standard input from the file input; output holds standard output, errors
// standard error.
ProcessResult run_converter_in(const std::string& dir, const std::string& arguments,
                               const std::string& input = "/dev/null");

// Run a shell command in dir; output holds standard output and standard
// error together. ORBIMOND and TLE2KEPC in the command name the built
// programs.
ProcessResult run_shell_in(const std::string& dir, const std::string& command);

// The names in dir with the contents of each regular file (links shown as
// "-> target"), to show that a run changed nothing.
std::string directory_listing(const std::string& dir);

// The stand-in element service (tests/refresh_server.py) on a free loopback
// port, serving the sets of a file; stopped with the value.
struct Service {
    std::string dir = make_scratch_dir();
    int pid = -1;
    std::string base; // http://127.0.0.1:PORT

    explicit Service(const std::string& sets = data_path("amateur-2018.tle"));
    ~Service();
    Service(const Service&) = delete;
    Service& operator=(const Service&) = delete;
    // A line a request: path, If-Modified-Since, User-Agent.
    std::string requests() const;
};

// How the tests hold the clock of the program a shell command starts:
// libfaketime preloaded after the shims named (so that the program keeps
// its own process for the signals sent to it; under the address sanitizer,
// whose runtime then no longer comes first, without its check of that),
// with libfaketime's settings. Each gives the start of the command.
std::string fake_clock(const std::string& settings, const std::string& shims = "");

// The clock held still at a moment ("2018-01-21 09:30:00"), so that two
// programs read the same second however long each takes.
std::string held_clock(const std::string& moment, const std::string& shims = "");

// The clock begun at a moment and running; the shims those the shell
// variable TEST_PRELOAD names, unless given.
std::string clock_at(const std::string& moment, const std::string& shims = "${TEST_PRELOAD}");
