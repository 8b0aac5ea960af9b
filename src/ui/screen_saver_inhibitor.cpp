/*
 * Asks the freedesktop ScreenSaver service on the session bus to inhibit the screen saver, and
 * keeps the returned cookie until Release() hands it back with UnInhibit.
 */
#include "ui/screen_saver_inhibitor.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>

namespace led {
namespace {

const QString kService = QStringLiteral("org.freedesktop.ScreenSaver");
const QString kPath = QStringLiteral("/org/freedesktop/ScreenSaver");
const QString kInterface = QStringLiteral("org.freedesktop.ScreenSaver");
constexpr int kCallTimeoutMs = 1000;

bool ServiceAvailable(const QDBusConnection& bus) {
    if (!bus.isConnected() || bus.interface() == nullptr)
        return false;
    const QDBusReply<bool> registered = bus.interface()->isServiceRegistered(kService);
    return registered.isValid() && registered.value();
}

}  // namespace

ScreenSaverInhibitor::ScreenSaverInhibitor(const QString& reason) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    // A missing bus or service ends the constructor with no cookie, so Active() is false and
    // Release() does nothing.
    if (!ServiceAvailable(bus))
        return;
    QDBusMessage call =
        QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Inhibit"));
    call << QCoreApplication::applicationName() << reason;
    // Blocks for up to a second; a failed or timed-out reply leaves no cookie.
    const QDBusReply<uint> reply = bus.call(call, QDBus::Block, kCallTimeoutMs);
    if (reply.isValid())
        cookie_ = reply.value();
}

ScreenSaverInhibitor::~ScreenSaverInhibitor() {
    Release();
}

void ScreenSaverInhibitor::Release() {
    if (!cookie_)
        return;
    QDBusMessage call =
        QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("UnInhibit"));
    call << *cookie_;
    QDBusConnection::sessionBus().call(call, QDBus::Block, kCallTimeoutMs);
    // Clearing the cookie makes a second Release(), or the destructor after one, do nothing; the
    // UnInhibit reply is not checked.
    cookie_.reset();
}

}  // namespace led
