// SPDX-License-Identifier: MIT
#pragma once

// How a path holds the bytes of a name that is not UTF-8 (see FolderListing::fromQString): each byte
// from 0x80 as the unit U+DC00 + byte, a lone low surrogate, which no name holds.
namespace FolderListing {

constexpr char16_t heldByte = 0xDC00;

constexpr bool isHeldByte(char16_t unit)
{
    return unit >= heldByte + 0x80 && unit <= heldByte + 0xFF;
}

} // namespace FolderListing
