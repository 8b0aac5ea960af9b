/*
 * Runs the UI test suites in one QApplication, with the display name and the station's style
 * applied before any widget exists, and exits with 1 if any suite reports a failure.
 */
#include <QApplication>

#include "ui/station_style.h"

namespace led::test {
int RunAutomaticTestingTests(int argc, char** argv);
int RunBoxWindowListsTests(int argc, char** argv);
int RunCommandStatesTests(int argc, char** argv);
int RunInitDialogTests(int argc, char** argv);
int RunMainWindowTests(int argc, char** argv);
int RunQtNotifierTests(int argc, char** argv);
int RunSingleInstanceTests(int argc, char** argv);
}  // namespace led::test

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // The display name is set once, so it holds for the windows of every suite.
    QApplication::setApplicationDisplayName(QStringLiteral("LED Station"));
    // The station's look, so that the screenshots show what the operator sees.
    led::ApplyStationStyle(app);
    // Each suite runs whatever the earlier ones returned, and their failure counts are summed.
    int failures = led::test::RunCommandStatesTests(argc, argv);
    failures += led::test::RunInitDialogTests(argc, argv);
    failures += led::test::RunMainWindowTests(argc, argv);
    failures += led::test::RunQtNotifierTests(argc, argv);
    failures += led::test::RunBoxWindowListsTests(argc, argv);
    failures += led::test::RunAutomaticTestingTests(argc, argv);
    failures += led::test::RunSingleInstanceTests(argc, argv);
    return failures == 0 ? 0 : 1;
}
