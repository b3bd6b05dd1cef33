// SPDX-License-Identifier: MIT
#pragma once

#include "PlaylistDocument.h"

#include <QAbstractListModel>

// The edit dialog's list: the lines of the playlist being edited, one row a line, held once by the
// document. Every change goes through here so that the view follows it row by row (a move keeps the
// moved line's selection, a removal the others').
class PlaylistLinesModel : public QAbstractListModel
{
public:
    using QAbstractListModel::QAbstractListModel;

    const PlaylistDocument &document() const { return m_document; }
    PlaylistDocument &document() { return m_document; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    Qt::DropActions supportedDragActions() const override { return Qt::MoveAction; }
    Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }
    // One line at a time, to the row before which it goes; false where the document refuses the move.
    bool moveRows(const QModelIndex &sourceParent, int sourceRow, int count,
                  const QModelIndex &destinationParent, int destinationChild) override;

    bool open(const QString &path);
    void create(const QString &path);
    // Moves line `from` to the place of line `to`, as PlaylistDocument::move().
    PlaylistDocument::Move move(int from, int to);
    PlaylistDocument::Removal remove(const QList<int> &rows);
    void insert(int row, const QStringList &entries);

private:
    PlaylistDocument m_document;
};
