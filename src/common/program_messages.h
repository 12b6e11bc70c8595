// A program's own messages in the err(3) style, one place for the
// programs: "PROGRAM: message" on standard error, control characters of
// the message masked (names from element sets reach it).
#pragma once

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

// The option getopt_long stopped at (it returned '?' or ':'), as the user
// wrote it: "-x" for a short one, the argument itself ("--frobnicate") for a
// long one (whose optopt is 0 or a value past the characters).
std::string option_as_written(int argc, char** argv);

// "PROGRAM: warning: message"; the run goes on.
void program_warning(const char* program, const std::string& message);

// "PROGRAM: message", and the program ends with status 1.
[[noreturn]] void program_failure(const char* program, const std::string& message);

// "PROGRAM: message; see PROGRAM --help", and the program ends with status 2.
[[noreturn]] void usage_failure(const char* program, const std::string& message);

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
