// SPDX-License-Identifier: MIT
#include "DiskService.h"

#include "Module.h"

// Loads the module once, on the first call, and keeps the outcome, nullptr included.
DiskService *diskService()
{
    static DiskService *const service =
        qobject_cast<DiskService *>(loadModule(QStringLiteral(TRACKWRIGHT_DISK_SERVICE_MODULE)));
    return service;
}
