// Fuzz the station file reader with arbitrary file contents.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "run/run.h"
#include "station/station.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string problem;
    read_station_text(std::string_view(reinterpret_cast<const char*>(data), size), &problem);
    return 0;
}
