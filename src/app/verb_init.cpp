#include <cstdio>

#include "app/verbs.h"

namespace led::app {

int RunInit(const std::vector<std::string>&) {
    std::fprintf(stderr, "ledstation init: not available yet\n");
    return 1;
}

}  // namespace led::app
