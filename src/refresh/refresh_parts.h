// The pieces of the refresh's run that its files share: the statuses, the
// signals that end it, the station directory's configuration and lock, the
// drawing of a schedule and its page from a kepc.dat, and the staging of
// the files.
#pragma once

#include <csignal>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "refresh/transaction.h"
#include "elements/satellites.h"
#include "refresh/refresh.h"
#include "sky/sky.h"

inline constexpr const char* k_program = "orbimond-refresh";

// The statuses of orbimond-refresh(1).
inline constexpr int k_status_done = 0;
inline constexpr int k_status_refused = 1;
inline constexpr int k_status_configuration = 2;
inline constexpr int k_status_some_left_out = 3;
inline constexpr int k_status_download_failed = 4;
inline constexpr int k_status_busy = 75;
inline constexpr int k_status_signal_base = 128;

inline constexpr int k_lock_wait_seconds = 900;   // another refresh may hold the directory this long
inline constexpr std::time_t k_hold_seconds = 3600; // no download from a URL for an hour after a refused reply
// A schedule is made again without a download once less than two of its
// three days remain.
inline constexpr double k_schedule_kept_days = 1.0;

// A signal asked the run to end: not a refusal, so that no step that
// answers a refusal goes on.
struct Stopped {
    int signal;
};

// Throw Stopped when a signal has asked the run to end.
void check_stop();

// The flag the handlers of take_stop_signals set, for the download.
const volatile std::sig_atomic_t* stop_signal();

// "orbimond-refresh: message" on standard error, masked.
void say(const std::string& message);

// A configuration error: Refusal with status 2.
[[noreturn]] void configuration_error(const std::string& message);

// The station directory as a whole path (the current one, after -C).
std::string current_directory();

bool exists(const std::string& path);

// A file of the station directory, read whole within bound; false when
// there is none. One that cannot be read is a configuration error.
bool read_station_file(const std::string& name, std::size_t limit, std::string* text);

// A file's text, empty when it cannot be read.
std::string file_text(const std::string& path);

// What the station directory says: the choices, the URL, the page's
// options and radios.
struct Configuration {
    std::vector<std::string> choices;
    std::string url;
    std::string url_shown;  // as messages and files show it: a password as ***
    std::string url_source; // "refresh.url", or empty for the command line's
    SkyOptions sky;
    bool has_frequencies = false;
    HorizonMask mask;                          // the station's horizon, from its file
    std::vector<std::string> horizon_problems; // the lines of it refused
    std::string frequencies;
};

// The choices, the URL, orbisky.options and frequencies, each checked; a
// problem is a configuration error.
Configuration read_configuration(const RefreshOptions& options, const std::string& dir);

// The lock of a station directory, released with the value.
class DirectoryLock {
public:
    explicit DirectoryLock(int fd) : fd_(fd) {}
    DirectoryLock(DirectoryLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    ~DirectoryLock();
    DirectoryLock(const DirectoryLock&) = delete;
    DirectoryLock& operator=(const DirectoryLock&) = delete;

private:
    int fd_;
};

// One refresh at a time in a directory; a second waits for the first, up
// to 15 minutes (then Refusal with status 75).
[[nodiscard]] DirectoryLock hold_the_directory(const std::string& dir);

// "2026-12-31 03:17 UTC".
std::string utc_text(std::time_t t);

// The schedule and the page of a kepc.dat's text, and the warnings they give.
struct Drawn {
    std::string kepc;     // the element file they are made from
    std::string schedule; // its text
    std::vector<SkyOutput> outputs;
    std::vector<AgedEntry> ages;
};

// The schedule and the page of a kepc.dat's text, from the clock, for the
// station of station_text; throws Refusal (status 1) when either is
// refused.
Drawn draw(const std::string& kepc, const Configuration& c, const std::string& station_text, std::time_t now,
           std::vector<std::string>* warnings);

// The entries of kepc.dat's text as tables, and each entry's text.
struct KeptEntries {
    SatelliteTables tables{};
    std::vector<std::string> texts;
};

// The ages at day number now of the rows' element sets, for the age
// warnings.
std::vector<AgedEntry> ages_of(const SatelliteTables& rows, double now);

// The entries of a kepc.dat's text, none when it does not read.
std::optional<KeptEntries> entries_of(const std::string& kepc);

// The row of kept entries that a choice (SATELLITE[=NAME]) chose, or -1.
int kept_row(const std::string& choice, const KeptEntries& kept);

// The files staged for one transaction, by what they are in messages.
// Whatever ends the run before the commit, the temporaries go.
struct StagedFiles {
    Staging staging;
    std::vector<std::string> names;   // the names, for a message
    std::vector<std::string> removed; // station files to remove with the renames

    // The journal and its list in the station directory (a whole path),
    // naming files of that directory alone, which a later run checks
    // before it renames or removes any.
    explicit StagedFiles(const std::string& directory) : staging{directory, {}} {}
    StagedFiles(const StagedFiles&) = delete;
    StagedFiles& operator=(const StagedFiles&) = delete;
    ~StagedFiles()
    {
        if (!staging.files.empty()) {
            abandon_staging(&staging);
        }
    }
};

// Stage text for path (relative to the station directory); throws
// Refusal (status 1) when it cannot be written.
void stage(StagedFiles* staged, const std::string& path, const std::string& text);
