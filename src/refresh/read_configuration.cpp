// The station directory's configuration: the URL, the satellites, the
// page's options and the optional files, each checked.
#include <sys/stat.h>

#include <string>
#include <vector>

#include "common/constants.h"
#include "common/files.h"
#include "common/input_text.h"
#include "common/program_messages.h"
#include "common/station_files.h"
#include "elements/satellites.h"
#include "refresh/download.h"
#include "refresh/refresh.h"
#include "refresh/refresh_parts.h"
#include "sky/sky.h"
#include "station_dir/station_dir.h"

// A file of the station directory, read whole within bound; false when
// there is none. One that cannot be read is a configuration error.
bool read_station_file(const std::string& name, std::size_t limit, std::string* text)
{
    // Absence is left to the caller: the URL and satellites files are then missed, while the
    // page's options do without theirs. The name is relative, so the station directory has to be
    // the working directory already.
    if (!exists(name)) {
        return false;
    }
    std::string problem;
    FileIdentity identity;
    // A file that goes away after the look above ends here as an error, not as absent.
    if (read_regular_file(name, limit, text, &problem, &identity) != FileRead::read) {
        configuration_error("cannot read \"" + name + "\": " + problem);
    }
    return true;
}

namespace {

// The URL, from the command line or refresh.url, checked; a password in
// refresh.url is for its owner's eyes alone.
void take_url(const RefreshOptions& options, const std::string& dir, Configuration* c)
{
    // A URL on the command line wins, and refresh.url is then not even opened. url_source stays
    // empty in that case, which the message and the password check below go by.
    if (options.url.empty()) {
        std::string text;
        if (!read_station_file(url_file_name, k_journal_limit, &text)) {
            configuration_error(std::string("no URL given and no ") + url_file_name + " in " + dir);
        }
        const std::vector<std::string> lines = configuration_lines(text);
        if (lines.empty()) {
            configuration_error(std::string(url_file_name) + " in " + dir + " holds no URL");
        }
        // Only the first line that is neither blank nor a comment counts; further ones are
        // ignored.
        c->url = lines.front();
        c->url_source = url_file_name;
    } else {
        c->url = options.url;
    }
    // Made before the check, because the message of a bad URL must already show it without its
    // password.
    c->url_shown = url_shown(c->url);
    if (const std::string problem = url_problem(c->url); !problem.empty()) {
        configuration_error("the URL \"" + masked_text(c->url_shown) + "\"" +
                            (c->url_source.empty() ? "" : " of " + c->url_source) + " " + problem);
    }
    // Any permission bit for group or others counts: mode 0640 leaves 040 and is refused, 0600
    // leaves 0 and passes. stat follows a link, so the mode is that of the file it leads to. A URL
    // from the command line has no file to look at.
    struct stat st {};
    if (!c->url_source.empty() && url_has_password(c->url) && stat(url_file_name, &st) == 0 &&
        (st.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        configuration_error(std::string(url_file_name) + " in " + dir + " holds a password that others can read: "
                            "chmod 600 " + url_file_name + ", or keep the password in ~/.netrc");
    }
}

// The satellites file's choices: one at least, 14 at most.
std::vector<std::string> choices_of(const std::string& dir)
{
    std::string text;
    if (!read_station_file(satellites_file_name, k_journal_limit, &text)) {
        configuration_error(std::string("no file ") + satellites_file_name + " in " + dir +
                            " (one choice a line, as tle2kepc takes them)");
    }
    // Blank lines and comments are gone here, so a file of comments alone names no satellite. A
    // choice written twice counts twice towards the limit.
    const std::vector<std::string> choices = configuration_lines(text);
    if (choices.empty()) {
        configuration_error(std::string("the file ") + satellites_file_name + " in " + dir + " names no satellite");
    }
    if (choices.size() > static_cast<std::size_t>(k_satellite_rows)) {
        configuration_error(std::string("the file ") + satellites_file_name + " in " + dir + " names " +
                            std::to_string(choices.size()) + " satellites; the element file holds at most " +
                            std::to_string(k_satellite_rows));
    }
    return choices;
}

// The page's options from orbisky.options, read as orbisky reads its
// command line.
SkyOptions sky_options_of()
{
    // The first word stands where a command line has the program's name, which option reading
    // skips. Without the file it is the only word, and the options are those of orbisky called
    // with none.
    std::vector<std::string> words = {"orbisky"};
    std::string text;
    if (read_station_file(sky_options_file_name, k_journal_limit, &text)) {
        for (const std::string& word : option_words(text)) {
            words.push_back(word);
        }
    }
    // The pointers lead into the strings of words, so they are taken only once words is complete:
    // another push_back could move the strings and leave them dangling.
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    // The closing null that main's argv has too; it is not in the count passed below, which comes
    // from words.
    argv.push_back(nullptr);
    SkyOptions sky;
    try {
        // A wrong option is thrown as a Refusal, as on a command line; it is caught here to become
        // a configuration error that names the file.
        sky = read_sky_options(static_cast<int>(words.size()), argv.data());
    } catch (const Refusal& refusal) {
        configuration_error(std::string(sky_options_file_name) + ": " + refusal.message);
    }
    // An answer is a text to print instead of a page, which a refresh has no use for.
    if (!sky.answer.empty()) {
        configuration_error(std::string(sky_options_file_name) + ": --help and --version ask for no page");
    }
    return sky;
}

} // namespace

// Stops at the first error, starting with the station file, which is only looked for here and not
// read. dir serves the messages alone; the files are opened by their bare names.
Configuration read_configuration(const RefreshOptions& options, const std::string& dir)
{
    Configuration c;
    if (!exists(station_file_name)) {
        configuration_error(std::string("no ") + station_file_name + " in " + dir + " (the station file; see qthbbs(5))");
    }
    take_url(options, dir, &c);
    c.choices = choices_of(dir);
    c.sky = sky_options_of();
    std::string problem;
    // Two kinds of trouble come back: problem ends the run, while horizon_problems travels on in
    // the configuration and becomes warnings when the page is drawn.
    OptionalFiles optional = read_optional_files(&problem);
    if (!problem.empty()) {
        configuration_error(problem);
    }
    // Tells whether frequencies means anything; draw passes none on when this is false.
    c.has_frequencies = optional.has_frequencies;
    c.frequencies = std::move(optional.frequencies);
    c.mask = std::move(optional.mask);
    c.horizon_problems = std::move(optional.horizon_problems);
    return c;
}

