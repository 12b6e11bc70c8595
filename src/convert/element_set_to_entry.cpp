/*
 * Turns an element set into the element file's record and labels. Both outputs are cleared before
 * they are filled, and epoch_day_number moves the epoch onto the day count of the base year.
 */
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "common/calendar.h"
#include "common/input_text.h"
#include "convert/element_sets.h"

double epoch_day_number(const ElementSet& set, double year)
{
    const std::int64_t base = 1900 + static_cast<std::int64_t>(year);
    const std::int64_t whole_days = days_from_civil(set.epoch_year, 1, 1) - days_from_civil(base, 1, 1);
    // epoch_day starts at 1.0, so the base year's first midnight is day 1: with year 100 (2000),
    // day 1.5 of 2001 gives 366 + 1.5 = 367.5.
    return static_cast<double>(whole_days) + set.epoch_day;
}

void element_set_to_entry(const ElementSet& set, double year, SatElements* elements, SatLabel* label)
{
    *label = SatLabel{};
    // Masking comes before the cut, so the 15 counts bytes of the masked name.
    std::snprintf(label->name, sizeof label->name, "%.15s", masked_text(set.name).c_str());
    std::snprintf(label->second_line, sizeof label->second_line, "%.18s", set.designator.c_str());

    *elements = SatElements{};
    elements->epoch = epoch_day_number(set, year);
    elements->inclination = set.inclination;
    elements->raan = set.raan;
    elements->eccentricity = set.eccentricity;
    elements->arg_perigee = set.arg_perigee;
    elements->mean_anomaly_epoch = set.mean_anomaly;
    elements->mean_motion = set.mean_motion;
    elements->decay = set.first_derivative;
    elements->spare_1 = set.second_derivative;
    elements->spare_2 = set.drag;
    elements->spare_3 = 0.0;
    elements->epoch_orbit = static_cast<std::int32_t>(set.revolution);
    std::snprintf(elements->extra_text, sizeof elements->extra_text, "%ld", set.catalogue);
    // The cast keeps the low 16 bits, so only numbers from 0 to 65535 carry over unchanged.
    elements->extra_word_1 = static_cast<std::uint16_t>(set.element_number);
    elements->extra_word_2 = static_cast<std::uint16_t>(set.epoch_year);
}
