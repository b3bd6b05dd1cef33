// SPDX-License-Identifier: MIT
#pragma once

#include <QLabel>

// The window's status line: wrapped, at least two lines high, and as high as its text needs at the
// width it has (a German summary at 800 pixels takes three), so that nothing of it is cut off.
class StatusLabel : public QLabel
{
public:
    explicit StatusLabel(QWidget *parent = nullptr);
    // QLabel's, and the height fitted to the text.
    void setText(const QString &text);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void fitHeight();
};
