// SPDX-License-Identifier: MIT
#include "WrappingRow.h"

#include <QEvent>
#include <QStyle>

#include <algorithm>

// A style may answer with a negative spacing when it has no single value for it, and that would
// make neighbouring controls overlap; 6 pixels stand in then.
WrappingRow::WrappingRow(QWidget *parent) : QWidget(parent)
{
    m_spacing = style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing);
    if (m_spacing < 0)
        m_spacing = 6;
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void WrappingRow::addGroup(const QList<QWidget *> &widgets, int gap, bool right)
{
    for (QWidget *widget : widgets) {
        // Giving a widget a new parent hides it, so it has to be shown again. A control that
        // should start hidden must therefore be hidden after this call.
        widget->setParent(this);
        widget->show();
    }
    m_groups.append({widgets, gap, right});
    updateGeometry();
}

int WrappingRow::groupWidth(const Group &group) const
{
    int width = 0;
    for (const QWidget *widget : group.widgets) {
        // isHidden() rather than !isVisible(): until the window is shown no control is visible,
        // and every group would measure 0. A hidden control takes neither width nor spacing.
        if (!widget->isHidden())
            width += (width ? m_spacing : 0) + widget->sizeHint().width();
    }
    return width;
}

int WrappingRow::lineHeight(const Group &group) const
{
    int height = 0;
    for (const QWidget *widget : group.widgets) {
        if (!widget->isHidden())
            height = std::max(height, widget->sizeHint().height());
    }
    return height;
}

// Sizing and placing share this one walk, so the height promised by heightForWidth() is the one
// resizeEvent() fills.
int WrappingRow::arrange(int width, bool apply) const
{
    const int vertical = std::max(2, style()->pixelMetric(QStyle::PM_LayoutVerticalSpacing));
    int top = 0;
    for (qsizetype first = 0; first < m_groups.size();) {
        // The groups of this line: as many as fit, at least one.
        qsizetype end = first;
        int used = 0;
        while (end < m_groups.size()) {
            const Group &group = m_groups[end];
            // Only the very first group keeps its gap at the start of a line, as the indent; a
            // wrapped group starts at 0.
            const int gap = end == first && end != 0 ? 0 : group.gap;
            const int needed = used + gap + groupWidth(group);
            // At width 200, groups of 120 and 90 with a gap of 10 need 220, so the second wraps.
            // The first group of a line is taken even when too wide, or the outer loop would never
            // advance.
            if (end > first && needed > width)
                break;
            used = needed;
            ++end;
        }
        int height = 0;
        for (qsizetype i = first; i < end; ++i)
            height = std::max(height, lineHeight(m_groups[i]));
        if (apply) {
            int x = 0;
            for (qsizetype i = first; i < end; ++i) {
                const Group &group = m_groups[i];
                x += i == first && i != 0 ? 0 : group.gap;
                // The room left on the line goes before a group that keeps to the right.
                if (group.right) {
                    int rest = 0;
                    // Groups after this one on the line move along with it, so their widths and
                    // gaps count too.
                    for (qsizetype j = i; j < end; ++j)
                        rest += (j == i ? 0 : m_groups[j].gap) + groupWidth(m_groups[j]);
                    x = std::max(x, width - rest);
                }
                for (QWidget *widget : group.widgets) {
                    if (widget->isHidden())
                        continue;
                    const QSize hint = widget->sizeHint();
                    // A group wider than the row has its last controls narrowed, down to 0, rather
                    // than run past the edge.
                    const int w = std::min(hint.width(), std::max(0, width - x));
                    widget->setGeometry(QRect(x, top + (height - hint.height()) / 2, w, hint.height()));
                    x += hint.width() + m_spacing;
                }
                x -= m_spacing;
            }
        }
        top += height + vertical;
        first = end;
    }
    // Each line added a vertical gap, the last one included: two lines of 24 with a gap of 6 make
    // 60, less 6.
    return m_groups.isEmpty() ? 0 : top - vertical;
}

QSize WrappingRow::sizeHint() const
{
    int width = 0;
    int height = 0;
    for (const Group &group : m_groups) {
        width += group.gap + groupWidth(group);
        height = std::max(height, lineHeight(group));
    }
    return {width, height};
}

QSize WrappingRow::minimumSizeHint() const
{
    // The widest group, with the first one's indent.
    int width = 0;
    for (qsizetype i = 0; i < m_groups.size(); ++i)
        width = std::max(width, groupWidth(m_groups[i]) + (i == 0 ? m_groups[i].gap : 0));
    return {width, arrange(width, false)};
}

int WrappingRow::heightForWidth(int width) const
{
    return arrange(width, false);
}

void WrappingRow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    arrange(width(), true);
}

bool WrappingRow::event(QEvent *event)
{
    // A control's text changed (a run's Stop, another language): its size with it.
    if (event->type() == QEvent::LayoutRequest) {
        updateGeometry();
        // The row's own size may stay the same, and then no resize event would place the controls
        // anew.
        arrange(width(), true);
    }
    return QWidget::event(event);
}
