#pragma once
// The time the reader link goes by: milliseconds that only grow, and one
// wake-up at a time. Tests give the link a clock they move by hand.
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

class TLinkClock : public QObject {
    Q_OBJECT
public:
    explicit TLinkClock(QObject *parent = nullptr);

    virtual qint64 Now() const;
    // Wake is emitted once Now() has reached when; replaces the wake-up set
    // before. A negative when sets none.
    virtual void WakeAt(qint64 when);

signals:
    void Wake();

private:
    QElapsedTimer m_elapsed;
    QTimer m_timer;
};
