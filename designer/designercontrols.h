#pragma once
// Small makers of the designer windows' controls, placed as the windows lay
// them out, and the refusal of what is typed into them.
#include "dialogs.h"

#include <QLabel>
#include <QLineEdit>
#include <QString>

// How much of a text a grid cell or a line of a text box shows: more than
// any screen holds. Qt lays out the whole text it is given to draw, which for
// a field name of megabytes takes minutes; what is kept stays whole.
constexpr qsizetype ShownCharacters = 4096;

// A label at (x, y), as wide as its text.
inline QLabel *PlacedLabel(QWidget *parent, const char *name, const QString &text, int x, int y)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->move(x, y);
    l->adjustSize();
    return l;
}

// An edit with the given text and bounds.
inline QLineEdit *PlacedEdit(QWidget *parent, const char *name, const QString &text, const QRect &bounds)
{
    auto *e = new QLineEdit(text, parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setGeometry(bounds);
    return e;
}

// Shows the refusal of typed input (caption "Uyarı!") and puts the focus into
// the control; false, showing nothing, when the message is empty.
inline bool RefuseInput(QWidget *control, const QString &message)
{
    if (message.isEmpty())
        return false;
    Dlg::MessageBox(QStringLiteral("Uyarı!"), message, Dlg::Icon::Warning, Dlg::Ok);
    control->setFocus();
    return true;
}
