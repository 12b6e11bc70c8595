// The refresh of one station directory: what an earlier run left, the
// download, the conversion, the schedule and its page, and one
// transaction that puts them in place.

#include <algorithm>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "common/constants.h"
#include "common/files.h"
#include "common/input_text.h"
#include "common/program_messages.h"
#include "common/station_files.h"
#include "refresh/transaction.h"
#include "convert/tle2kepc.h"
#include "refresh/download.h"
#include "refresh/refresh.h"
#include "refresh/refresh_parts.h"
#include "schedule/schedule.h"
#include "sky/sky.h"
#include "station/station.h"

namespace {

// The run of one station, from its lock on.
class StationRefresh {
public:
    StationRefresh(const RefreshOptions& options, Configuration c, std::string dir, std::time_t now,
                   void (*after_journal)())
        : options_(options), c_(std::move(c)), dir_(std::move(dir)), now_(now), after_journal_(after_journal)
    {
    }

    // Read qthbbs and check the outputs: a status other than done ends the run.
    int prepare();
    int run();

private:
    int nothing_new();
    int held_back();
    int download_failed(const std::string& message, int status);
    int take_sets(const std::string& sets, bool new_download, std::time_t now);
    ConversionRequest conversion_request(const std::optional<KeptEntries>& kept, std::vector<int>* kept_of_choice) const;
    int conversion_refused(const Refusal& refusal, const std::string& sets, bool new_download,
                           std::vector<std::string>* warnings);
    void put_in_place(const std::string& sets, bool new_download, std::time_t now, const Drawn& d,
                      const std::vector<std::string>& warnings);
    void remake(StagedFiles* staged, std::vector<std::string>* warnings, std::string* said_of_it);
    bool schedule_runs_out() const;
    void stage_drawn(StagedFiles* staged, const Drawn& d);
    void finish(StagedFiles* staged, const std::vector<std::string>& warnings, const std::string& headline = "");
    // The age warnings due, kept apart: they are said once by their own
    // marks, not by the shapes of the last run's warnings.
    void age_check(const std::vector<AgedEntry>& ages);

    const RefreshOptions& options_;
    Configuration c_;
    std::string dir_;
    std::time_t now_; // the clock's reading when the run began
    void (*after_journal_)();
    std::string station_text_;
    StationState station_{}; // the station file as read (its base year, its schedule's name)
    std::string schedule_name_;
    RefreshState state_;
    std::string state_before_;
    bool converted_ = false; // sets were converted in this run
    std::vector<std::string> ages_due_;
    std::string here_ = current_directory();
};

// The schedule from the kepc.dat already there, staged; *said_of_it the
// sentence that tells it.
void StationRefresh::remake(StagedFiles* staged, std::vector<std::string>* warnings, std::string* said_of_it)
{
    std::string kepc;
    std::string problem;
    FileIdentity identity;
    if (!exists(element_file_name)) {
        *said_of_it = std::string("there is no ") + element_file_name + ", so no schedule can be made until a download "
                      "succeeds";
        return;
    }
    if (read_regular_file(element_file_name, k_element_file_limit, &kepc, &problem, &identity) != FileRead::read) {
        *said_of_it = std::string(element_file_name) + " cannot be read (" + problem + "), so no schedule was made";
        return;
    }
    Drawn d;
    try {
        d = draw(kepc, c_, station_text_, now_, warnings);
    } catch (const Refusal& not_drawn) {
        *said_of_it = "the schedule cannot be made again from the " + std::string(element_file_name) +
                      " already there (" + not_drawn.message + "); the old schedule and page are kept";
        return;
    }
    age_check(d.ages);
    stage_drawn(staged, d);
    *said_of_it = std::string("the schedule and its page are made again from the ") + element_file_name +
                  " already there";
}

bool StationRefresh::schedule_runs_out() const
{
    double start = 0.0;
    std::string start_text;
    const std::string text = file_text(schedule_name_);
    if (!schedule_start(text, station_.base_year, &start, &start_text)) {
        return true;
    }
    char now_text[16] = {};
    const double now = read_start_time(now_, station_.base_year, now_text);
    // One that begins after now (the clock was set back) covers it no more.
    return now - start >= k_schedule_kept_days || now < start;
}

void StationRefresh::age_check(const std::vector<AgedEntry>& ages)
{
    for (const std::string& w : age_warnings(ages, &state_.ages)) {
        ages_due_.push_back(w);
    }
}

// Put the staged files and the state in place as one, then say what is new.
void StationRefresh::finish(StagedFiles* staged, const std::vector<std::string>& warnings, const std::string& headline)
{
    std::vector<std::string> shapes;
    std::vector<std::string> lines = warnings_to_say(warnings, state_.said, &shapes);
    lines.insert(lines.end(), ages_due_.begin(), ages_due_.end());
    // A run that converted says what the sets give now; one that did not
    // keeps the conversion's shapes of the last one, so that they are not
    // said again at the next conversion.
    if (!converted_) {
        for (const std::string& shape : state_.said) {
            if (std::find(shapes.begin(), shapes.end(), shape) == shapes.end()) {
                shapes.push_back(shape);
            }
        }
    }
    state_.said = shapes;
    const std::string state = state_text(state_);
    check_stop();
    if (state != state_before_ || !staged->names.empty() || !staged->removed.empty()) {
        stage(staged, refresh_state_name, state);
        for (const std::string& gone : staged->removed) {
            staged->staging.files.push_back({here_ + "/" + gone, ""});
        }
        check_stop();
        std::string problem;
        if (!commit_staging(&staged->staging, &problem, after_journal_)) {
            throw Refusal{k_status_refused, "cannot put the files in place: " + problem};
        }
    }
    if (!headline.empty()) {
        say(headline);
    }
    for (const std::string& line : lines) {
        say("warning: " + line);
    }
}

void StationRefresh::stage_drawn(StagedFiles* staged, const Drawn& d)
{
    stage(staged, schedule_name_, d.schedule);
    for (const SkyOutput& o : d.outputs) {
        stage(staged, o.path, o.text);
    }
}

int StationRefresh::download_failed(const std::string& message, int status)
{
    StagedFiles staged(here_);
    std::vector<std::string> warnings;
    std::string said_of_it;
    remake(&staged, &warnings, &said_of_it);
    finish(&staged, warnings, message + "; " + said_of_it);
    return status;
}

int StationRefresh::held_back()
{
    const std::string message = "step 1, download: no download from " + c_.url_shown + " until " +
                                utc_text(state_.held_until) + " (it replied " + state_.held_reason + "; see " +
                                refresh_hold_name + "; --force downloads now)";
    StagedFiles staged(here_);
    std::vector<std::string> warnings;
    std::string said_of_it = "nothing replaced";
    if (schedule_runs_out()) {
        remake(&staged, &warnings, &said_of_it);
    }
    finish(&staged, warnings, message + "; " + said_of_it);
    return k_status_download_failed;
}

int StationRefresh::nothing_new()
{
    const std::string kept = file_text(kept_download_name);
    if (!state_.url.empty() && state_.choices != c_.choices && exists(kept_download_name)) {
        // The choices changed since kepc.dat was made: the kept download
        // serves them, no new one is needed.
        return take_sets(kept, false, state_.downloaded);
    }
    StagedFiles staged(here_);
    std::vector<std::string> warnings;
    std::string said_of_it;
    if (schedule_runs_out()) {
        remake(&staged, &warnings, &said_of_it);
    } else if (const std::optional<KeptEntries> kept_entries = entries_of(file_text(element_file_name))) {
        char now_text[16] = {};
        const double now = read_start_time(now_, station_.base_year, now_text);
        age_check(ages_of(kept_entries->tables, now));
    }
    finish(&staged, warnings);
    return k_status_done;
}

// The conversion asked of the sets: the choices, a satellite they lack
// left out with the words that say whether its kept entry (*kept_of_choice,
// the row in kept, or -1) stands in its place.
ConversionRequest StationRefresh::conversion_request(const std::optional<KeptEntries>& kept,
                                                     std::vector<int>* kept_of_choice) const
{
    ConversionRequest request;
    request.chosen = c_.choices;
    request.skip_missing = true;
    request.has_base_year = true;
    request.base_year = station_.base_year;
    request.now = now_;
    request.age_warnings = false;
    for (const std::string& choice : c_.choices) {
        kept_of_choice->push_back(kept ? kept_row(choice, *kept) : -1);
        request.left_out_words.push_back(kept_of_choice->back() >= 0
                                             ? std::string("; its entry in ") + element_file_name + " is kept"
                                             : "; left out");
    }
    return request;
}

// Sets the conversion refused: the download kept to look at, the schedule
// made again from the kepc.dat there.
int StationRefresh::conversion_refused(const Refusal& refusal, const std::string& sets, bool new_download,
                                       std::vector<std::string>* warnings)
{
    StagedFiles staged(here_);
    std::string said_of_it;
    if (new_download) {
        stage(&staged, refused_download_name, sets);
    }
    remake(&staged, warnings, &said_of_it);
    finish(&staged, *warnings,
           "step 2, convert: " + refusal.message +
               (new_download ? std::string("; the download is kept as ") + refused_download_name + ", " +
                                   element_file_name + " and " + kept_download_name + " are as they were"
                             : std::string("; ") + element_file_name + " is as it was") +
               "; " + said_of_it);
    return k_status_refused;
}

// The new kepc.dat: the conversion's entries, each choice the sets lack
// by its kept entry where there is one; *kept_rows tells which are kept.
std::string kepc_with_kept(const Conversion& conversion, const std::optional<KeptEntries>& kept,
                           const std::vector<int>& kept_of_choice, std::vector<bool>* kept_rows)
{
    std::string kepc;
    for (std::size_t i = 0; i < conversion.entries.size(); ++i) {
        if (!conversion.entries[i].empty()) {
            kepc += conversion.entries[i];
            kept_rows->push_back(false);
            continue;
        }
        const int row = kept_of_choice[i];
        if (row >= 0) {
            kepc += kept->texts[static_cast<std::size_t>(row)];
            kept_rows->push_back(true);
        }
    }
    return kepc;
}

// The drawn files put in place with the sets they come from, the hold of
// an earlier refused reply lifted.
void StationRefresh::put_in_place(const std::string& sets, bool new_download, std::time_t now, const Drawn& d,
                                  const std::vector<std::string>& warnings)
{
    StagedFiles staged(here_);
    // The same sets again (from any scheme) and the same kepc.dat: nothing
    // is replaced, and the schedule only when it would run out.
    const bool same = new_download && sets == file_text(kept_download_name) &&
                      d.kepc == file_text(element_file_name) && !schedule_runs_out();
    if (new_download) {
        state_.url = c_.url_shown;
        state_.downloaded = now;
    }
    if (!same) {
        if (new_download) {
            stage(&staged, kept_download_name, sets);
        }
        stage(&staged, element_file_name, d.kepc);
        stage_drawn(&staged, d);
    }
    state_.choices = c_.choices;
    if (!state_.held_url.empty()) {
        state_.held_url.clear();
        state_.held_until = 0;
        state_.held_reason.clear();
        if (exists(refresh_hold_name)) {
            staged.removed.push_back(refresh_hold_name);
        }
    }
    finish(&staged, warnings);
}

// Convert sets (a new download, or the kept one), fill in what they lack
// from the kept kepc.dat, draw, and put it all in place.
int StationRefresh::take_sets(const std::string& sets, bool new_download, std::time_t now)
{
    std::vector<std::string> warnings;
    const std::string source = new_download ? c_.url_shown : std::string(kept_download_name);
    // A satellite the sets lack keeps its entry of the kepc.dat there.
    const std::optional<KeptEntries> kept = entries_of(file_text(element_file_name));
    std::vector<int> kept_of_choice;
    const ConversionRequest request = conversion_request(kept, &kept_of_choice);
    Conversion conversion;
    try {
        conversion = convert_element_sets(sets, source, request, &warnings);
    } catch (const Refusal& refusal) {
        return conversion_refused(refusal, sets, new_download, &warnings);
    }
    check_stop();
    converted_ = true;
    for (const std::string& w : conversion.entry_warnings) {
        warnings.push_back(w);
    }
    std::vector<bool> kept_rows;
    const std::string kepc = kepc_with_kept(conversion, kept, kept_of_choice, &kept_rows);
    Drawn d;
    try {
        d = draw(kepc, c_, station_text_, now_, &warnings);
    } catch (const Refusal& not_drawn) {
        say("step 3, schedule: " + not_drawn.message + "; " + element_file_name +
            ", the schedule and the page are as they were");
        return k_status_refused;
    }
    for (std::size_t i = 0; i < d.ages.size() && i < kept_rows.size(); ++i) {
        d.ages[i].kept = kept_rows[i];
    }
    age_check(d.ages);
    put_in_place(sets, new_download, now, d, warnings);
    return conversion.missing.empty() ? k_status_done : k_status_some_left_out;
}

int StationRefresh::prepare()
{
    std::string problem;
    FileIdentity identity;
    if (read_regular_file(station_file_name, k_station_file_limit, &station_text_, &problem, &identity) !=
        FileRead::read) {
        configuration_error(std::string("cannot read ") + station_file_name + ": " + problem);
    }
    station_ = read_station_text(station_text_, &problem);
    if (!problem.empty()) {
        say(problem + "; nothing downloaded, nothing replaced");
        return k_status_refused;
    }
    schedule_name_ = station_.schedule_file_name;
    if (const std::string file = station_file_under(schedule_name_, ""); !file.empty()) {
        configuration_error("the schedule file \"" + masked_text(schedule_name_) + "\" named in " + station_file_name +
                            " is the station's file " + file + "; name another file");
    }
    if (!same_path(directory_of(resolved_path(schedule_name_)), here_)) {
        configuration_error("the schedule file \"" + masked_text(schedule_name_) + "\" named in " + station_file_name +
                            " lies outside the station directory, where a refresh writes only; name a file there (a "
                            "link from elsewhere may lead to it)");
    }
    try {
        std::vector<SkyOutput> outputs = sky_output_names(c_.sky, schedule_name_);
        for (const SkyOutput& o : outputs) {
            if (o.path == "-") {
                throw Refusal{2, std::string(o.what) + " cannot go to standard output from a refresh; name a file"};
            }
            // Every file of a refresh lies in the station directory, where its
            // journal can name it; a page elsewhere is best a link to it.
            if (!same_path(directory_of(resolved_path(o.path)), here_)) {
                throw Refusal{2, std::string(o.what) + " \"" + masked_text(o.path) +
                                     "\" lies outside the station directory, where a refresh writes only; name a "
                                     "file there (a link from elsewhere may lead to it)"};
            }
        }
        check_sky_outputs(outputs, {}, schedule_name_);
    } catch (const Refusal& refusal) {
        configuration_error(std::string(sky_options_file_name) + ": " + refusal.message);
    }
    return k_status_done;
}

int StationRefresh::run()
{
    if (read_station_file(refresh_state_name, k_journal_limit, &state_before_)) {
        state_ = read_state(state_before_);
    }
    const std::time_t now = now_;
    if (!options_.force && state_.held_url == c_.url_shown && now < state_.held_until) {
        return held_back();
    }
    const bool have_sets = exists(kept_download_name) && exists(element_file_name);
    const std::time_t since = have_sets && state_.url == c_.url_shown ? state_.downloaded : 0;
    check_stop();
    Download got = download(c_.url, since, stop_signal()); // the URL itself, password and all
    check_stop();
    switch (got.fetched) {
    case Fetched::sets: return take_sets(got.body, true, now);
    case Fetched::not_updated:
        if (!have_sets) {
            // The service keys "not updated" by address: another station
            // of this computer's may have downloaded it.
            return download_failed("step 1, download: " + c_.url_shown + " has nothing new for this address, and this "
                                   "station has no download yet (another station here may have had it: copy its " +
                                       std::string(kept_download_name) + " here, or wait for the service's next "
                                       "update); nothing replaced",
                                   k_status_download_failed);
        }
        return nothing_new();
    case Fetched::too_large:
        return download_failed("step 1, download: " + c_.url_shown + " sends more than 64 MiB; nothing replaced",
                               k_status_download_failed);
    case Fetched::failed:
        return download_failed("step 1, download: " + c_.url_shown + ": " + got.problem + "; nothing replaced",
                               k_status_download_failed);
    case Fetched::stopped: throw Stopped{*stop_signal()};
    case Fetched::refused: break;
    }
    const std::string reply = "\"" + masked_text(got.status_line.empty() ? std::to_string(got.http_status)
                                                                         : got.status_line) +
                              "\"" + (got.first_line.empty() ? "" : " (\"" + masked_text(got.first_line) + "\")");
    state_.held_url = c_.url_shown;
    state_.held_until = now + k_hold_seconds;
    state_.held_reason = reply;
    StagedFiles staged(here_);
    stage(&staged, refresh_hold_name,
          "orbimond-refresh downloads nothing from\n" + c_.url_shown + "\nuntil " + utc_text(state_.held_until) +
              ": at " + utc_text(now) + " it replied " + reply +
              ".\nA service blocks a client that asks again and again after such a reply. Mend the URL (in " +
              url_file_name + "), or run orbimond-refresh --force to download now.\n");
    std::vector<std::string> warnings;
    std::string said_of_it;
    remake(&staged, &warnings, &said_of_it);
    finish(&staged, warnings,
           "step 1, download: " + c_.url_shown + " replied " + reply + "; nothing replaced; no download from it until " +
               utc_text(state_.held_until) + " (see " + refresh_hold_name + "; --force downloads sooner); " +
               said_of_it);
    return k_status_download_failed;
}

} // namespace

int refresh_station(const RefreshOptions& options, std::time_t now, void (*after_journal)())
{
    try {
        StationRefresh refresh(options, read_configuration(options, options.directory), options.directory, now,
                               after_journal);
        if (const int status = refresh.prepare(); status != k_status_done) {
            return status;
        }
        const DirectoryLock lock = hold_the_directory(options.directory);
        std::string problem;
        if (recover_transaction(current_directory(), &problem) == Recovery::completed) {
            say("the files of a refresh that was ended while it put them in place are now all in place");
        }
        if (!problem.empty()) {
            say("cannot finish what an ended refresh began: " + problem + "; nothing downloaded, nothing replaced");
            return k_status_refused;
        }
        int status = k_status_refused;
        try {
            status = refresh.run();
        } catch (const Refusal& refusal) {
            if (refusal.status != k_status_refused) {
                throw;
            }
            say(refusal.message + "; nothing replaced");
        }
        check_stop();
        return status;
    } catch (const Refusal& refusal) {
        return answer_refusal(k_program, refusal);
    } catch (const Stopped& stopped) {
        return k_status_signal_base + stopped.signal;
    }
}
