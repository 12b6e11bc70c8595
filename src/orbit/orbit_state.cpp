/*
 * Defines the globals holding one prepared orbit; they are zero until something writes them.
 */
#include "orbit_state.h"

double mean_motion_now;
double semi_major_axis;
double one_minus_e2;
double sqrt_one_minus_e2;
double epoch_phase;
double search_step_scale;
double p_axis_x;
double p_axis_y;
double p_axis_z;
double q_axis_x;
double q_axis_y;
double q_axis_z;
