// A program's own messages in the err(3) style, one place for the
// programs: "PROGRAM: message" on standard error, control characters of
// the message masked (names from element sets reach it).
#pragma once

#include <getopt.h>

#include <string>
#include <vector>

// A refusal of a routine the programs share: the message and the status
// the program ends with (1 an input refused, 2 a wrong command line). A
// program's front door answers it in the err(3) style; the refresh names
// the step it came from.
struct Refusal {
    int status;
    std::string message;
};

// A mistake in the command line: Refusal with status 2.
[[noreturn]] void usage_error(const std::string& message);

// An input or an output refused: Refusal with status 1.
[[noreturn]] void refuse(const std::string& message);

// The words of each_option's two usage errors: "OPTION needs <needs>",
// "unknown <unknown> "OPTION"".
struct OptionWords {
    const char* needs = "a value";
    const char* unknown = "option";
};

// Read the command line's options with getopt_long from the first
// argument on (also when one process reads a command line again), without
// getopt's own messages. take gets each option found (getopt_long's value
// for it) and its value, and returns false to read no further; an option
// without its value and an unknown one are usage errors in words' words.
// Returns where the operands begin (getopt_long's optind).
template <typename Take>
int each_option(int argc, char** argv, const char* short_options, const struct option* long_options, Take take,
                OptionWords words = {});

// The option getopt_long stopped at (it returned '?' or ':'), as the user
// wrote it: "-x" for a short one, the argument itself ("--frobnicate") for a
// long one (whose optopt is 0 or a value past the characters).
std::string option_as_written(int argc, char** argv);

// "PROGRAM: warning: message"; the run goes on.
void program_warning(const char* program, const std::string& message);


// Every warning of the list, "PROGRAM: warning: message" each.
void program_warnings(const char* program, const std::vector<std::string>& messages);

// The refusal answered: "PROGRAM: message" (with "; see PROGRAM --help" for
// status 2) on standard error; returns its status.
int answer_refusal(const char* program, const Refusal& refusal);

// The shape of a warning: its numbers as '#', so that a set a day older is
// no news.
std::string warning_shape(const std::string& warning);

// The warnings to say, masked: those whose shape is not in said (the last
// run's, for the refresh), at most 20 of one kind (the shape without its
// quoted and bracketed parts) and then "and N more like it (...)", at most
// 200 lines in all, each cut to 300 characters. *shapes, when given, gets
// the shapes of the warnings given, each once (at most 1000).
std::vector<std::string> warnings_to_say(const std::vector<std::string>& warnings,
                                         const std::vector<std::string>& said = {},
                                         std::vector<std::string>* shapes = nullptr);

// ---- The body of each_option ----

template <typename Take>
int each_option(int argc, char** argv, const char* short_options, const struct option* long_options, Take take,
                OptionWords words)
{
    opterr = 0;
    optind = 0;
    for (int c; (c = getopt_long(argc, argv, short_options, long_options, nullptr)) != -1;) {
        if (c == ':') {
            usage_error(option_as_written(argc, argv) + " needs " + words.needs);
        }
        if (c == '?') {
            usage_error(std::string("unknown ") + words.unknown + " \"" + option_as_written(argc, argv) + "\"");
        }
        if (!take(c, optarg)) {
            break;
        }
    }
    return optind;
}
