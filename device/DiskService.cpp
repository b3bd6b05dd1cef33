// SPDX-License-Identifier: MIT
#include "DiskService.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPluginLoader>

DiskService *diskService()
{
    // Loaded once; the module stays for the life of the process.
    static DiskService *const service = []() -> DiskService * {
        const QString programs = QCoreApplication::applicationDirPath();
        // Installed: <prefix>/bin beside <prefix>/<libdir>/trackwright. In the build tree: bin folders
        // beside plugins/.
        const QStringList places{
            programs + QStringLiteral("/../" TRACKWRIGHT_MODULE_DIR "/" TRACKWRIGHT_DISK_SERVICE_MODULE),
            programs + QStringLiteral("/../plugins/" TRACKWRIGHT_DISK_SERVICE_MODULE)};
        for (const QString &place : places) {
            if (!QFileInfo(place).isFile())
                continue;
            QPluginLoader loader(QFileInfo(place).canonicalFilePath());
            if (auto *found = qobject_cast<DiskService *>(loader.instance()))
                return found;
        }
        return nullptr;
    }();
    return service;
}
