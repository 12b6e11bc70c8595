// Fuzz the element file reader with arbitrary file contents.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "elements/satellites.h"
#include "run/run.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string problem;
    read_element_text(std::string_view(reinterpret_cast<const char*>(data), size), &problem);
    return 0;
}
