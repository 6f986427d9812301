#pragma once
// A clock for the reader link that stands still until the test moves it, so
// waits of seconds pass at once and in a known order.
#include "linkclock.h"

class TManualClock : public TLinkClock {
public:
    qint64 Now() const override { return m_now; }
    void WakeAt(qint64 when) override { m_wake = when; }

    // Moves the time on, waking the link at each wake-up it set on the way.
    void Advance(qint64 ms)
    {
        const qint64 target = m_now + ms;
        while (m_wake >= 0 && m_wake <= target) {
            m_now = std::max(m_now, m_wake);
            m_wake = -1;
            emit Wake();
        }
        m_now = target;
    }
    qint64 NextWake() const { return m_wake; }

private:
    qint64 m_now = 1000;
    qint64 m_wake = -1;
};
