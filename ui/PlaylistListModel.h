// SPDX-License-Identifier: MIT
#pragma once

#include <QAbstractListModel>
#include <QStringList>

// The window's list of playlists: each row shows a playlist's path as people read it and holds the path
// as the program holds it (PathRole), whose bytes may be no UTF-8.
class PlaylistListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role { PathRole = Qt::UserRole };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_paths.size());
    }
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    void setPaths(const QStringList &paths);
    void append(const QStringList &paths);

private:
    QStringList m_paths;
};
