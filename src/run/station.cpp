/*
 * Storage for the station's values, the base year and the derived geometry; all but the station
 * file's name start out zero or empty.
 */
#include "station.h"

const char* station_file_name = "qthbbs";

char station_name[10];
double station_lat;
double station_lon;
double station_height;
double base_year;
std::string station_tz;
std::string schedule_file_name;

double station_sin_lat;
double station_cos_lat;
double station_neg_sin_lon;
double station_cos_lon;
double station_radius;
double station_pos_x;
double station_pos_y;
double station_pos_z;
