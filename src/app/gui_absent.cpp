/*
 * Refuses to open a window: prints a note and returns exit code 2.
 */
#include <cstdio>

#include "app/verbs.h"

namespace led::app {

int RunGui(int&, char**) {
    std::fputs("ledstation: this build has no GUI; see ledstation --help for the commands\n",
               stderr);
    return 2;
}

}  // namespace led::app
