#pragma once
// Records every message request and answers OK (or the cancelling answer).
#include "dialogs.h"

#include <QList>
#include <QStringList>
#include <QTest>

#include <deque>

// The texts of recorded requests, in order.
inline QStringList TextsOf(const QList<Dlg::Request> &requests)
{
    QStringList t;
    for (const Dlg::Request &r : requests)
        t << r.text;
    return t;
}

// The one message among requests: its kind, caption, icon, OK alone and
// text. A caller that goes on checks QTest::currentTestFailed() first.
inline void VerifyOnlyMessage(const QList<Dlg::Request> &requests, Dlg::Kind kind, const QString &caption, Dlg::Icon icon,
                              const QString &text)
{
    QCOMPARE(requests.size(), 1);
    const Dlg::Request &r = requests.at(0);
    QCOMPARE(r.kind, kind);
    QCOMPARE(r.caption, caption);
    QCOMPARE(r.icon, icon);
    QCOMPARE(r.buttons, int(Dlg::Ok));
    QCOMPARE(r.text, text);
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
