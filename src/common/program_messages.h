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
