/*
 * Holds one shared number, which is 0.0 until something assigns it.
 */
#include "timescale.h"

double gmst_at_base;
