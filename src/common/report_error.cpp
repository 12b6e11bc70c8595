#include <cstdio>
#include <cstdlib>

#include "common/report.h"

namespace {

// The pause: show the caller's own line, if any, on standard error, then
// wait for one line of standard input; its content is not used.
void wait_for_line(const char* text)
{
    std::fflush(stdout);
    if (text != nullptr && text[0] != '\0') {
        std::fprintf(stderr, "%s\n", text);
    }
    int c;
    do {
        c = std::getchar();
    } while (c != '\n' && c != EOF);
}

} // namespace

void report_error(int code, const char* text)
{
    // The messages after which the run pauses, codes 1 to 4.
    static const char* const pausing[5] = {nullptr, "\n\neccentricity is between 0 and 1 including 0\n",
                                           "\n\npasses cannot occur\n", "\n\nmean motion or drag is incosistent\n",
                                           "year must be greater than cy, see function D\n"};
    switch (code) {
    case 0:
        std::fputs("\033[2JUsage orbimond -k [kepfile] -q [qthfile]", stdout);
        std::fflush(stdout);
        std::exit(0);
    case 1:
    case 2:
    case 3:
    case 4:
        std::fputs(pausing[code], stdout);
        wait_for_line(text);
        return;
    case 5:
        std::fputs(text, stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
        std::exit(1);
    default:
        return;
    }
}
