/*
 * Words the warning about unscheduled entries, choosing singular or plural forms; a count of zero
 * or less gives an empty string.
 */
#include <cstdio>

#include "elements/satellites.h"

std::string entries_beyond_note(int entries_beyond)
{
    if (entries_beyond <= 0) {
        return "";
    }
    const bool one = entries_beyond == 1;
    char text[160];
    std::snprintf(text, sizeof text, "%s: %d %s after the %dth %s not scheduled (the file holds at most %d)",
                  element_file_name, entries_beyond, one ? "entry" : "entries", k_satellite_rows,
                  one ? "is" : "are", k_satellite_rows);
    return text;
}
