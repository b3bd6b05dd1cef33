// SPDX-License-Identifier: MIT
#include "UDisks.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDir>
#include <QFile>

namespace UDisks {

// Asks the disk service over D-Bus for all its objects in one blocking call, and turns the
// NUL-ended byte strings among their properties into paths. A caller checks available() first,
// then has objects() fill a map from object path to interface to properties. The property values
// stay variants, to be read with paths() or path().
void registerTypes()
{
    // The initialiser of a local static runs once, even when threads get here together, so calling
    // this before every use costs next to nothing.
    static const bool registered = [] {
        qDBusRegisterMetaType<QByteArrayList>();
        qDBusRegisterMetaType<Interfaces>();
        qDBusRegisterMetaType<Objects>();
        return true;
    }();
    Q_UNUSED(registered);
}

bool available(const QDBusConnection &bus)
{
    QDBusConnectionInterface *interface = bus.isConnected() ? bus.interface() : nullptr;
    // The service starts when it is first asked for, so it need not be running yet.
    return interface && (interface->isServiceRegistered(service) ||
                         interface->activatableServiceNames().value().contains(service));
}

bool objects(const QDBusConnection &bus, Objects *objects, QString *errorText)
{
    registerTypes();
    const QDBusMessage call = QDBusMessage::createMethodCall(service, rootPath, objectManagerInterface,
                                                             QStringLiteral("GetManagedObjects"));
    // Holds up the calling thread for at most 10000 ms; a timeout comes back as an error message,
    // which the check below turns into false.
    const QDBusMessage reply = bus.call(call, QDBus::Block, 10000);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        if (errorText)
            *errorText = reply.errorMessage().isEmpty() ? reply.errorName() : reply.errorMessage();
        return false;
    }
    *objects = qdbus_cast<Objects>(reply.arguments().constFirst());
    return true;
}

namespace {

QString decodePath(QByteArray bytes)
{
    if (bytes.endsWith('\0'))
        bytes.chop(1);
    return QDir::cleanPath(QFile::decodeName(bytes));
}

} // namespace

QStringList paths(const QVariant &value)
{
    QByteArrayList list;
    // An array nested in a reply can arrive still marshalled, as a QDBusArgument, and must be
    // streamed out; otherwise the variant holds the list itself.
    if (value.canConvert<QDBusArgument>())
        value.value<QDBusArgument>() >> list;
    else
        list = value.value<QByteArrayList>();
    QStringList out;
    for (const QByteArray &bytes : std::as_const(list))
        out.append(decodePath(bytes));
    return out;
}

QString path(const QVariant &value)
{
    const QByteArray bytes = value.toByteArray();
    return bytes.isEmpty() ? QString() : decodePath(bytes);
}

} // namespace UDisks
