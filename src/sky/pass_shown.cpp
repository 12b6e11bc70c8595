/*
 * Tells whether a pass is high enough to show, the limit included.
 */
#include "sky/sky.h"

bool pass_shown(const SkyPass& pass, const PageOptions& options)
{
    return pass.highest >= options.min_elevation;
}
