// The console side of a run: the numbered error reports.
#pragma once

// Write the numbered message of code to standard output.
//
// Given:  code  0 usage (ends the run, status 0); 1 to 4 a message and a
//               pause for one line of standard input; 5 text (ends the run,
//               status 1)
//         text  the message of code 5; for codes 1 to 4, empty or a line of
//               the caller's own that says more, written to standard error
//               after the message and before the pause
//
// Notes:
// 1. The pause returns at once at the end of standard input.
// 2. Other codes do nothing.
void report_error(int code, const char* text);
