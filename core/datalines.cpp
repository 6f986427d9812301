#include "datalines.h"
#include "datafile.h"

bool TDataLines::HasText() const
{
    return m_lines.size() > 1 || (m_lines.size() == 1 && !m_lines.constFirst().isEmpty());
}

void TDataLines::Replace(qsizetype first, qsizetype removed, const QStringList &added)
{
    m_lines.remove(first, removed);
    for (qsizetype i = 0; i < added.size(); ++i)
        m_lines.insert(first + i, added.at(i));
    emit Changed(first, removed, added);
}

void TDataLines::Append(const QString &line)
{
    // Program lines only ever go after every line, so the places the
    // operator's steps name stay where they were.
    Replace(m_lines.size(), 0, { line });
}

void TDataLines::Reset(const QStringList &lines)
{
    m_lines = lines;
    m_undo.clear();
    m_redo.clear();
    m_typing = false;
    emit WasReset();
}

QString TDataLines::Edit(qsizetype first, qsizetype removed, const QStringList &added)
{
    if (first < 0 || removed < 0 || first + removed > m_lines.size())
        return QStringLiteral("Veri satırları değiştirilemedi.");
    for (const QString &line : added) {
        const QString problem = DataFile::LineProblem(line);
        if (!problem.isEmpty())
            return problem;
    }
    const QStringList before = m_lines.mid(first, removed);
    if (before == added)
        return QString();
    m_redo.clear();
    // Typing along one line is one step, as in any editor.
    const bool oneLine = removed == 1 && added.size() == 1;
    if (m_typing && oneLine && !m_undo.isEmpty() && m_undo.last().first == first && m_undo.last().after.size() == 1)
        m_undo.last().after = added;
    else
        m_undo.append({ first, before, added });
    m_typing = oneLine;
    Replace(first, removed, added);
    return QString();
}

bool TDataLines::Undo() { return Move(m_undo, m_redo, false); }

bool TDataLines::Redo() { return Move(m_redo, m_undo, true); }

// The latest step of from is taken back, or done again, and goes to to.
bool TDataLines::Move(QList<Step> &from, QList<Step> &to, bool again)
{
    if (from.isEmpty())
        return false;
    const Step s = from.takeLast();
    to.append(s);
    m_typing = false;
    Replace(s.first, (again ? s.before : s.after).size(), again ? s.after : s.before);
    return true;
}
