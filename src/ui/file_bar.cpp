/*
 * Builds the bottom bar from a caption, a stretching file label and a right-aligned note label,
 * and clears the note a fixed time after it was last set.
 */
#include "ui/file_bar.h"

#include <QHBoxLayout>
#include <QLabel>

namespace led {

FileBar::FileBar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("fileBar"));
    setAttribute(Qt::WA_StyledBackground, true);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 2, 10, 2);
    layout->setSpacing(6);
    auto* caption = new QLabel(QStringLiteral("标准文件:"), this);
    file_ = new QLabel(this);
    file_->setObjectName(QStringLiteral("fileField"));
    // The operator can select and copy the shown file text; the stretch factor 1 below gives this
    // label all spare width.
    file_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    note_ = new QLabel(this);
    note_->setObjectName(QStringLiteral("noteField"));
    note_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(caption);
    layout->addWidget(file_, 1);
    layout->addWidget(note_);

    // Single-shot and restarted by each ShowNote, so a new note gets the full kNoteMs (4000 ms)
    // and an older note's timeout cannot clear it early.
    noteTimer_.setSingleShot(true);
    noteTimer_.setInterval(kNoteMs);
    connect(&noteTimer_, &QTimer::timeout, note_, &QLabel::clear);
}

void FileBar::ShowFile(const QString& text) {
    file_->setText(text);
}

QString FileBar::FileText() const {
    return file_->text();
}

void FileBar::ShowNote(const QString& text) {
    note_->setText(text);
    noteTimer_.start();
}

QString FileBar::NoteText() const {
    return note_->text();
}

}  // namespace led
