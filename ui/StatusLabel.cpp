// SPDX-License-Identifier: MIT
#include "StatusLabel.h"

#include <algorithm>

StatusLabel::StatusLabel(QWidget *parent) : QLabel(parent)
{
    setWordWrap(true);
    fitHeight();
}

void StatusLabel::setText(const QString &text)
{
    QLabel::setText(text);
    fitHeight();
}

void StatusLabel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    fitHeight();
}

void StatusLabel::fitHeight()
{
    // A fixed height, worked out here, rather than the layout's height for width, which the main
    // window's layout gives the status bar at a width of its own choosing. Not QLabel's
    // heightForWidth() either: that is never less than the height already fixed.
    const int least = 2 * fontMetrics().lineSpacing();
    const QMargins margins = contentsMargins();
    const int room = width() - margins.left() - margins.right() - 2 * margin();
    int height = least;
    // Before it is shown its width is not yet its own.
    if (isVisible() && room > 0 && !text().isEmpty()) {
        const QRect text = fontMetrics().boundingRect(QRect(0, 0, room, 1 << 20),
                                                      int(alignment()) | Qt::TextWordWrap, this->text());
        height = std::max(least, text.height() + margins.top() + margins.bottom() + 2 * margin());
    }
    if (height != minimumHeight() || height != maximumHeight())
        setFixedHeight(height);
}
