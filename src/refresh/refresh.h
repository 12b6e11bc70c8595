// orbimond-refresh: the element sets downloaded, converted, scheduled and
// drawn in a station directory, every file of the station from one
// download or all as they were.
#pragma once

#include <ctime>
#include <string>
#include <string_view>
#include <vector>

// The refresh's command line.
struct RefreshOptions {
    std::string directory = "."; // -C DIR
    std::string url;             // empty: from refresh.url
    bool force = false;          // download even while a refused reply holds the URL back
    std::string answer;          // the text --help or --version asks for, else empty
};

// Read the command line (see --help); a wrong one throws Refusal, status 2.
RefreshOptions read_refresh_options(int argc, char** argv);

// ---- The station's configuration ----

// The lines of a configuration file's text that are neither blank nor a
// comment (# first), blanks around them removed, a byte-order mark skipped.
std::vector<std::string> configuration_lines(std::string_view text);

// The words of orbisky.options: split at blanks and line ends, # to the
// end of a line a comment; taken as they stand.
std::vector<std::string> option_words(std::string_view text);

// ---- What the refresh remembers from run to run ----

// A satellite's age warnings given: its entry's catalogue number and epoch,
// and the most days of age already said (0, 7, 14 or 30).
struct AgeMark {
    std::string catalogue;
    double epoch = 0.0; // day number
    int days_said = 0;
};

struct RefreshState {
    std::string url;                  // of the last download taken
    std::time_t downloaded = 0;       // when it was taken (If-Modified-Since)
    std::vector<std::string> choices; // the satellites kepc.dat was converted for
    std::string held_url;             // a URL whose reply holds downloads back ...
    std::time_t held_until = 0;       // ... until then
    std::string held_reason;          // what it replied
    std::vector<AgeMark> ages;
    std::vector<std::string> said;    // the shapes of the last run's warnings
};

// The state as its file holds it, a line a value ("key value"), and back;
// lines not understood are left out.
std::string state_text(const RefreshState& state);
RefreshState read_state(std::string_view text);

// The age warnings due: for each entry (its catalogue number, epoch and
// title) whose age at now crosses 7, 14 or 30 days for the first time since
// its set came, one warning; marks holds what was said before and gets
// what is said now, for the entries given.
struct AgedEntry {
    std::string catalogue;
    double epoch;
    double age_days;
    std::string title; // "kepc.dat: entry 1 (ISS (ZARYA))"
    bool kept;         // its set is not in the last download
};
std::vector<std::string> age_warnings(const std::vector<AgedEntry>& entries, std::vector<AgeMark>* marks);

// ---- The run ----

// The signals that end a run (TERM, INT, HUP and the like) taken as a
// request to end it where nothing is lost; a write to a closed pipe or past
// a size limit fails and is reported instead. A signal the process was
// started with ignored stays ignored. The program takes them; a refresh
// run without them ends as the signal's default says.
void take_stop_signals();

// The refresh of the station directory the options name, which is the
// working directory; returns the exit status. after_journal, when given,
// is called once the journal of the renames is in place (a test's power
// cut).
int refresh_station(const RefreshOptions& options, std::time_t now, void (*after_journal)() = nullptr);

// The whole program (see --help); returns the exit status.
int orbimond_refresh(int argc, char** argv, std::time_t now);
