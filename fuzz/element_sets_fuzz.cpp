// Fuzz the element-set readers (two-line sets and OMM in CSV, JSON, XML and
// KVN) and the entry they write.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "convert/element_sets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ElementSetFile file;
    read_element_sets(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.tle", &file);
    for (const ElementSet& set : file.sets) {
        SatElements elements;
        SatLabel label;
        element_set_to_entry(set, 126, &elements, &label);
        (void)format_element_entry(elements, label);
    }
    return 0;
}
