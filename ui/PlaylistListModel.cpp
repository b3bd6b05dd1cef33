// SPDX-License-Identifier: MIT
#include "PlaylistListModel.h"

#include "FolderListing.h"

QVariant PlaylistListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_paths.size())
        return {};
    const QString &path = m_paths.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return FolderListing::shown(path);
    // The stored path unaltered, for code that must act on the file and not on the text shown.
    case PathRole:
        return path;
    default:
        return {};
    }
}

void PlaylistListModel::setPaths(const QStringList &paths)
{
    // A reset makes attached views drop their selection and current row.
    beginResetModel();
    m_paths = paths;
    endResetModel();
}

void PlaylistListModel::append(const QStringList &paths)
{
    if (paths.isEmpty())
        return;
    // The last row is inclusive: two paths added to three give rows 3 to 4. An empty list would
    // put last before first.
    beginInsertRows({}, int(m_paths.size()), int(m_paths.size() + paths.size() - 1));
    m_paths += paths;
    endInsertRows();
}
