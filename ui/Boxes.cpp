// SPDX-License-Identifier: MIT
#include "Boxes.h"

#include "PlayListU.h"

#include <QCoreApplication>
#include <QPushButton>

namespace Boxes {

bool confirm(QWidget *parent, const QString &question)
{
    QMessageBox box(QMessageBox::Question, QCoreApplication::translate("Boxes", "Confirm"), question, QMessageBox::NoButton,
                    parent);
    QPushButton *yes = box.addButton(QCoreApplication::translate("Boxes", "&Yes"), QMessageBox::YesRole);
    QPushButton *no = box.addButton(QCoreApplication::translate("Boxes", "&No"), QMessageBox::NoRole);
    box.setDefaultButton(yes);
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

void message(QWidget *parent, const QString &text, QMessageBox::Icon icon)
{
    QMessageBox box(icon, TfrmPlayList::title, text, QMessageBox::Ok, parent);
    box.exec();
}

} // namespace Boxes
