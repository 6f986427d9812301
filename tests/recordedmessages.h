#pragma once
// Records every message request and answers OK (or the cancelling answer).
#include "dialogs.h"

#include <QList>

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
};
