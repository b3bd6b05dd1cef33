// SPDX-License-Identifier: MIT
#include "Boxes.h"

#include "PlayListU.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QPushButton>

namespace Boxes {

namespace {

// A box is as wide as its text needs, which may be less than its caption: the window manager then cuts
// the caption short ("Trackwr…"). Room for the caption and the frame's buttons is kept.
void fitCaption(QMessageBox &box)
{
    auto *grid = qobject_cast<QGridLayout *>(box.layout());
    if (!grid)
        return;
    const int width = QFontMetrics(box.font()).horizontalAdvance(box.windowTitle()) + 160;
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), grid->rowCount(), 0,
                  1, grid->columnCount());
}

bool ask(QWidget *parent, const QString &question, bool yesIsDefault)
{
    QMessageBox box(QMessageBox::Question, QCoreApplication::translate("Boxes", "Confirm"), question,
                    QMessageBox::NoButton, parent);
    QPushButton *yes = box.addButton(QCoreApplication::translate("Boxes", "&Yes"), QMessageBox::YesRole);
    QPushButton *no = box.addButton(QCoreApplication::translate("Boxes", "&No"), QMessageBox::NoRole);
    box.setDefaultButton(yesIsDefault ? yes : no);
    box.setEscapeButton(no);
    fitCaption(box);
    box.exec();
    return box.clickedButton() == yes;
}

} // namespace

bool confirm(QWidget *parent, const QString &question)
{
    return ask(parent, question, true);
}

bool confirmNoDefault(QWidget *parent, const QString &question)
{
    return ask(parent, question, false);
}

int choose(QWidget *parent, const QString &question, const QStringList &buttons, const QString &details,
           const QString &checkText, bool *checked)
{
    QMessageBox box(QMessageBox::Question, QCoreApplication::translate("Boxes", "Confirm"), question,
                    QMessageBox::NoButton, parent);
    QList<QPushButton *> pushed;
    for (int i = 0; i < buttons.size(); ++i)
        pushed.append(box.addButton(buttons[i], i % 2 ? QMessageBox::NoRole : QMessageBox::YesRole));
    box.setDefaultButton(pushed.value(0));
    if (pushed.size() > 1)
        box.setEscapeButton(pushed[1]);
    if (!details.isEmpty())
        box.setDetailedText(details);
    if (checked)
        box.setCheckBox(new QCheckBox(checkText, &box));
    fitCaption(box);
    box.exec();
    if (checked)
        *checked = box.checkBox()->isChecked();
    const qsizetype index = pushed.indexOf(static_cast<QPushButton *>(box.clickedButton()));
    return index < 0 ? 1 : int(index);
}

void message(QWidget *parent, const QString &text, QMessageBox::Icon icon, const QString &details)
{
    QMessageBox box(icon, TfrmPlayList::title, text, QMessageBox::Ok, parent);
    if (!details.isEmpty())
        box.setDetailedText(details);
    fitCaption(box);
    box.exec();
}

} // namespace Boxes
