// Fuzz target: the bytes are a run of the data list's life: lines the
// program adds and lists it puts in place (a file appended, "Temizle"),
// edits of the operator over any lines with any characters, undo and redo.
// Checked on every run: each announced change, applied to a copy, gives the
// list; an edit is refused exactly when a line would hold a character the
// code page cannot, and then nothing changes; a redo brings back what its
// undo took; and once every edit is taken back the list holds exactly the
// lines the program put there, in order.
#include "ansi.h"
#include "datalines.h"

#include <QCoreApplication>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void Require(bool ok, const char *what)
{
    if (!ok) {
        std::fprintf(stderr, "broken: %s\n", what);
        std::abort();
    }
}

struct Input {
    const uint8_t *data;
    size_t size;
    size_t at = 0;
    bool More() const { return at < size; }
    int Byte() { return at < size ? data[at++] : 0; }
};

// A line's text: code page letters, blanks, NUL and the bytes the code page
// leaves unassigned, and now and then a character it lacks.
QString Text(Input &in)
{
    static const char16_t kChars[] = { u'a', u'Z', u'0', u' ', u'\u015F', u'\u0130', u'\u0131', u'\u00A0',
                                       u'\u20AC', u'\0', u'\u0081', u'\u008D', u'*', u'\u0416', u'\u2603', u'\u03A9' };
    QString t;
    const int n = in.Byte() % 6;
    for (int i = 0; i < n; ++i)
        t += QChar(kChars[in.Byte() % std::size(kChars)]);
    return t;
}

QStringList Texts(Input &in, int most)
{
    QStringList l;
    const int n = in.Byte() % (most + 1);
    for (int i = 0; i < n; ++i)
        l << Text(in);
    return l;
}

bool Encodable(const QStringList &lines)
{
    for (const QString &l : lines)
        if (!Ansi::FirstNotEncodable(l).isEmpty())
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Input in{ data, size };
    TDataLines lines;
    QStringList mirror;
    QObject::connect(&lines, &TDataLines::Changed, &lines,
                     [&](qsizetype first, qsizetype removed, const QStringList &added) {
                         Require(first >= 0 && removed >= 0 && first + removed <= mirror.size(), "a change within the lines");
                         mirror.remove(first, removed);
                         for (qsizetype i = 0; i < added.size(); ++i)
                             mirror.insert(first + i, added.at(i));
                     });
    QObject::connect(&lines, &TDataLines::WasReset, &lines, [&] { mirror = lines.Lines(); });
    // What the program put in the list, in order.
    QStringList program;
    while (in.More()) {
        const int op = in.Byte() % 8;
        if (op == 0) {
            const QString l = QStringLiteral("P%1").arg(program.size());
            program << l;
            lines.Append(l);
        } else if (op == 1 && in.Byte() % 8 == 0) {
            program = Texts(in, 4);
            lines.Reset(program);
        } else if (op <= 4) {
            const qsizetype count = lines.Lines().size();
            const qsizetype first = in.Byte() % (count + 2) - (in.Byte() % 16 == 0 ? 1 : 0);
            const qsizetype removed = in.Byte() % 4;
            const QStringList added = Texts(in, 3);
            const QStringList before = lines.Lines();
            const bool inRange = first >= 0 && first + removed <= count;
            const QString refused = lines.Edit(first, removed, added);
            Require(refused.isEmpty() == (inRange && Encodable(added)), "refused exactly when it cannot be taken");
            if (!refused.isEmpty())
                Require(lines.Lines() == before, "a refused edit changes nothing");
        } else if (op <= 6) {
            const QStringList before = lines.Lines();
            if (lines.Undo()) {
                const QStringList undone = lines.Lines();
                Require(lines.Redo(), "an undo can be redone");
                Require(lines.Lines() == before, "the redo brings back what the undo took");
                Require(lines.Undo(), "a redo can be undone");
                Require(lines.Lines() == undone, "undone again, the same lines");
            } else {
                Require(lines.Lines() == before, "nothing to undo changes nothing");
            }
        } else {
            const QStringList before = lines.Lines();
            if (!lines.Redo())
                Require(lines.Lines() == before, "nothing to redo changes nothing");
        }
        Require(mirror == lines.Lines(), "the announced changes give the lines");
    }
    const QStringList last = lines.Lines();
    int undone = 0;
    while (lines.Undo())
        ++undone;
    Require(lines.Lines() == program, "with every edit taken back, the program's lines alone");
    for (int i = 0; i < undone; ++i)
        Require(lines.Redo(), "every undo can be redone");
    Require(lines.Lines() == last, "redone, the lines as they were");
    Require(mirror == lines.Lines(), "the announced changes give the lines");
    return 0;
}
