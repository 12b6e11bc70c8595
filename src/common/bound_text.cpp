#include <string>

#include "common/input_text.h"

// Shortens the six decimals of std::to_string: 90.000000 becomes 90, and 0.500000 becomes 0.5.
std::string bound_text(double value)
{
    std::string s = std::to_string(value);
    // The decimal point stops the stripping, so 100000.000000 keeps its whole-number zeros.
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.') {
        s.pop_back();
    }
    return s;
}
