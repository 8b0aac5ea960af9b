/*
 * Builds the file dialogs behind DialogFilePicker: both of its methods go through one helper that
 * differs only in open or save mode, and the two FileKind functions give each dialog its filter
 * and default suffix.
 */
#include "ui/file_picker.h"

#include <QFileDialog>

namespace led {
namespace {

QString Pick(QWidget* parent, const FileKind& kind, QFileDialog::AcceptMode mode) {
    QFileDialog dialog(parent);
    dialog.setAcceptMode(mode);
    // Open needs an existing file; save takes any name, and the default suffix is added to a name
    // typed without one, so "run1" becomes "run1.Sta".
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                       : QFileDialog::AnyFile);
    dialog.setNameFilters({kind.filter, QStringLiteral("All File(*.*)")});
    dialog.setDefaultSuffix(kind.suffix);
    // A cancel, or an accept with no file selected, gives an empty string.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

}  // namespace

FileKind StandardFileKind() {
    return {QStringLiteral("status file (*.Sta)"), QStringLiteral("Sta")};
}

FileKind DataLogKind() {
    return {QStringLiteral("DataLog file (*.Log)"), QStringLiteral("Log")};
}

QString DialogFilePicker::OpenFileName(QWidget* parent, const FileKind& kind) {
    return Pick(parent, kind, QFileDialog::AcceptOpen);
}

QString DialogFilePicker::SaveFileName(QWidget* parent, const FileKind& kind) {
    return Pick(parent, kind, QFileDialog::AcceptSave);
}

}  // namespace led
