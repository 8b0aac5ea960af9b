#pragma once

#include <QDialog>

namespace led {

// "关于": the program's icon, title and version, and OK.
class AboutDialog : public QDialog {
    Q_OBJECT

  public:
    static constexpr const char* kVersion = "2.0";

    explicit AboutDialog(QWidget* parent = nullptr);
};

}  // namespace led
