// Fuzz the horizon file reader with arbitrary file contents, and the
// elevation between its points at every whole degree.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "passes/passes.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    HorizonMask mask;
    read_horizon(std::string_view(reinterpret_cast<const char*>(data), size), &mask);
    for (int a = 0; a <= 360; ++a) {
        const double e = mask_elevation(mask, a);
        // Between points the horizon lies within their range.
        if (!std::isfinite(e) || e < -5.0 || e > 90.0) {
            std::abort();
        }
    }
    return 0;
}
