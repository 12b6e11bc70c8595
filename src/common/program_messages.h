// A program's own messages in the err(3) style, one place for the
// programs: "PROGRAM: message" on standard error, control characters of
// the message masked (names from element sets reach it).
#pragma once

#include <string>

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
