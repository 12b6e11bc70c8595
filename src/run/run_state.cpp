/*
 * Storage for the run's globals; the k_ values stay zero until set_defaults computes them.
 */
#include "run_state.h"

MonthEntry month_table[12];

double k_pi;
double k_two_pi;
double k_deg_to_rad;
double k_earth_turn_rate;

std::int16_t tracking_enabled;

const char* element_file_name;

std::int16_t sat_index;
