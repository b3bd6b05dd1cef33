// SPDX-License-Identifier: MIT
// What every platform shares; each one's own is in FolderListing_posix.cpp or FolderListing_win.cpp.
#include "FolderListing.h"

#include "HeldBytes.h"

namespace FolderListing {

QString decodeName(const QByteArray &bytes)
{
    return QByteArrayView(bytes).isValidUtf8() ? QString::fromUtf8(bytes) : QString::fromLatin1(bytes);
}

QString shown(QStringView path)
{
    QString text = path.toString();
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (isHeldAt(path, i))
            text[i] = QChar(char16_t(text.at(i).unicode() - heldByte));
    }
    return text;
}

bool liesWithin(const NativePath &path, const NativePath &root)
{
    if (path.isEmpty() || root.isEmpty())
        return false;
    if (root == "/" || path == root)
        return true;
    return path.startsWith(root) && path.at(root.size()) == '/';
}

} // namespace FolderListing
