#pragma once

#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/notifier.h"
#include "engine/station.h"
#include "gated_smu.h"
#include "ui/file_picker.h"

class QWidget;

// The recorded messages, as test data.
Q_DECLARE_METATYPE(std::vector<std::string>)

namespace led::test {

// A station with the fixture's simulated sorting machine on its handler ports.
struct HandlerSetup {
    bool boxTracking = true;
    SimulatedHandlerOptions machine{};
    std::string serialPath{};  // the handler's serial line; empty for the machine's own
};

// A station folder as `ledstation init` makes it, and a station on it with the fast virtual
// fixture whose messages are recorded.
class StationFixture {
  public:
    explicit StationFixture(bool confirmAnswer = true);

    bool Ready() const { return ready_; }
    std::filesystem::path Folder() const;
    QString FolderText() const { return dir_.path(); }
    std::filesystem::path SystemFile(const char* name) const;

    // The unit of the station's fixture sits behind a gate (open until armed).
    Station& MakeStation(const std::optional<HandlerSetup>& handler = std::nullopt);
    // The start-up sequence without its dialog (with the steps of box-tracking mode when the
    // station is in it); true when it succeeded.
    bool StartUp(const std::optional<HandlerSetup>& handler = std::nullopt);
    Station& Get() { return *station_; }
    GatedSmu& Gate() { return *gate_; }
    RecordingNotifier& Notifier() { return notifier_; }
    std::vector<std::string> Messages() const { return notifier_.Messages(); }

  private:
    QTemporaryDir dir_;
    bool ready_ = false;
    RecordingNotifier notifier_;
    GatedSmu* gate_ = nullptr;
    std::unique_ptr<Station> station_;
};

// Answers the file dialogs from a list, and notes what each asked for.
class ScriptedFilePicker final : public FilePicker {
  public:
    QString OpenFileName(QWidget*, const FileKind& kind) override { return Next(kind); }
    QString SaveFileName(QWidget*, const FileKind& kind) override { return Next(kind); }

    QStringList answers;
    std::vector<FileKind> asked;

  private:
    QString Next(const FileKind& kind) {
        asked.push_back(kind);
        return answers.isEmpty() ? QString() : answers.takeFirst();
    }
};

// Saves what the widget shows into the build tree's screenshots folder, for a look by eye.
void SaveScreenshot(QWidget& widget, const QString& name);

}  // namespace led::test
