// SPDX-License-Identifier: MIT
#pragma once

#include "ExtensionFilter.h"
#include "MusicWalk.h"

#include <QAbstractItemModel>

#include <memory>
#include <vector>

// The music folders of the player and of its card as a tree, each folder read only when it is opened:
// a folder's tracks (those a run takes, in a run's order) before its sub-folders (in the order of their
// names). Built on the run's own walk, not QFileSystemModel, which leaves out names that are not UTF-8
// and follows every link.
class MusicTreeModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    explicit MusicTreeModel(QObject *parent = nullptr);
    ~MusicTreeModel() override;

    // The player's music folder, and the card's when `card` is not empty. False with the reason when
    // the player's cannot be entered.
    bool setDrives(const QString &player, const QString &card, const QStringList &extensions, bool tagOrder,
                   QString *errorText);

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool hasChildren(const QModelIndex &parent = {}) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

    bool isTrack(const QModelIndex &index) const;
    // The entries of the tracks at `indexes`, a folder standing for every track in and below it, in the
    // tree's order; what lies below another of them is counted once.
    QStringList entries(QModelIndexList indexes);

private:
    struct Node;
    Node *nodeOf(const QModelIndex &index) const;
    QModelIndex indexOf(const Node *node) const;

    std::vector<std::unique_ptr<MusicWalk>> m_walks;
    std::unique_ptr<Node> m_root;
    ExtensionFilter m_extensions;
    bool m_tagOrder = false;
};
