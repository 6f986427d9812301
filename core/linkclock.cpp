#include "linkclock.h"

#include <algorithm>

TLinkClock::TLinkClock(QObject *parent)
    : QObject(parent)
{
    m_elapsed.start();
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &TLinkClock::Wake);
}

qint64 TLinkClock::Now() const { return m_elapsed.elapsed(); }

void TLinkClock::WakeAt(qint64 when)
{
    if (when < 0) {
        m_timer.stop();
        return;
    }
    // A timer may fire a little early; one millisecond more makes Now() reach when.
    m_timer.start(int(std::clamp<qint64>(when - Now() + 1, 0, 24 * 3600 * 1000)));
}
