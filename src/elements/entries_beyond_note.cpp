#include <cstdio>

#include "elements/satellites.h"

std::string entries_beyond_note()
{
    if (sat_entries_beyond <= 0) {
        return "";
    }
    const bool one = sat_entries_beyond == 1;
    char text[160];
    std::snprintf(text, sizeof text, "%s: %d %s after the %dth %s not scheduled (the file holds at most %d)",
                  element_file_name, sat_entries_beyond, one ? "entry" : "entries", k_satellite_rows,
                  one ? "is" : "are", k_satellite_rows);
    return text;
}
