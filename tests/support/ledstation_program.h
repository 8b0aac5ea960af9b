#pragma once

#include <string>
#include <string_view>

namespace led::testing {

struct ProgramRun {
    int exitCode = -1;   // -1: the program could not be started or did not exit
    std::string output;  // stdout and stderr
};

// Runs the ledstation program of this build with the arguments (split by the shell) and waits
// for it to end.
ProgramRun RunLedstation(std::string_view arguments);

}  // namespace led::testing
