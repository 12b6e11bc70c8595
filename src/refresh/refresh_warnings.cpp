/*
 * Compares the age of each element set with the step last said for it and words a warning when a
 * higher step is reached. The marks carry that memory between calls: they are read for every
 * entry, then replaced by a list built from these entries alone.
 */
#include <algorithm>
#include <cstdio>
#include <string>

#include "refresh/refresh.h"

namespace {

// The ages at which a set's age is said, days.
constexpr int k_age_steps[] = {7, 14, 30};

} // namespace

std::vector<std::string> age_warnings(const std::vector<AgedEntry>& entries, std::vector<AgeMark>* marks)
{
    std::vector<std::string> warnings;
    std::vector<AgeMark> now;
    for (const AgedEntry& entry : entries) {
        int before = 0;
        for (const AgeMark& mark : *marks) {
            if (mark.catalogue == entry.catalogue && mark.epoch == entry.epoch) {
                before = mark.days_said;
            }
        }
        int crossed = 0;
        // The steps ascend, so the last one reached stays: 15.2 days gives 14, which warns after a
        // mark of 7 and is silent after one of 14.
        for (int step : k_age_steps) {
            if (entry.age_days >= step) {
                crossed = step;
            }
        }
        if (crossed > before) {
            char age[32];
            std::snprintf(age, sizeof age, "%.1f", entry.age_days);
            warnings.push_back(entry.title + ": its elements are more than " + std::to_string(crossed) +
                               " days old (" + age + " days)" +
                               (entry.kept ? "; the download holds no set of it, so the kept one is scheduled" : "") +
                               "; its passes drift from the times given as the set ages");
        }
        now.push_back({entry.catalogue, entry.epoch, std::max(before, crossed)});
    }
    *marks = now;
    return warnings;
}
