/*
 * Parses the entry's catalogue text, giving -1 when it does not parse.
 */
#include "elements/choose_sets.h"
#include "station_dir/station_dir.h"

long catalogue_number_of_entry(const SatElements& elements)
{
    long number = 0;
    return parse_catalogue_number(catalogue_of_entry(elements), &number) ? number : -1;
}
