// SPDX-License-Identifier: MIT
#include "TestVolumes.h"

namespace TestVolumes {

std::optional<QList<Volume>> given()
{
    return std::nullopt;
}

} // namespace TestVolumes
