// SPDX-License-Identifier: MIT
#pragma once

#include <QStringView>

// How a path holds the bytes of a name that is not UTF-8 (see FolderListing::fromQString): each byte
// from 0x80 as the unit U+DC00 + byte, a lone low surrogate, which no name holds.
namespace FolderListing {

constexpr char16_t heldByte = 0xDC00;

constexpr bool isHeldByte(char16_t unit)
{
    return unit >= heldByte + 0x80 && unit <= heldByte + 0xFF;
}

// Whether the unit at `i` of `text` is a held byte: of those units, only one that follows no high
// surrogate is; after one it is the second half of a character such as U+1F4A9.
inline bool isHeldAt(QStringView text, qsizetype i)
{
    return isHeldByte(text.at(i).unicode()) && !(i > 0 && text.at(i - 1).isHighSurrogate());
}

} // namespace FolderListing
