// SPDX-License-Identifier: MIT
#pragma once

#include "Volumes.h"

#include <optional>

// The volumes a test gives the programs it runs, in place of the system's: TRACKWRIGHT_TEST_VOLUMES names
// a file of them, one a line as "root<TAB>label<TAB>type<TAB>flags", the flags separated by commas:
// "removable", "usb", "ro", "group=KEY", "unit=N", "model=TEXT". Only builds made with the tests hold
// this; in the programs a user installs it is always nullopt.
namespace TestVolumes {

std::optional<QList<Volume>> given();

} // namespace TestVolumes
