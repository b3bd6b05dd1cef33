// SPDX-License-Identifier: MIT
#include "Boxes.h"

#include "PlayListU.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>

#include <algorithm>

namespace Boxes {

namespace {

// Moves a window that has been shown, or has grown (a box's details), back inside the screen's
// available area, its frame included.
class OnScreen : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show || event->type() == QEvent::Resize) {
            auto *window = static_cast<QWidget *>(watched);
            // Once the window manager has framed it.
            QTimer::singleShot(0, window, [window] { keepOnScreen(*window); });
        }
        return false;
    }

    static void keepOnScreen(QWidget &window)
    {
        const QScreen *screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
        if (!screen)
            return;
        const QRect area = screen->availableGeometry();
        QRect frame = window.frameGeometry();
        // Not framed yet: room for a title bar all the same.
        if (frame == window.geometry())
            frame.setTop(frame.top() - window.style()->pixelMetric(QStyle::PM_TitleBarHeight));
        const int x = std::max(area.left(), std::min(frame.left(), area.right() + 1 - frame.width()));
        const int y = std::max(area.top(), std::min(frame.top(), area.bottom() + 1 - frame.height()));
        if (x != frame.left() || y != frame.top())
            window.move(window.pos() + QPoint(x - frame.left(), y - frame.top()));
    }
};

// A word wider than most of the screen (a long name, a path) cannot wrap and would make the box wider
// than the screen: it gets places to break, after a separator where it has one.
QString breakable(const QString &text, const QFontMetrics &metrics, int widest)
{
    QString out;
    out.reserve(text.size());
    int run = 0;        // width since the last place to break
    qsizetype last = -1; // in `out`: after the last separator of this run
    for (const QChar c : text) {
        if (c.isSpace()) {
            out += c;
            run = 0;
            last = -1;
            continue;
        }
        out += c;
        run += metrics.horizontalAdvance(c);
        if (c == u'/' || c == u'\\' || c == u'.' || c == u'-' || c == u'_' || c == u',')
            last = out.size();
        if (run > widest) {
            const qsizetype at = last > 0 ? last : out.size();
            out.insert(at, QChar(0x200b));
            run = metrics.horizontalAdvance(out.mid(at + 1));
            last = -1;
        }
    }
    return out;
}

// Readies a box for the screen it opens on: its caption whole, its text within the screen's width and
// most of its height (the rest under Show Details), and the box kept inside the screen.
void fitScreen(QMessageBox &box)
{
    // A box is as wide as its text needs, which may be less than its caption: the window manager then
    // cuts the caption short ("Trackwr…"). Room for the caption and the frame's buttons is kept.
    const QFontMetrics metrics(box.font());
    if (auto *grid = qobject_cast<QGridLayout *>(box.layout())) {
        const int width = metrics.horizontalAdvance(box.windowTitle()) + 160;
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), grid->rowCount(),
                      0, 1, grid->columnCount());
    }
    const QScreen *screen = box.screen() ? box.screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 800, 600);
    // A box's text wraps at about half the screen's width (at most 500 pixels, as QMessageBox does).
    const int wrapWidth = std::max(200, std::min(area.width() / 2, 500) - 20);
    const QString text = box.text();
    const QStringList lines = text.split(u'\n');
    const int most = std::max(5, area.height() / 2 / std::max(1, metrics.lineSpacing()));
    qsizetype kept = 0;
    for (int shown = 0; kept < lines.size(); ++kept) {
        shown += std::max(1, (metrics.horizontalAdvance(lines[kept]) + wrapWidth - 1) / wrapWidth);
        if (shown > most - 1)
            break;
    }
    QString fitted = text;
    if (kept < lines.size()) {
        const QString details = box.detailedText();
        box.setDetailedText(details.isEmpty() ? text : text + QStringLiteral("\n\n") + details);
        fitted = QStringList(lines.mid(0, kept)).join(u'\n') + u'\n' +
                 QCoreApplication::translate("Boxes", "\u2026 and %n more lines under Show Details", nullptr,
                                             int(lines.size() - kept));
    }
    box.setText(breakable(fitted, metrics, wrapWidth));
    keepOnScreen(&box);
}

} // namespace

void keepOnScreen(QWidget *window)
{
    window->installEventFilter(new OnScreen(window));
}

namespace {

bool ask(QWidget *parent, const QString &question, bool yesIsDefault)
{
    QMessageBox box(QMessageBox::Question, QCoreApplication::translate("Boxes", "Confirm"), question,
                    QMessageBox::NoButton, parent);
    QPushButton *yes = box.addButton(QCoreApplication::translate("Boxes", "&Yes"), QMessageBox::YesRole);
    QPushButton *no = box.addButton(QCoreApplication::translate("Boxes", "&No"), QMessageBox::NoRole);
    box.setDefaultButton(yesIsDefault ? yes : no);
    box.setEscapeButton(no);
    fitScreen(box);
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
    fitScreen(box);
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
    fitScreen(box);
    box.exec();
}

} // namespace Boxes
