#include <QApplication>
#include <QFont>

namespace led::test {
int RunSpectrumPlotTests(int argc, char** argv);
int RunChromaticityPlotTests(int argc, char** argv);
}  // namespace led::test

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // The station's GUI font, so the screenshots show what the operator sees.
    QApplication::setFont(QFont(QStringLiteral("WenQuanYi Micro Hei")));
    int failures = led::test::RunSpectrumPlotTests(argc, argv);
    failures += led::test::RunChromaticityPlotTests(argc, argv);
    return failures == 0 ? 0 : 1;
}
