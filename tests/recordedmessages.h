#pragma once
// Records every message request and answers OK (or the cancelling answer).
#include "dialogs.h"

#include <QList>
#include <QStringList>

// The texts of recorded requests, in order.
inline QStringList TextsOf(const QList<Dlg::Request> &requests)
{
    QStringList t;
    for (const Dlg::Request &r : requests)
        t << r.text;
    return t;
}

struct Messages {
    QList<Dlg::Request> requests;
    Messages()
    {
        Dlg::SetInterceptor([this](const Dlg::Request &r) {
            requests << r;
            return Dlg::Answer{};
        });
    }
    ~Messages() { Dlg::SetInterceptor(nullptr); }
    QStringList texts() const { return TextsOf(requests); }
};
