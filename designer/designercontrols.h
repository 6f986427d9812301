#pragma once
// Small makers of the designer windows' controls, placed as the windows lay them out.
#include <QLabel>
#include <QLineEdit>
#include <QString>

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
