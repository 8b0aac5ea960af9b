#include <cstdio>

#include "app/verbs.h"

namespace led::app {

int RunShow(const std::vector<std::string>&) {
    std::fprintf(stderr, "ledstation show: not available yet\n");
    return 1;
}

}  // namespace led::app
