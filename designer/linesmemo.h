#pragma once
// The designer's text boxes that hold a definition or a side file as a list
// of lines.
#include <QAbstractScrollArea>
#include <QStringList>

// A read-only box of lines with a vertical scroll bar. It keeps its text as
// a list of lines (an empty box has none, unlike a box holding one empty
// line) and lays out no text: it draws the lines in view, each cut where no
// screen reaches, so a line of megabytes costs what copying it costs. It
// wraps nothing.
class TLinesMemo : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit TLinesMemo(QWidget *parent = nullptr);
    const QStringList &Lines() const { return m_lines; }
    void SetLines(const QStringList &lines);
    void Clear() { SetLines(QStringList()); }
    void Add(const QString &line);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void updateScrollBar();
    int lineHeight() const;

    QStringList m_lines;
};
