/*
 * Derives the schedule's end from its start, which must be in the unit of k_schedule_span.
 */
#include "common/constants.h"
#include "sky/sky.h"

double three_days_end(const SkySchedule& schedule)
{
    return schedule.start_time + k_schedule_span;
}
