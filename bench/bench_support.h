// The bundled element sets and a station for the benchmarks.
#pragma once

// The 14 low satellites of the bundled sets in the tables (base
// year 2018) and a station at 52 N, 5 W.
void set_up_bundled_schedule();
