#pragma once
// Records every message request and answers OK (or the cancelling answer).
#include "dialogs.h"

#include <QList>
#include <QStringList>

#include <deque>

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

// Records every request and answers it from `answers`, in order; when none
// is left: OK where there is an OK (not for an input box), else No, else Cancel.
struct ScriptedMessages {
    QList<Dlg::Request> requests;
    std::deque<Dlg::Answer> answers;

    void recordMessages()
    {
        Dlg::SetInterceptor([this](const Dlg::Request &r) {
            requests << r;
            if (!answers.empty()) {
                Dlg::Answer a = answers.front();
                answers.pop_front();
                return a;
            }
            Dlg::Answer a;
            a.button = (r.buttons & Dlg::Ok) && r.kind != Dlg::Kind::InputQuery ? Dlg::Ok
                : (r.buttons & Dlg::No)                                         ? Dlg::No
                                                                                : Dlg::Cancel;
            return a;
        });
    }

    void answer(int button, const QString &text = QString())
    {
        Dlg::Answer a;
        a.button = button;
        a.text = text;
        answers.push_back(a);
    }

    // Texts of the recorded message boxes, in order.
    QStringList texts() const { return TextsOf(requests); }
};
