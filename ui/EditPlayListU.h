// SPDX-License-Identifier: MIT
#pragma once

#include <QDialog>
#include <QListWidget>

class QPushButton;
class TfrmEditPlayList;

// The playlist's lines; tracks are moved by dragging them, or with Ctrl+Up and Ctrl+Down.
class PlaylistListWidget : public QListWidget
{
    Q_OBJECT

public:
    explicit PlaylistListWidget(TfrmEditPlayList &dialog);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    TfrmEditPlayList &m_dialog;
};

// Reorders the tracks of one playlist and writes it back. The opener sets the caption to
// "Edit " + the playlist's path.
class TfrmEditPlayList : public QDialog
{
    Q_OBJECT

public:
    static constexpr int headerLines = 3;

    explicit TfrmEditPlayList(QWidget *parent = nullptr);

    QString PlaylistPath;
    QPoint DragStart;

    QStringList lines() const;

    // A drag from the item under `DragStart` to the item under `dropPoint`.
    void lbEditPlayListDragDrop(const QPoint &dropPoint);
    // Moves item `from` to `to` (-1: no item there) unless the header would change.
    void moveTrack(int from, int to);

public Q_SLOTS:
    void btOKClick();
    void btCancelClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormActivate();
    void showMessage(const QString &text);

    PlaylistListWidget *lbEditPlayList = nullptr;
    QPushButton *btOK = nullptr;
    QPushButton *btCancel = nullptr;
};
