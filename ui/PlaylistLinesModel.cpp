// SPDX-License-Identifier: MIT
#include "PlaylistLinesModel.h"

#include <algorithm>

// Shows the lines of a playlist document as a flat list for Qt views and passes edits on to that
// document, which holds the only copy used here. Moves and removals are put to the document's own
// checks first, so a refused one leaves rows and views untouched. Each change then runs between
// Qt's matching begin and end calls, which keep views and persistent indexes in step with the
// lines.
int PlaylistLinesModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_document.lines().size());
}

QVariant PlaylistLinesModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return m_document.lines().at(index.row());
}

// The invalid index stands for the list itself and alone accepts drops, so a line can't be dropped
// onto another.
Qt::ItemFlags PlaylistLinesModel::flags(const QModelIndex &index) const
{
    // Lines are dragged; the drop lands between them, on the list itself.
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsDragEnabled;
}

bool PlaylistLinesModel::moveRows(const QModelIndex &sourceParent, int sourceRow, int count,
                                  const QModelIndex &destinationParent, int destinationChild)
{
    if (sourceParent.isValid() || destinationParent.isValid() || count != 1)
        return false;
    // The row before which it goes, counted before the move, is the place it takes after it less one
    // when it comes from above.
    const int to = destinationChild > sourceRow ? destinationChild - 1 : destinationChild;
    if (m_document.check(sourceRow, to) != PlaylistDocument::Move::Moves)
        return false;
    if (!beginMoveRows(QModelIndex(), sourceRow, sourceRow, QModelIndex(), destinationChild))
        return false;
    m_document.move(sourceRow, to);
    endMoveRows();
    return true;
}

bool PlaylistLinesModel::open(const QString &path)
{
    beginResetModel();
    const bool read = m_document.open(path);
    // The reset is closed even when reading failed, as views must not be left waiting in it.
    endResetModel();
    return read;
}

void PlaylistLinesModel::create(const QString &path)
{
    beginResetModel();
    m_document.create(path);
    endResetModel();
}

PlaylistDocument::Move PlaylistLinesModel::move(int from, int to)
{
    const PlaylistDocument::Move move = m_document.check(from, to);
    // moveRows() counts the destination before the move: taking row 1 to row 3 passes 4, which it
    // turns back into 3.
    if (move == PlaylistDocument::Move::Moves)
        moveRows(QModelIndex(), from, 1, QModelIndex(), to > from ? to + 1 : to);
    return move;
}

PlaylistDocument::Removal PlaylistLinesModel::remove(const QList<int> &rows)
{
    const PlaylistDocument::Removal removal = m_document.checkRemoval(rows);
    if (removal != PlaylistDocument::Removal::Removes)
        return removal;
    QList<int> sorted = rows;
    // Going from the bottom up keeps the remaining row numbers right: {2, 5, 2} removes 5, then 2.
    // Sorting also brings duplicates together for std::unique.
    std::sort(sorted.begin(), sorted.end(), std::greater<int>());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    for (int row : std::as_const(sorted)) {
        beginRemoveRows(QModelIndex(), row, row);
        m_document.remove({row});
        endRemoveRows();
    }
    return removal;
}

void PlaylistLinesModel::insert(int row, const QStringList &entries)
{
    // With no entries the last row would fall before the first, a range beginInsertRows() doesn't
    // allow.
    if (entries.isEmpty())
        return;
    beginInsertRows(QModelIndex(), row, row + int(entries.size()) - 1);
    m_document.insert(row, entries);
    endInsertRows();
}
