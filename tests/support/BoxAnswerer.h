// SPDX-License-Identifier: MIT
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

// Answers the message boxes that the code under test opens: records what each one showed and presses
// the next scripted button ("OK" once the script runs out; "Escape" presses the Escape key).
class BoxAnswerer : public QObject
{
public:
    struct Seen
    {
        QString title;
        QString text;
        QMessageBox::Icon icon;
        QStringList buttons;
        QString defaultButton;
        QString details; // shown on request
        QString checkBox; // its text, when the box has one
        bool onScreen = false; // the box lay inside its screen's available area
    };
    QList<Seen> seen;
    QStringList presses;

    explicit BoxAnswerer(QStringList script = {}) : presses(std::move(script))
    {
        // A single-shot timer would fire too early when the code under test processes events first.
        m_timer.setInterval(10);
        connect(&m_timer, &QTimer::timeout, this, &BoxAnswerer::answer);
        m_timer.start();
    }

    QStringList texts() const
    {
        QStringList result;
        for (const Seen &box : seen)
            result.append(box.text);
        return result;
    }

private:
    void answer()
    {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // Boxes live on the stack, so a new one may have the address of the last: mark the ones answered.
        if (!box || !box->isVisible() || box->property("answered").toBool())
            return;
        box->setProperty("answered", true);
        Seen entry{box->windowTitle(),
                   box->text(),
                   box->icon(),
                   {},
                   {},
                   box->detailedText(),
                   box->checkBox() ? box->checkBox()->text() : QString()};
        for (QAbstractButton *button : box->buttons())
            entry.buttons.append(button->text());
        if (box->defaultButton())
            entry.defaultButton = box->defaultButton()->text();
        entry.onScreen = box->screen() && box->screen()->availableGeometry().contains(box->frameGeometry());
        seen.append(entry);

        QString press = presses.isEmpty() ? QStringLiteral("OK") : presses.takeFirst();
        // "ticked, &Yes": the box's check box is clicked first.
        if (press.startsWith(u"ticked, ") && box->checkBox()) {
            QTest::mouseClick(box->checkBox(), Qt::LeftButton, {}, QPoint(5, box->checkBox()->height() / 2));
            press = press.mid(8);
        }
        if (press == u"Escape") {
            QTest::keyClick(box, Qt::Key_Escape);
            return;
        }
        for (QAbstractButton *button : box->buttons()) {
            if (button->text() == press) {
                QTest::mouseClick(button, Qt::LeftButton);
                return;
            }
        }
        box->close();
    }

    QTimer m_timer;
};
