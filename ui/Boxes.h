// SPDX-License-Identifier: MIT
#pragma once

#include <QMessageBox>

namespace Boxes {

// A "Confirm" box with a question icon and "&Yes" (the default) and "&No"; only Yes counts as yes,
// whether the box is left by No, Escape or its close button.
bool confirm(QWidget *parent, const QString &question);
// The same with "&No" the default, for a question whose Yes loses the user's own work.
bool confirmNoDefault(QWidget *parent, const QString &question);

// A "Confirm" box with a question icon and the buttons named, the first the default and the second the
// one Escape and the close button press; the index of the button pressed. `details` go to the box's
// details, shown on request. With `checked`, a check box named `checkText`, unticked, goes below the
// text; `checked` tells whether it was ticked.
int choose(QWidget *parent, const QString &question, const QStringList &buttons, const QString &details = {},
           const QString &checkText = {}, bool *checked = nullptr);

// A box with the application's title, the text and one OK; `details` shown on request.
void message(QWidget *parent, const QString &text, QMessageBox::Icon icon = QMessageBox::NoIcon,
             const QString &details = {});

// Keeps `window` inside the available area of its screen whenever it is shown or grows.
void keepOnScreen(QWidget *window);

} // namespace Boxes
