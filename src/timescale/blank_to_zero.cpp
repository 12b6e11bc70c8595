/*
 * Turns the blank padding format_clock_text writes into the digits text_to_day_number demands.
 */
#include <initializer_list>

#include "timescale/timescale.h"

void blank_to_zero(char* date_text)
{
    for (int i : {0, 8, 10, 12}) {
        if (date_text[i] == ' ') {
            date_text[i] = '0';
        }
    }
}
