#pragma once

#include <string>
#include <vector>

namespace led::app {

// Each verb takes the arguments after its name and returns the process exit code.
int RunInit(const std::vector<std::string>& args);
int RunShow(const std::vector<std::string>& args);
int RunCheck(const std::vector<std::string>& args);
int RunAnalyze(const std::vector<std::string>& args);
int RunRun(const std::vector<std::string>& args);
// The station window; argv[1] may be "gui". Takes Qt's own options too.
int RunGui(int& argc, char** argv);

}  // namespace led::app
