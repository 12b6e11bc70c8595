/*
 * Builds one entry as five lines, each ended by a line feed: the two labels, seven orbital values,
 * the decay and spare values with the orbit number, and the extra text with its two words.
 */
#include <charconv>
#include <string>

#include "convert/element_sets.h"

namespace {

// The fewest digits that read back to the same double.
std::string shortest(double value)
{
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    // to_chars writes no terminating null, so the length comes from result.ptr; a double's
    // shortest form takes at most 24 characters and fits the buffer.
    return std::string(text, result.ptr);
}

} // namespace

std::string format_element_entry(const SatElements& e, const SatLabel& label)
{
    std::string entry = std::string(label.name) + "\n" + label.second_line + "\n";
    const double first_line[7] = {e.epoch,       e.inclination,        e.raan,       e.eccentricity,
                                  e.arg_perigee, e.mean_anomaly_epoch, e.mean_motion};
    for (int i = 0; i < 7; ++i) {
        entry += (i == 0 ? "" : " ") + shortest(first_line[i]);
    }
    entry += "\n" + shortest(e.decay) + " " + shortest(e.spare_1) + " " + shortest(e.spare_2) + " " +
             shortest(e.spare_3) + " " + std::to_string(e.epoch_orbit) + "\n";
    entry += std::string(e.extra_text) + " " + std::to_string(e.extra_word_1) + " " +
             std::to_string(e.extra_word_2) + "\n";
    return entry;
}
