/*
 * Turns the age of an element set into a warning text, or an empty string when the age lies within
 * the limits.
 */
#include <cmath>
#include <cstdio>

#include "common/constants.h"
#include "elements/satellites.h"

std::string element_age_note(double age_days, bool base_year_shift)
{
    // A NaN age fails both comparisons, so it gives no warning.
    if (!(age_days > k_oldest_elements || age_days < -k_newest_elements)) {
        return "";
    }
    char text[200];
    if (age_days > 0.0) {
        std::snprintf(text, sizeof text, "its elements are %.1f days old", age_days);
    } else {
        std::snprintf(text, sizeof text, "its epoch lies %.1f days ahead", -age_days);
    }
    std::string note = text;
    const double years = std::round(std::fabs(age_days) / k_julian_year);
    // At least one year is required: 5 days ahead rounds to 0 years and would otherwise match as a
    // shift.
    if (base_year_shift && years >= 1.0 && std::fabs(std::fabs(age_days) - years * k_julian_year) <= k_year_shift_tolerance) {
        std::snprintf(text, sizeof text,
                      ", about %.0f year%s: were the element sets converted on another base year than qthbbs's?",
                      years, years == 1.0 ? "" : "s");
        return note + text;
    }
    return note + (age_days > 0.0 ? "; use current element sets" : "; is the computer's clock right?");
}
