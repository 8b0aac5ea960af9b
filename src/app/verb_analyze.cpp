#include <cstdio>

#include "app/verbs.h"

namespace led::app {

int RunAnalyze(const std::vector<std::string>&) {
    std::fprintf(stderr, "ledstation analyze: not available yet\n");
    return 1;
}

}  // namespace led::app
