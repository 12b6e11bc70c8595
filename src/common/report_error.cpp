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
    switch (code) {
    case 0:
        std::fputs("\033[2JUsage orbimond -k [kepfile] -q [qthfile]", stdout);
        std::fflush(stdout);
        std::exit(0);
    case 1:
        std::fputs("\n\neccentricity is between 0 and 1 including 0\n", stdout);
        wait_for_line(text);
        return;
    case 2:
        std::fputs("\n\npasses cannot occur\n", stdout);
        wait_for_line(text);
        return;
    case 3:
        std::fputs("\n\nmean motion or drag is incosistent\n", stdout);
        wait_for_line(text);
        return;
    case 4:
        std::fputs("year must be greater than cy, see function D\n", stdout);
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
