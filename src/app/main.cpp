/*
 * Sends the command line to its handler. With no arguments, with "gui", or with a leading option
 * other than help, it opens the window and passes the full argv. Otherwise the first argument
 * names a verb, and that verb's handler gets the arguments after it. Help prints the usage and
 * returns 0, while an unknown verb prints it and returns 2.
 */
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/verbs.h"

namespace {

void PrintUsage() {
    std::fprintf(stderr,
                 "usage: ledstation [gui] [OPTIONS]   open the station window (gui --help)\n"
                 "       ledstation init DIR          create a ready station folder\n"
                 "       ledstation show FILE         print a station file in readable UTF-8\n"
                 "       ledstation check FILE        report what in a station file breaks its format\n"
                 "       ledstation analyze FILE      print the colour values of a spectrum file\n"
                 "       ledstation run [OPTIONS]     test LEDs headless and save a data log\n");
}

// No verb, "gui", or the window's options straight away: the station window.
bool OpensWindow(int argc, char** argv) {
    // No arguments at all, only the program name, so the window opens.
    if (argc < 2)
        return true;
    const std::string first = argv[1];
    // "-h" and "--help" are left out so they reach main's help branch and print the verb list, not
    // the window's options.
    return first == "gui" || (first.starts_with("-") && first != "-h" && first != "--help");
}

}  // namespace

int main(int argc, char** argv) {
    if (OpensWindow(argc, argv))
        return led::app::RunGui(argc, argv);
    // Safe to read argv[1] here, because OpensWindow has already returned true for argc < 2.
    const std::string verb = argv[1];
    // Drops the program name and the verb, so each handler sees only its own arguments.
    const std::vector<std::string> args(argv + 2, argv + argc);
    if (verb == "init") return led::app::RunInit(args);
    if (verb == "show") return led::app::RunShow(args);
    if (verb == "check") return led::app::RunCheck(args);
    if (verb == "analyze") return led::app::RunAnalyze(args);
    if (verb == "run") return led::app::RunRun(args);
    if (verb == "-h" || verb == "--help" || verb == "help") {
        PrintUsage();
        return 0;
    }
    std::fprintf(stderr, "ledstation: unknown command '%s'\n", verb.c_str());
    PrintUsage();
    // Exit code 2 for a command-line error, as the verbs use for usage errors.
    return 2;
}
