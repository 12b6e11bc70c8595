// Fuzz the date-text conversion with arbitrary 16-character buffers and
// base years, and format every day number it accepts.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "run/run.h"
#include "timescale/timescale.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static bool quiet = std::freopen("/dev/null", "r", stdin) != nullptr;
    (void)quiet;
    char text[16] = {};
    std::memcpy(text, data, size < 15 ? size : 15);
    const double year = size > 15 ? data[15] : 126;
    double t = -1e300;
    text_to_day_number(text, &t, year);
    if (t != -1e300) {
        char back[16];
        std::FILE* console = std::freopen("/dev/null", "w", stdout);
        day_number_to_text(t, year, back);
        (void)console;
    }
    return 0;
}
