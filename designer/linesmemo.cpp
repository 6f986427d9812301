/*
 * Draws its lines itself. The scroll bar value is the index of the first line shown, and its page
 * step is the number of whole lines that fit in the viewport.
 */
#include "linesmemo.h"
#include "designercontrols.h"

#include <QPainter>
#include <QScrollBar>

constexpr int Margin = 4;

TLinesMemo::TLinesMemo(QWidget *parent)
    : QAbstractScrollArea(parent)
{
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setBackgroundRole(QPalette::Base);
    viewport()->setBackgroundRole(QPalette::Base);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::NoFocus);
    updateScrollBar();
}

void TLinesMemo::SetLines(const QStringList &lines)
{
    m_lines = lines;
    // A new text starts at the top, while Add keeps the current position.
    verticalScrollBar()->setValue(0);
    updateScrollBar();
    viewport()->update();
}

void TLinesMemo::Add(const QString &line)
{
    m_lines << line;
    updateScrollBar();
    viewport()->update();
}

// At least 1, so the division in updateScrollBar can never be by zero.
int TLinesMemo::lineHeight() const { return qMax(1, fontMetrics().lineSpacing()); }

void TLinesMemo::updateScrollBar()
{
    const int shown = qMax(1, viewport()->height() / lineHeight());
    const qsizetype count = m_lines.size();
    verticalScrollBar()->setPageStep(shown);
    // With 100 lines and 20 shown, the range is 0 to 80. With fewer lines than fit, count minus
    // shown is negative, so the range stays 0 to 0.
    verticalScrollBar()->setRange(0, int(qBound(qsizetype(0), count - shown, qsizetype(INT_MAX))));
}

void TLinesMemo::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBar();
}

void TLinesMemo::paintEvent(QPaintEvent *)
{
    QPainter p(viewport());
    const int height = lineHeight();
    const int ascent = fontMetrics().ascent();
    const qsizetype first = verticalScrollBar()->value();
    // Stops at the viewport's bottom, so only the visible lines are drawn.
    for (qsizetype i = first, y = 0; i < m_lines.size() && y < viewport()->height(); ++i, y += height)
        p.drawText(Margin, int(y) + ascent, m_lines.at(i).left(ShownCharacters));
}
