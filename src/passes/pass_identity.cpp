/*
 * Builds a text identity for a pass from its orbit number, the tenth of the revolution at its MAX
 * moment and the escaped satellite name.
 */
#include <cmath>
#include <cstdio>
#include <string>

#include "orbit/orbit.h"
#include "passes/passes.h"

std::string uid_text(std::string_view name)
{
    std::string uid;
    // Taken as unsigned, so that a byte above 0x7F prints as two digits and fits hex with its
    // underscore and end.
    for (unsigned char c : name) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-') {
            uid += static_cast<char>(c);
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "_%02X", c);
            uid += hex;
        }
    }
    return uid;
}

std::string pass_identity_of(std::string_view name, const SatElements& elements, const SchedulePass& p)
{
    const double phase = phase_at(elements, p.max_time);
    // Cut, not rounded: a phase of 9561.37 gives 3.
    const int tenth = static_cast<int>(std::floor((phase - std::floor(phase)) * 10.0));
    char orbit[48];
    std::snprintf(orbit, sizeof orbit, "%.0f.%d-", p.orbit_number, tenth);
    return orbit + uid_text(name);
}
