/*
 * Holds the satellite tables, in which one row index selects both elements and label.
 */
#include "satellites.h"

SatElements sat_elements[k_satellite_rows];
SatLabel sat_labels[k_satellite_rows];
int sat_rows_read;
