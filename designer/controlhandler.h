#pragma once
// Placeholder of the field handle until it is merged.
#include <QPointer>
#include <QWidget>

class TControlHandler : public QWidget {
    Q_OBJECT
public:
    explicit TControlHandler(QWidget *plane);
    QWidget *Control() const { return FControl; }
    void SetControl(QWidget *control);
    void SetLimits(const QRect &limits) { m_limits = limits; }
    bool Dragging() const { return false; }

private:
    QPointer<QWidget> FControl;
    QRect m_limits;
};
