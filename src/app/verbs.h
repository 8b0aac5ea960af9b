#pragma once

#include <string>
#include <vector>

namespace led::app {

// Each verb takes the arguments after its name and returns the process exit code.
int RunInit(const std::vector<std::string>& args);
int RunShow(const std::vector<std::string>& args);
int RunCheck(const std::vector<std::string>& args);
int RunAnalyze(const std::vector<std::string>& args);

}  // namespace led::app
