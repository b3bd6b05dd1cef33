// SPDX-License-Identifier: MIT
#include "AddTracksDialog.h"

#include "Boxes.h"

#include "MusicTreeModel.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

// Builds a picker whose tree view shows a model of music folders and whose Add button is usable
// only while something is selected. The caller fills it with setDrives, runs it, and after
// acceptance reads entries, which works from the selection still held by the view. Folder reading
// and turning rows into entries are left to the model.
AddTracksDialog::AddTracksDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("addTracksDialog"));
    setWindowTitle(tr("Add Tracks"));
    m_model = new MusicTreeModel(this);
    m_tree = new QTreeView(this);
    m_tree->setObjectName(QStringLiteral("musicTree"));
    m_tree->setAccessibleName(tr("Music folders"));
    m_tree->setHeaderHidden(true);
    m_tree->setUniformRowHeights(true);
    m_tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_tree->setModel(m_model);
    auto *hint = new QLabel(tr("Select tracks or folders (a folder adds all its tracks, in the order a run gives "
                               "them), then Add."),
                            this);
    hint->setWordWrap(true);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    m_add = buttons->addButton(tr("&Add"), QDialogButtonBox::AcceptRole);
    m_add->setObjectName(QStringLiteral("btAdd"));
    m_add->setEnabled(false);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(hint);
    layout->addWidget(m_tree, 1);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Connected after setModel, which gives the view a new selection model; a later setModel would
    // leave this tied to the old one.
    connect(m_tree->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { m_add->setEnabled(m_tree->selectionModel()->hasSelection()); });
    // A track double-clicked is added at once; a folder opens as usual.
    connect(m_tree, &QTreeView::doubleClicked, this, [this](const QModelIndex &index) {
        // Accepting passes no index on: entries() reads the selection, which the first click of a
        // plain double-click has already set.
        if (m_model->isTrack(index))
            accept();
    });
    resize(640, 480);
    Boxes::keepOnScreen(this);
}

bool AddTracksDialog::setDrives(const QString &player, const QString &card, const QStringList &extensions,
                                bool tagOrder, QString *errorText)
{
    // The top-level rows expanded below come from this call, so it has to run first.
    const bool opened = m_model->setDrives(player, card, extensions, tagOrder, errorText);
    // The drives open at once: they are what there is to choose from.
    for (int row = 0; row < m_model->rowCount(); ++row)
        m_tree->expand(m_model->index(row, 0));
    return opened;
}

QStringList AddTracksDialog::entries() const
{
    // Selected rows come in no promised order, so ordering them is left to the model.
    return m_model->entries(m_tree->selectionModel()->selectedRows());
}
