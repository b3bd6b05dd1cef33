// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArrayList>
#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QMap>
#include <QMetaType>
#include <QString>
#include <QVariantMap>

// The system's disk service (UDisks2) as this program uses it: its objects with all their properties
// at once, as its object manager gives them.
namespace UDisks {

inline const QString service = QStringLiteral("org.freedesktop.UDisks2");
inline const QString rootPath = QStringLiteral("/org/freedesktop/UDisks2");
inline const QString blockInterface = QStringLiteral("org.freedesktop.UDisks2.Block");
inline const QString filesystemInterface = QStringLiteral("org.freedesktop.UDisks2.Filesystem");
inline const QString driveInterface = QStringLiteral("org.freedesktop.UDisks2.Drive");
inline const QString loopInterface = QStringLiteral("org.freedesktop.UDisks2.Loop");
inline const QString objectManagerInterface = QStringLiteral("org.freedesktop.DBus.ObjectManager");

using Interfaces = QMap<QString, QVariantMap>;
using Objects = QMap<QDBusObjectPath, Interfaces>;

// Registers the types above with Qt D-Bus; called by everything below.
void registerTypes();

// Whether the service is there or can be started on `bus`.
bool available(const QDBusConnection &bus);

// Every object of the service with its interfaces and properties; false with the reason.
bool objects(const QDBusConnection &bus, Objects *objects, QString *errorText);

// A property that is an array of byte strings ending in NUL (MountPoints, Symlinks), as paths.
QStringList paths(const QVariant &value);
// A property that is one byte string ending in NUL (Device, PreferredDevice).
QString path(const QVariant &value);

} // namespace UDisks

Q_DECLARE_METATYPE(UDisks::Interfaces)
Q_DECLARE_METATYPE(UDisks::Objects)
