#include "common/report.h"

// A break from the keyboard (SIGINT) ends the process at any time here, so
// the searches need no point at which to let the system act on it: the
// console is never asked and no key is ever reported waiting.
int poll_keyboard()
{
    return 0;
}
