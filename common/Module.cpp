// SPDX-License-Identifier: MIT
#include "Module.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPluginLoader>

#include <algorithm>

namespace {

// Lists the places in order of preference, the installed module folder before the build tree's
// plugins/. An empty name gives no places, so both callers then report that nothing is there.
QStringList modulePlaces(const QString &fileName)
{
    if (fileName.isEmpty())
        return {};
    const QString programs = QCoreApplication::applicationDirPath();
    return {programs + QStringLiteral("/../" TRACKWRIGHT_MODULE_DIR "/") + fileName,
            programs + QStringLiteral("/../plugins/") + fileName};
}

} // namespace

// Looks only for a file: true does not promise that loadModule() can load it.
bool moduleInstalled(const QString &fileName)
{
    const QStringList places = modulePlaces(fileName);
    return std::any_of(places.begin(), places.end(),
                       [](const QString &place) { return QFileInfo(place).isFile(); });
}

QObject *loadModule(const QString &fileName)
{
    for (const QString &place : modulePlaces(fileName)) {
        const QFileInfo file(place);
        if (!file.isFile())
            continue;
        // The canonical path is absolute, so QPluginLoader opens that very file and does not
        // search Qt's library paths, which the environment can extend. Destroying the loader does
        // not unload the library, so the returned object stays valid.
        QPluginLoader loader(file.canonicalFilePath());
        // A file that is there but does not load leaves the next place to be tried.
        if (QObject *module = loader.instance())
            return module;
    }
    return nullptr;
}
