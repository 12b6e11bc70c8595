/*
 * Builds the prefix that error messages share, turning zero-based rows into one-based numbers.
 */
#include "common/input_text.h"
#include "elements/satellites.h"

std::string entry_title(int row, const SatLabel& label)
{
    return std::string(element_file_name) + ": entry " + std::to_string(row + 1) + " (" + masked_text(label.name) +
           ")";
}
