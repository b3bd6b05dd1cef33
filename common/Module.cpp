// SPDX-License-Identifier: MIT
#include "Module.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPluginLoader>

// Tries the places in order and returns the first plugin that yields an object; null means no
// module, which callers must expect.
QObject *loadModule(const QString &fileName)
{
    if (fileName.isEmpty())
        return nullptr;
    const QString programs = QCoreApplication::applicationDirPath();
    const QStringList places{programs + QStringLiteral("/../" TRACKWRIGHT_MODULE_DIR "/") + fileName,
                             programs + QStringLiteral("/../plugins/") + fileName};
    for (const QString &place : places) {
        const QFileInfo file(place);
        if (!file.isFile())
            continue;
        QPluginLoader loader(file.canonicalFilePath());
        // A file that cannot be loaded does not end the search. The loader's destructor leaves the
        // plugin loaded, so the object stays valid.
        if (QObject *module = loader.instance())
            return module;
    }
    return nullptr;
}
