#include <cstdio>

#include "app/verbs.h"

namespace led::app {

int RunCheck(const std::vector<std::string>&) {
    std::fprintf(stderr, "ledstation check: not available yet\n");
    return 1;
}

}  // namespace led::app
