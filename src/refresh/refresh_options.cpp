/*
 * Reads the command line of the refresh and prepares the process for the run. The options are read
 * first, and a request for help or the version is answered before signals, standard input or the
 * working directory are touched. After that the process moves into the station directory, on which
 * the later steps rely for their bare file names, and refresh_station's status becomes the
 * program's.
 */
#include <getopt.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "common/program_messages.h"
#include "refresh/refresh.h"

namespace {

// Joined from adjacent literals by the compiler, so ORBIMOND_VERSION has to be a string literal.
const char* const k_version = "orbimond-refresh (orbimond) " ORBIMOND_VERSION "\n";

const char* const k_usage =
    "usage: orbimond-refresh [-C DIR] [--force] [URL]\n"
    "       orbimond-refresh --help | --version\n"
    "\n"
    "In the station directory (the current one, or DIR), download the element\n"
    "sets from URL (or from the first line of the file refresh.url there),\n"
    "convert the satellites named in the file satellites there (one choice a\n"
    "line, as tle2kepc takes them; # begins a comment) into kepc.dat, write the\n"
    "schedule that qthbbs names and its page, with orbisky's options from the\n"
    "file orbisky.options there, and keep the download as downloaded-elements.\n"
    "Every file of the station comes from one download, or all stay as they\n"
    "were, whatever ends the run. A satellite the download does not hold keeps\n"
    "its entry of kepc.dat.\n"
    "\n"
    "A reply that nothing is new (304) changes nothing. Any other reply than 200\n"
    "holds downloads from that URL back for an hour (refresh.hold says until\n"
    "when); the schedule is then made again from the kepc.dat already there.\n"
    "\n"
    "  -C DIR     work in the station directory DIR\n"
    "  --force    download even while refresh.hold holds the URL back\n"
    "  --help     show this text\n"
    "  --version  show the version\n"
    "\n"
    "Status: 0 done; 1 a conversion, schedule or page refused; 2 the command\n"
    "line, the station directory or its configuration; 3 done without some\n"
    "chosen satellites; 4 the download failed; 75 another refresh kept the\n"
    "directory for 15 minutes; 128+n ended by signal n. See orbimond-refresh(1).\n";

} // namespace

RefreshOptions read_refresh_options(int argc, char** argv)
{
    // Values from 256 up lie above every character, so the long options cannot be taken for a
    // short one such as 'h' or 'C'.
    enum { version = 256, force };
    static const option long_options[] = {{"help", no_argument, nullptr, 'h'},
                                          {"version", no_argument, nullptr, version},
                                          {"force", no_argument, nullptr, force},
                                          {nullptr, 0, nullptr, 0}};
    RefreshOptions options;
    // Gives false once an answer is set and true otherwise. A repeated -C replaces the directory
    // before it.
    const auto take = [&](int c, const char* optarg) {
        switch (c) {
        case 'h': options.answer = k_usage; return false;
        case version: options.answer = k_version; return false;
        case force: options.force = true; break;
        case 'C': options.directory = optarg; break;
        }
        return true;
    };
    // The leading colon keeps getopt from printing messages of its own and lets a missing argument
    // be told from an unknown option.
    const int operands = each_option(argc, argv, ":hC:", long_options, take, {"a directory", "option"});
    // Before the operands are counted, so --help is answered even with two URLs beside it.
    if (!options.answer.empty()) {
        return options;
    }
    // operands is the index of the first operand: with argc 5 and operands 3 there are two, and
    // the line is refused.
    if (argc - operands > 1) {
        usage_error("one URL at most");
    }
    if (operands < argc) {
        options.url = argv[operands];
    }
    return options;
}

int orbimond_refresh(int argc, char** argv, std::time_t now)
{
    RefreshOptions options;
    try {
        options = read_refresh_options(argc, argv);
    } catch (const Refusal& refusal) {
        return answer_refusal("orbimond-refresh", refusal);
    }
    if (!options.answer.empty()) {
        std::fputs(options.answer.c_str(), stdout);
        // Output is buffered, so a full disk may show only at the flush; it then gives status 1.
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    // Taken before the station directory is entered, so that a signal during the run is a request
    // and not a sudden end.
    take_stop_signals();
    // Nothing is read from standard input: no pause can wait.
    if (std::freopen("/dev/null", "r", stdin) == nullptr) {
        std::clearerr(stdin);
    }
    // A relative DIR counts from where the program was started. A failure ends with status 2,
    // before anything of the station is read.
    if (chdir(options.directory.c_str()) != 0) {
        return answer_refusal("orbimond-refresh", Refusal{2, "no station directory \"" + options.directory + "\""});
    }
    return refresh_station(options, now);
}
