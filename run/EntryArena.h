// SPDX-License-Identifier: MIT
#pragma once

#include <QChar>
#include <QtGlobal>

#include <memory>
#include <vector>

// The memory of one playlist's entries, in blocks: a run takes tens of thousands of tracks, and one
// allocation each cost a tenth of its time. The run's strings are made on it without a copy
// (QString::fromRawData), so it must outlive them.
class EntryArena
{
public:
    // Room for an entry of `size` units, valid until release().
    QChar *take(qsizetype size);
    // No string refers to the entries any more; the first block is kept for the next playlist.
    void release();

private:
    static constexpr qsizetype blockSize = 64 * 1024;
    std::vector<std::unique_ptr<QChar[]>> m_blocks;
    QChar *m_next = nullptr;
    qsizetype m_free = 0;
};
