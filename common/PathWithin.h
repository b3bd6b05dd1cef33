// SPDX-License-Identifier: MIT
#pragma once

#include <QStringView>

// Whether `path` is `root` or lies below it; both clean, with "/" separators. Every path lies below "/".
inline bool pathWithin(QStringView path, QStringView root)
{
    if (root == u"/")
        return path.startsWith(u'/');
    return path == root ||
           (path.startsWith(root) && path.size() > root.size() && path.at(root.size()) == u'/');
}
