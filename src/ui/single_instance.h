#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>

namespace led {

// One running program per station folder: a lock file in the folder says who runs it, and the
// running program listens on a local socket named after the folder, so that a second start can
// ask it to come to the front before it ends.
class SingleInstance : public QObject {
    Q_OBJECT

  public:
    static constexpr const char* kLockFileName = ".ledstation.lock";

    explicit SingleInstance(const QString& stationFolder, QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when this process may run the station: it holds the lock (or the folder allows no
    // lock file at all, which only a read-only folder does) and now listens for later starts.
    // False when another process holds the lock.
    bool Acquire();
    // Asks the running program to raise and activate its window; false when it did not answer
    // in time.
    bool ActivateRunning(int timeoutMs = 3000);

  signals:
    // A later start asked for the window.
    void activationRequested();

  private:
    void TakeConnection();

    QString serverName_;
    QLockFile lock_;
    QLocalServer server_;
};

}  // namespace led
