// Fuzz the frequencies file reader with arbitrary file contents, against
// a schedule of two named satellites.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "sky/sky.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    SkySchedule sky;
    sky.satellites.resize(2);
    sky.satellites[0].name = "SAUDISAT 1C (SO-50)";
    sky.satellites[0].catalogue = "27607";
    sky.satellites[1].name = "ISS";
    sky.satellites[1].catalogue = "-";
    read_frequencies(std::string_view(reinterpret_cast<const char*>(data), size), &sky);
    return 0;
}
