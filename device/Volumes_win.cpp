// SPDX-License-Identifier: MIT
#include "Volumes.h"

namespace Volumes {

// Windows lists no pseudo or system file systems among its volumes.
bool isSystem(const Volume &volume)
{
    Q_UNUSED(volume);
    return false;
}

} // namespace Volumes
