// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QWidget>

// Groups of controls side by side while the width allows, each group whole; a group that does not fit
// goes to the next line. A long translation or a small screen then costs a line, not the window's
// fitting on the screen.
class WrappingRow : public QWidget
{
public:
    explicit WrappingRow(QWidget *parent = nullptr);

    // A group of controls kept side by side (they become this row's children), `gap` pixels after the
    // group before it on its line (the first group's gap is its indent). With `right`, the group goes to
    // the right end of its line.
    void addGroup(const QList<QWidget *> &widgets, int gap, bool right = false);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;

private:
    struct Group
    {
        QList<QWidget *> widgets;
        int gap = 0;
        bool right = false;
    };
    int groupWidth(const Group &group) const;
    int lineHeight(const Group &group) const;
    // Lays the groups out at `width`; moves the controls when `apply`. The height they take.
    int arrange(int width, bool apply) const;

    QList<Group> m_groups;
    int m_spacing;
};
