// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QString>

// The module `fileName` (a Qt plugin of this program's), loaded from the program's own installation
// (<prefix>/<libdir>/trackwright beside <prefix>/bin) or build tree (plugins/ beside the programs'
// folders), never from a path the environment names; nullptr when it is not there. A module stays
// loaded for the life of the process.
QObject *loadModule(const QString &fileName);
// Whether the module `fileName` is there to be loaded, without loading it.
bool moduleInstalled(const QString &fileName);
