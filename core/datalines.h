#pragma once
// The lines read, one data line per sheet, and the operator's edits of them.
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

// The lines that the program adds (a sheet read, a file appended) are never
// taken back by an undo; the operator's own edits are, the latest first.
class TDataLines : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    const QStringList &Lines() const { return m_lines; }
    // The lines hold any text (no line, or one empty line, holds none).
    bool HasText() const;

    // A sheet's line, after the last one.
    void Append(const QString &line);
    // The whole list becomes lines (a file appended, a save, "Temizle"):
    // no edit made before can be taken back any more.
    void Reset(const QStringList &lines);

    // The operator's edit: the `removed` lines from `first` become `added`.
    // Refused, with the reason returned and nothing changed, when a line
    // would hold a character the data file cannot; empty when taken.
    QString Edit(qsizetype first, qsizetype removed, const QStringList &added);
    // Takes back the operator's latest edit not yet taken back, or does it
    // again; false when there is none.
    bool Undo();
    bool Redo();

signals:
    // Lines [first, first + removed) became added: by Append, Edit, Undo or Redo.
    void Changed(qsizetype first, qsizetype removed, const QStringList &added);
    // Reset replaced every line.
    void WasReset();

private:
    struct Step {
        qsizetype first = 0;
        QStringList before;
        QStringList after;
    };
    void Replace(qsizetype first, qsizetype removed, const QStringList &added);
    bool Move(QList<Step> &from, QList<Step> &to, bool again);

    QStringList m_lines;
    QList<Step> m_undo;
    QList<Step> m_redo;
    // The latest step may take in the next keystroke on the same line.
    bool m_typing = false;
};
