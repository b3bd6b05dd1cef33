// SPDX-License-Identifier: MIT
#pragma once

#include <QDialog>

class MusicTreeModel;
class QPushButton;
class QTreeView;

// Picks tracks, or whole folders, of the player's and its card's music folders, shown as a run finds
// and orders them.
class AddTracksDialog : public QDialog
{
    Q_OBJECT

public:
    explicit AddTracksDialog(QWidget *parent = nullptr);

    // False with the reason when the player's music folder cannot be read.
    bool setDrives(const QString &player, const QString &card, const QStringList &extensions, bool tagOrder,
                   QString *errorText);
    // The entries of what is selected, a folder standing for all its tracks, in the tree's order.
    QStringList entries() const;

private:
    MusicTreeModel *m_model = nullptr;
    QTreeView *m_tree = nullptr;
    QPushButton *m_add = nullptr;
};
