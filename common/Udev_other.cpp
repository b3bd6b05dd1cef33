// SPDX-License-Identifier: MIT
#include "Udev.h"

namespace Udev {

QHash<QString, QString> properties(unsigned, unsigned)
{
    return {};
}

} // namespace Udev
