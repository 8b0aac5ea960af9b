#include "ui/single_instance.h"

#include <unistd.h>

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QThread>

namespace led {
namespace {

constexpr QByteArrayView kActivate = "activate\n";

QString CanonicalFolder(const QString& folder) {
    const QFileInfo info(folder);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

// Local socket names are short and global to the user: a digest of the folder keeps them apart.
QString ServerNameFor(const QString& canonicalFolder) {
    const QByteArray digest =
        QCryptographicHash::hash(canonicalFolder.toUtf8(), QCryptographicHash::Sha1)
            .toHex()
            .left(16);
    return QStringLiteral("ledstation-%1-%2").arg(::getuid()).arg(QString::fromLatin1(digest));
}

}  // namespace

SingleInstance::SingleInstance(const QString& stationFolder, QObject* parent)
    : QObject(parent),
      serverName_(ServerNameFor(CanonicalFolder(stationFolder))),
      lock_(QDir(CanonicalFolder(stationFolder)).filePath(QString::fromLatin1(kLockFileName))) {
    // The lock lasts for the program's life; only a dead owner makes it stale.
    lock_.setStaleLockTime(0);
    connect(&server_, &QLocalServer::newConnection, this, &SingleInstance::TakeConnection);
}

SingleInstance::~SingleInstance() {
    server_.close();
    if (lock_.isLocked())
        lock_.unlock();
}

bool SingleInstance::Acquire() {
    if (!lock_.tryLock(0) && lock_.error() == QLockFile::LockFailedError)
        return false;
    // A socket left by a program that died would refuse the name.
    QLocalServer::removeServer(serverName_);
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    server_.listen(serverName_);
    return true;
}

bool SingleInstance::ActivateRunning(int timeoutMs) {
    // The running program may hold the lock but not listen yet: try until the deadline.
    const QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        QLocalSocket socket;
        socket.connectToServer(serverName_);
        if (socket.waitForConnected(static_cast<int>(deadline.remainingTime()))) {
            socket.write(kActivate.data(), kActivate.size());
            const bool sent = socket.waitForBytesWritten(
                static_cast<int>(std::max<qint64>(deadline.remainingTime(), 1)));
            socket.disconnectFromServer();
            return sent;
        }
        QThread::msleep(50);
    }
    return false;
}

void SingleInstance::TakeConnection() {
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            while (socket->canReadLine()) {
                if (socket->readLine() == kActivate.toByteArray())
                    emit activationRequested();
            }
        });
    }
}

}  // namespace led
