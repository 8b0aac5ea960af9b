#pragma once

#include <QTimer>
#include <QWidget>

class QLabel;

namespace led {

// The bar at the bottom: the standard file in use, and short notes for the operator that
// vanish after a few seconds.
class FileBar : public QWidget {
    Q_OBJECT

  public:
    static constexpr int kNoteMs = 4000;

    explicit FileBar(QWidget* parent = nullptr);

    void ShowFile(const QString& text);
    QString FileText() const;
    void ShowNote(const QString& text);
    QString NoteText() const;

  private:
    QLabel* file_;
    QLabel* note_;
    QTimer noteTimer_;
};

}  // namespace led
