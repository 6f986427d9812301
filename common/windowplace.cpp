/*
 * Installs a one-shot event filter that centres a window when it is first shown, then removes and
 * deletes itself.
 */
#include "windowplace.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {

class CentreOnce : public QObject {
public:
    // Parented to the window, so the filter is freed with it even if the window is never shown.
    explicit CentreOnce(QWidget *window)
        : QObject(window), m_window(window)
    {
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window && event->type() == QEvent::Show) {
            centre();
            m_window->removeEventFilter(this);
            deleteLater();
        }
        // Never consumes the event, so the show goes ahead.
        return false;
    }

private:
    void centre()
    {
        QWidget *parent = m_window->parentWidget();
        const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
        if (!screen)
            return;
        const QRect avail = screen->availableGeometry();
        QRect r = m_window->frameGeometry();
        r.moveCenter(avail.center());
        // Left and top are clamped to the available area, so a window larger than the screen keeps
        // its top-left corner, with its title bar, on screen.
        m_window->move(r.left() < avail.left() ? avail.left() : r.left(), r.top() < avail.top() ? avail.top() : r.top());
    }

    QWidget *m_window;
};

} // namespace

void CentreOnFirstShow(QWidget *window) { window->installEventFilter(new CentreOnce(window)); }
