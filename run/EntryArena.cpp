// SPDX-License-Identifier: MIT
#include "EntryArena.h"

#include <algorithm>

// Cuts entries one after another from the newest block; one that doesn't fit starts a new block,
// so pointers already given stay valid.
QChar *EntryArena::take(qsizetype size)
{
    if (m_free < size) {
        const qsizetype block = std::max(blockSize, size);
        m_blocks.push_back(std::make_unique<QChar[]>(size_t(block)));
        m_next = m_blocks.back().get();
        m_free = block;
    }
    QChar *at = m_next;
    m_next += size;
    m_free -= size;
    return at;
}

void EntryArena::release()
{
    if (m_blocks.size() > 1)
        m_blocks.resize(1);
    m_next = m_blocks.empty() ? nullptr : m_blocks.front().get();
    // Holds for an oversized first block too, since none is made smaller than blockSize.
    m_free = m_blocks.empty() ? 0 : blockSize;
}
