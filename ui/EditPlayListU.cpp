// SPDX-License-Identifier: MIT
#include "EditPlayListU.h"

#include "AddTracksDialog.h"
#include "Boxes.h"
#include "FolderListing.h"
#include "PlayerFolders.h"

#include <QDrag>
#include <QDragMoveEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

PlaylistListView::PlaylistListView(TfrmEditPlayList &dialog) : QListView(&dialog), m_dialog(dialog)
{
    setObjectName(QStringLiteral("lbEditPlayList"));
    setAccessibleName(tr("Playlist lines"));
    setAccessibleDescription(tr("Drag a track, or press Ctrl+Up or Ctrl+Down, to move it; press Delete to "
                                "remove the selected tracks."));
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setDragEnabled(true);
    setAcceptDrops(true);
    // The list draws its own line where the track lands; the style's marks the row under the pointer.
    setDropIndicatorShown(false);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
}

int PlaylistListView::dropLineAt(const QPoint &point) const
{
    const int from = m_dialog.draggedRow();
    const int to = indexAt(point).row();
    if (!m_dialog.movesTrack(from, to))
        return -1;
    // The track takes the place of the row it is dropped on: below it when it comes from above.
    const QRect row = visualRect(model()->index(to, 0));
    return from < to ? row.bottom() + 1 : row.top();
}

void PlaylistListView::mousePressEvent(QMouseEvent *event)
{
    // A press carries the pointer's place as the display server gives it, relative to this window and
    // to the screen, and is right. Positions in a drag are worked out from Qt's own idea of where the
    // window is, which some window managers leave stale after mapping it (icewm: by its title bar):
    // the difference, taken here, puts them back under the pointer.
    m_dragError = viewport()->mapToGlobal(QPoint()) - (event->globalPosition() - event->position()).toPoint();
    m_dialog.lbEditPlayListMouseDown(event->position().toPoint());
    QListView::mousePressEvent(event);
}

void PlaylistListView::startDrag(Qt::DropActions)
{
    // The line pressed moves, whatever else is selected.
    const QModelIndex pressed = model()->index(m_dialog.draggedRow(), 0);
    const QModelIndexList indexes = pressed.isValid() ? QModelIndexList{pressed} : QModelIndexList{};
    QMimeData *data = indexes.isEmpty() ? nullptr : model()->mimeData(indexes);
    if (!data)
        return;
    auto *drag = new QDrag(this);
    drag->setMimeData(data);

    // A label of the track beside the pointer and below the row it is over: Qt's own picture of the
    // row would lie over the line that shows where the track lands.
    const QFontMetrics metrics = fontMetrics();
    const QString text = metrics.elidedText(indexes.first().data().toString().trimmed(), Qt::ElideMiddle,
                                            50 * metrics.averageCharWidth());
    const QSize size(metrics.horizontalAdvance(text) + 2 * metrics.averageCharWidth(), metrics.height() + 6);
    const qreal ratio = devicePixelRatioF();
    QPixmap pixmap(size * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    {
        QPainter painter(&pixmap);
        QColor back = palette().color(QPalette::ToolTipBase);
        back.setAlpha(225);
        painter.fillRect(QRect(QPoint(), size), back);
        painter.setPen(palette().color(QPalette::Highlight));
        painter.drawRect(QRect(QPoint(), size).adjusted(0, 0, -1, -1));
        painter.setPen(palette().color(QPalette::ToolTipText));
        painter.drawText(QRect(QPoint(), size), Qt::AlignCenter, text);
    }
    drag->setPixmap(pixmap);
    const int rowHeight = visualRect(indexes.first()).height();
    drag->setHotSpot(QPoint(-2 * metrics.averageCharWidth(), -(rowHeight + 4)));
    // The drop moves the item itself, so the result needs no handling here.
    drag->exec(Qt::MoveAction, Qt::MoveAction);
    endDrag();
}

void PlaylistListView::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->source() != this) {
        event->ignore();
        return;
    }
    QListView::dragEnterEvent(event);
    m_dragOver = true;
    m_dragPoint = event->position().toPoint() + m_dragError;
    viewport()->update();
}

void PlaylistListView::dragMoveEvent(QDragMoveEvent *event)
{
    if (event->source() != this) {
        event->ignore();
        return;
    }
    // Where the pointer really is may lie outside the list although Qt's stale idea of the window's
    // place says inside (the OK and Cancel buttons below it, under icewm): no line, no scrolling there.
    const QPoint point = event->position().toPoint() + m_dragError;
    if (!viewport()->rect().contains(point)) {
        event->ignore();
        endDrag();
        return;
    }
    // Starts the list's own scrolling near its edges.
    QListView::dragMoveEvent(event);
    event->acceptProposedAction();
    m_dragOver = true;
    m_dragPoint = point;
    viewport()->update();
}

void PlaylistListView::dragLeaveEvent(QDragLeaveEvent *event)
{
    QListView::dragLeaveEvent(event);
    endDrag();
}

void PlaylistListView::dropEvent(QDropEvent *event)
{
    if (event->source() != this) {
        event->ignore();
        return;
    }
    // A drop outside the list changes nothing, wherever Qt thinks the window is.
    const QPoint point = event->position().toPoint() + m_dragError;
    if (!viewport()->rect().contains(point)) {
        event->ignore();
        endDrag();
        return;
    }
    event->acceptProposedAction();
    endDrag();
    // Once the drag is over, so that a message about it does not stand over a drag in progress. The list
    // no longer scrolls, so the point still shows the row it was dropped on.
    QMetaObject::invokeMethod(
        this, [this, point] { m_dialog.lbEditPlayListDragDrop(point); }, Qt::QueuedConnection);
}

void PlaylistListView::endDrag()
{
    m_dragOver = false;
    stopAutoScroll();
    setState(NoState);
    viewport()->update();
}

void PlaylistListView::paintEvent(QPaintEvent *event)
{
    QListView::paintEvent(event);
    const int y = m_dragOver ? dropLineAt(m_dragPoint) : -1;
    if (y < 0)
        return;
    QPainter painter(viewport());
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor colour = palette().color(QPalette::Highlight);
    painter.setPen(QPen(colour, 2));
    const int width = viewport()->width();
    painter.drawLine(0, y, width, y);
    // Small arrow heads at both ends, so that the line is seen even over a selected row.
    const int arm = 5;
    painter.setBrush(colour);
    painter.drawPolygon(QPolygon({QPoint(0, y - arm), QPoint(arm, y), QPoint(0, y + arm)}));
    painter.drawPolygon(QPolygon({QPoint(width, y - arm), QPoint(width - arm, y), QPoint(width, y + arm)}));
}

void PlaylistListView::keyPressEvent(QKeyEvent *event)
{
    const bool up = event->key() == Qt::Key_Up;
    if ((up || event->key() == Qt::Key_Down) && event->modifiers() == Qt::ControlModifier) {
        const int from = currentIndex().row();
        const int to = from + (up ? -1 : 1);
        if (from >= 0 && to < model()->rowCount())
            m_dialog.moveTrack(from, to);
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier) {
        m_dialog.removeSelected();
        event->accept();
        return;
    }
    QListView::keyPressEvent(event);
}

TfrmEditPlayList::TfrmEditPlayList(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmEditPlayList"));
    lbEditPlayList = new PlaylistListView(*this);
    m_lines = new PlaylistLinesModel(this);
    lbEditPlayList->setModel(m_lines);

    btOK = new QPushButton(tr("OK"), this);
    btOK->setObjectName(QStringLiteral("btOK"));
    btOK->setDefault(true);
    btCancel = new QPushButton(tr("Cancel"), this);
    btCancel->setObjectName(QStringLiteral("btCancel"));
    m_addTracks = new QPushButton(tr("&Add Tracks\u2026"), this);
    m_addTracks->setObjectName(QStringLiteral("btAddTracks"));
    m_addTracks->setAutoDefault(false);
    m_remove = new QPushButton(tr("&Remove"), this);
    m_remove->setObjectName(QStringLiteral("btRemove"));
    m_remove->setAutoDefault(false);
    for (QPushButton *button : {btOK, btCancel}) {
        QFont font = button->font();
        font.setBold(true);
        button->setFont(font);
    }

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    layout->addWidget(lbEditPlayList, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addSpacing(8);
    buttons->addWidget(m_addTracks);
    buttons->addWidget(m_remove);
    buttons->addStretch(1);
    buttons->addWidget(btOK);
    buttons->addSpacing(4 * fontMetrics().averageCharWidth() * 2);
    buttons->addWidget(btCancel);
    buttons->addStretch(1);
    buttons->addSpacing(m_addTracks->sizeHint().width() + m_remove->sizeHint().width() + 8);
    layout->addLayout(buttons);

    connect(btOK, &QPushButton::clicked, this, &TfrmEditPlayList::btOKClick);
    connect(btCancel, &QPushButton::clicked, this, &TfrmEditPlayList::btCancelClick);
    connect(m_addTracks, &QPushButton::clicked, this, &TfrmEditPlayList::btAddTracksClick);
    connect(m_remove, &QPushButton::clicked, this, &TfrmEditPlayList::removeSelected);
    resize(preferredSize);
}

void TfrmEditPlayList::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormActivate();
}

void TfrmEditPlayList::FormActivate()
{
    // The caption shows the path as people read it, in the user's language; the file's own path, when
    // the opener gave it with that caption, is the one opened.
    PlaylistPath = windowTitle().mid(5);
    if (!m_givenPath.isEmpty() && windowTitle().contains(FolderListing::shown(m_givenPath)))
        PlaylistPath = m_givenPath;
    bool read = true;
    if (m_newPlaylist)
        m_lines->create(PlaylistPath);
    else
        read = m_lines->open(PlaylistPath);
    m_newPlaylist = false;
    m_lines->document().setCompanionWanted(m_rockbox);
    // Without the file's lines, saving would replace the playlist by an empty one.
    btOK->setEnabled(read);
    m_addTracks->setEnabled(read);
    m_remove->setEnabled(read);
    if (!read) {
        // Shown once the dialog is up, so that the box stands over it.
        QMetaObject::invokeMethod(
            this,
            [this] { showMessage(tr("Error opening file %1").arg(FolderListing::shown(PlaylistPath))); },
            Qt::QueuedConnection);
        return;
    }
}

const QStringList &TfrmEditPlayList::lines() const
{
    return m_lines->document().lines();
}

void TfrmEditPlayList::lbEditPlayListMouseDown(const QPoint &point)
{
    m_pressed = QPersistentModelIndex(lbEditPlayList->indexAt(point));
}

int TfrmEditPlayList::draggedRow() const
{
    return m_pressed.isValid() ? m_pressed.row() : -1;
}

void TfrmEditPlayList::lbEditPlayListDragDrop(const QPoint &dropPoint)
{
    // The pressed item itself, not the one now under the press's point: the list may have scrolled since.
    moveTrack(draggedRow(), lbEditPlayList->indexAt(dropPoint).row());
}

bool TfrmEditPlayList::movesTrack(int from, int to) const
{
    return m_lines->document().check(from, to) == PlaylistDocument::Move::Moves;
}

void TfrmEditPlayList::moveTrack(int from, int to)
{
    switch (m_lines->move(from, to)) {
    case PlaylistDocument::Move::FromHeader:
        showMessage(tr("You may not move header elements in a playlist."));
        return;
    case PlaylistDocument::Move::ToHeader:
        showMessage(tr("You may not move playlist details to the header area."));
        return;
    case PlaylistDocument::Move::Nothing:
        return;
    case PlaylistDocument::Move::Moves:
        break;
    }
    lbEditPlayList->setCurrentIndex(m_lines->index(to));
}

void TfrmEditPlayList::setTrackSources(const QString &card, const QStringList &extensions, bool tagOrder,
                                       bool rockbox)
{
    m_card = card;
    m_extensions = extensions;
    m_tagOrder = tagOrder;
    m_rockbox = rockbox;
}

void TfrmEditPlayList::removeSelected()
{
    QList<int> rows;
    for (const QModelIndex &index : lbEditPlayList->selectionModel()->selectedRows())
        rows.append(index.row());
    switch (m_lines->remove(rows)) {
    case PlaylistDocument::Removal::Header:
        showMessage(tr("You may not remove header elements of a playlist."));
        return;
    case PlaylistDocument::Removal::Nothing:
        return;
    case PlaylistDocument::Removal::Removes:
        break;
    }
    // The line that took the place of the first one removed, so that Delete can go on.
    const int next = std::min(*std::min_element(rows.begin(), rows.end()), m_lines->rowCount() - 1);
    lbEditPlayList->selectionModel()->setCurrentIndex(m_lines->index(next),
                                                      QItemSelectionModel::ClearAndSelect);
}

void TfrmEditPlayList::insertTracks(const QStringList &entries)
{
    if (entries.isEmpty() || !btOK->isEnabled())
        return;
    const QModelIndexList selected = lbEditPlayList->selectionModel()->selectedRows();
    int chosen = -1;
    for (const QModelIndex &index : selected)
        chosen = std::max(chosen, index.row());
    const int row = m_lines->document().insertionRow(chosen);
    m_lines->insert(row, entries);
    // The tracks added stay selected, so that they can be seen and moved on.
    QItemSelectionModel *selection = lbEditPlayList->selectionModel();
    selection->setCurrentIndex(m_lines->index(row), QItemSelectionModel::ClearAndSelect);
    selection->select(QItemSelection(m_lines->index(row), m_lines->index(row + int(entries.size()) - 1)),
                      QItemSelectionModel::Select);
    lbEditPlayList->scrollTo(m_lines->index(row));
}

void TfrmEditPlayList::btAddTracksClick()
{
    AddTracksDialog picker(this);
    QString reason;
    if (!picker.setDrives(PlayerFolders::playerOfPlaylist(PlaylistPath), m_card, m_extensions, m_tagOrder,
                          &reason)) {
        showMessage(tr("The player's music folder cannot be read: %1").arg(reason));
        return;
    }
    if (picker.exec() == QDialog::Accepted)
        insertTracks(picker.entries());
}

void TfrmEditPlayList::btOKClick()
{
    if (!btOK->isEnabled())
        return;
    if (!Boxes::confirm(this,
                        tr("Do you want to save playlist %1?").arg(FolderListing::shown(PlaylistPath)))) {
        reject();
        return;
    }
    QString failed;
    QString error;
    PlaylistDocument::Saved saved = m_lines->document().save(&failed, &error);
    // A run or another program wrote it meanwhile: the user's order would undo that.
    if (saved == PlaylistDocument::Saved::Changed) {
        if (!Boxes::confirm(this,
                            tr("Playlist %1 was changed since it was opened. Replace it with your order?")
                                .arg(FolderListing::shown(PlaylistPath))))
            return;
        saved = m_lines->document().save(&failed, &error, true);
    }
    if (saved != PlaylistDocument::Saved::Yes) {
        // The user can try again or cancel.
        showMessage(tr("Error creating playlist file %1: %2").arg(FolderListing::shown(failed), error));
        return;
    }
    accept();
}

void TfrmEditPlayList::btCancelClick()
{
    reject();
}

void TfrmEditPlayList::showMessage(const QString &text)
{
    Boxes::message(this, text);
}
