// The switch that ties the subsystems together on one failure.
//
// Owner: the run control. The run sequence and the schedule loop set it for
// each satellite; day_number_to_text clears it when asked for a time before
// the base year; the orbit routines and the search do nothing while it is 0.
#pragma once

#include <cstdint>

struct TrackingSwitch {
    // 1: the orbit computations run; 0: they return at once (a date before
    // the base year was met) until the schedule loop sets it again.
    std::int16_t tracking_enabled;
};

inline TrackingSwitch tracking_switch{};

inline constexpr std::int16_t& tracking_enabled = tracking_switch.tracking_enabled;
