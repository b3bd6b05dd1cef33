// SPDX-License-Identifier: MIT
#include "EditPlayListU.h"

#include "Boxes.h"
#include "DevicePlaylist.h"
#include "PlaylistWriter.h"

#include <QDragMoveEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

PlaylistListWidget::PlaylistListWidget(TfrmEditPlayList &dialog) : QListWidget(&dialog), m_dialog(dialog)
{
    setObjectName(QStringLiteral("lbEditPlayList"));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
}

void PlaylistListWidget::mousePressEvent(QMouseEvent *event)
{
    m_dialog.DragStart = event->position().toPoint();
    QListWidget::mousePressEvent(event);
}

void PlaylistListWidget::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->source() == this)
        QListWidget::dragEnterEvent(event);
    else
        event->ignore();
}

void PlaylistListWidget::dragMoveEvent(QDragMoveEvent *event)
{
    if (event->source() != this) {
        event->ignore();
        return;
    }
    QListWidget::dragMoveEvent(event);
    event->acceptProposedAction();
}

void PlaylistListWidget::dropEvent(QDropEvent *event)
{
    if (event->source() != this) {
        event->ignore();
        return;
    }
    // The item is moved here, so the view must not remove the dragged one as it would after a move.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    stopAutoScroll();
    setState(NoState);
    viewport()->update();
    // Once the drag is over, so that a message about it does not stand over a drag in progress.
    const QPoint point = event->position().toPoint();
    QMetaObject::invokeMethod(
        this, [this, point] { m_dialog.lbEditPlayListDragDrop(point); }, Qt::QueuedConnection);
}

void PlaylistListWidget::keyPressEvent(QKeyEvent *event)
{
    const bool up = event->key() == Qt::Key_Up;
    if ((up || event->key() == Qt::Key_Down) && event->modifiers() == Qt::ControlModifier) {
        const int from = currentRow();
        const int to = from + (up ? -1 : 1);
        if (from >= 0 && to < count())
            m_dialog.moveTrack(from, to);
        event->accept();
        return;
    }
    QListWidget::keyPressEvent(event);
}

TfrmEditPlayList::TfrmEditPlayList(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmEditPlayList"));
    lbEditPlayList = new PlaylistListWidget(*this);

    btOK = new QPushButton(QStringLiteral("OK"), this);
    btOK->setObjectName(QStringLiteral("btOK"));
    btOK->setDefault(true);
    btCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btCancel->setObjectName(QStringLiteral("btCancel"));
    for (QPushButton *button : {btOK, btCancel}) {
        QFont font = button->font();
        font.setBold(true);
        button->setFont(font);
    }

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    layout->addWidget(lbEditPlayList, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btOK);
    buttons->addSpacing(4 * fontMetrics().averageCharWidth() * 2);
    buttons->addWidget(btCancel);
    buttons->addStretch(1);
    layout->addLayout(buttons);

    connect(btOK, &QPushButton::clicked, this, &TfrmEditPlayList::btOKClick);
    connect(btCancel, &QPushButton::clicked, this, &TfrmEditPlayList::btCancelClick);
    resize(854, 563);
}

void TfrmEditPlayList::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormActivate();
}

void TfrmEditPlayList::FormActivate()
{
    PlaylistPath = windowTitle().mid(5);
    lbEditPlayList->clear();
    QStringList lines;
    const bool read = DevicePlaylist::readFile(PlaylistPath, &lines, nullptr);
    // Without the file's lines, saving would replace the playlist by an empty one.
    btOK->setEnabled(read);
    if (!read) {
        // Shown once the dialog is up, so that the box stands over it.
        QMetaObject::invokeMethod(
            this, [this] { showMessage(QStringLiteral("Error opening file ") + PlaylistPath); },
            Qt::QueuedConnection);
        return;
    }
    lbEditPlayList->addItems(lines);
}

QStringList TfrmEditPlayList::lines() const
{
    QStringList result;
    for (int i = 0; i < lbEditPlayList->count(); ++i)
        result.append(lbEditPlayList->item(i)->text());
    return result;
}

void TfrmEditPlayList::lbEditPlayListDragDrop(const QPoint &dropPoint)
{
    const QListWidgetItem *fromItem = lbEditPlayList->itemAt(DragStart);
    const QListWidgetItem *toItem = lbEditPlayList->itemAt(dropPoint);
    moveTrack(fromItem ? lbEditPlayList->row(fromItem) : -1, toItem ? lbEditPlayList->row(toItem) : -1);
}

void TfrmEditPlayList::moveTrack(int from, int to)
{
    if (from < headerLines) {
        showMessage(QStringLiteral("You may not move header elements in a playlist."));
        return;
    }
    if (to < headerLines) {
        showMessage(QStringLiteral("You may not move playlist details to the header area."));
        return;
    }
    QListWidgetItem *item = lbEditPlayList->takeItem(from);
    lbEditPlayList->insertItem(to, item);
    lbEditPlayList->setCurrentItem(item);
}

void TfrmEditPlayList::btOKClick()
{
    if (!btOK->isEnabled())
        return;
    if (!Boxes::confirm(this, QStringLiteral("Do you want to save playlist ") + PlaylistPath + u'?')) {
        reject();
        return;
    }
    PlaylistWriter writer(PlaylistPath);
    for (const QString &line : lines())
        writer.WritePlaylistLine(line);
    QString error;
    if (!writer.commit(&error)) {
        // The old file is still there; the user can try again or cancel.
        showMessage(QStringLiteral("Error creating playlist file ") + PlaylistPath + QStringLiteral(": ") +
                    error);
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
