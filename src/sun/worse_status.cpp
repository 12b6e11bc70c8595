/*
 * Ranks statuses by severity: -1 with 1 gives -1, 0 with 1 gives 1.
 */
#include <algorithm>

#include "sun/sun.h"

int worse_status(int a, int b)
{
    return a < 0 || b < 0 ? std::min(a, b) : std::max(a, b);
}
