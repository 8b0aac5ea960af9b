/*
 * Runs the ledstation binary of this build through the shell with popen, reads its merged output
 * to the end and reports how it exited.
 */
#include "support/ledstation_program.h"

#include <sys/wait.h>

#include <cstdio>

namespace led::testing {

ProgramRun RunLedstation(std::string_view arguments) {
    const std::string command =
        std::string(LEDSTATION_BINARY) + " " + std::string(arguments) + " 2>&1";
    ProgramRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        return run;
    char buffer[4096];
    for (size_t read = 0; (read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        run.output.append(buffer, read);
    const int status = ::pclose(pipe);
    // A signal or any other abnormal end gives -1, the same as a program that could not be
    // started.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

}  // namespace led::testing
