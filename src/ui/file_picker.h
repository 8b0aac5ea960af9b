#pragma once

#include <QString>

class QWidget;

namespace led {

// A kind of file the operator picks: the filter of the dialog and the suffix a name without one
// gets.
struct FileKind {
    QString filter;
    QString suffix;
};

// "status file (*.Sta)": the standard files (recipes).
FileKind StandardFileKind();
// "DataLog file (*.Log)": the test data logs.
FileKind DataLogKind();

// Asks the operator for a file name; empty when cancelled. The main window asks through this, so
// that tests can answer without a dialog.
class FilePicker {
  public:
    virtual ~FilePicker() = default;
    virtual QString OpenFileName(QWidget* parent, const FileKind& kind) = 0;
    // Asks before an existing file is overwritten.
    virtual QString SaveFileName(QWidget* parent, const FileKind& kind) = 0;
};

// The desktop's file dialogs.
class DialogFilePicker final : public FilePicker {
  public:
    QString OpenFileName(QWidget* parent, const FileKind& kind) override;
    QString SaveFileName(QWidget* parent, const FileKind& kind) override;
};

}  // namespace led
