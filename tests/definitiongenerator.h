#pragma once
// Definition files as operators and other programs write them, sound and
// malformed: counts and numbers with blanks and one, two or three digits,
// letters in either case, the reader's trailing fields, blank lines before,
// between and after the lines, every line end, names with every byte the file
// can hold, lines cut short, letters where numbers belong. One generator for
// the property test (a seeded engine) and the fuzz target (the fuzzer's bytes).
#include "formdefinition.h"

#include <QByteArray>
#include <QList>

#include <cstdint>
#include <random>

namespace DefinitionGenerator {

// Choices from a seeded engine.
class EngineChoices {
public:
    explicit EngineChoices(uint32_t seed) : m_engine(seed) {}
    // 0 to n - 1.
    int operator()(int n) { return n <= 1 ? 0 : int(m_engine() % uint32_t(n)); }

private:
    std::mt19937 m_engine;
};

// Choices from a fuzzer's bytes; 0 once they run out.
class ByteChoices {
public:
    ByteChoices(const uint8_t *data, size_t size) : m_data(data), m_size(size) {}
    int operator()(int n)
    {
        if (n <= 1 || m_pos >= m_size)
            return 0;
        return m_data[m_pos++] % n;
    }

private:
    const uint8_t *m_data;
    size_t m_size;
    size_t m_pos = 0;
};

template <class Choices> QByteArray OneOf(Choices &pick, const QList<QByteArray> &options)
{
    return options.at(pick(int(options.size())));
}

// A number as a person or another program writes it.
template <class Choices> QByteArray Number(Choices &pick, int value)
{
    QByteArray digits = QByteArray::number(value);
    switch (pick(8)) {
    case 0:
        if (value >= 0)
            digits = digits.rightJustified(3, '0');
        break;
    case 1: digits = " " + digits; break;
    case 2: digits = digits + " "; break;
    case 3: digits = " " + digits + "\t"; break;
    default:
        if (value >= 0 && value < 10 && pick(2))
            digits = "0" + digits;
        break;
    }
    if (pick(300) == 0)
        digits = OneOf(pick, { "", "x", "1a", "--1", " " }); // no number at all
    return digits;
}

// Bytes of a text field: any byte the file can hold, "=" and line ends
// rarely, since they split the field or the line.
template <class Choices> QByteArray Text(Choices &pick, int maxLength)
{
    QByteArray out;
    const int n = pick(maxLength + 1);
    for (int i = 0; i < n; ++i) {
        int c = 0;
        switch (pick(4)) {
        case 0: c = 1 + pick(255); break;
        case 1: c = uint8_t(" ABC\xC7\xD0\xDD\xD6\xDE\xDC\xFD\xE7\xF0\xFE\xF6\xFC"[pick(16)]); break;
        default: c = "ABCDEFGHIJ0123456789"[pick(20)]; break;
        }
        if ((c == '=' || c == '\r' || c == '\n') && pick(40) != 0)
            c = 'Q';
        out += char(c);
    }
    return out;
}

template <class Choices> QByteArray LineEnd(Choices &pick)
{
    return OneOf(pick, { "\r\n", "\r\n", "\r\n", "\n", "\r" });
}

template <class Choices> QByteArray BlankLines(Choices &pick)
{
    QByteArray out;
    for (int n = pick(4) == 0 ? 1 + pick(3) : 0; n > 0; --n)
        out += OneOf(pick, { "", " ", "\t", "  \t " }) + LineEnd(pick);
    return out;
}

template <class Choices> QByteArray Header(Choices &pick, int tmCount)
{
    QList<QByteArray> fields{ Number(pick, tmCount), Number(pick, pick(6) ? 48 : 1 + pick(99)),
                              Number(pick, pick(3) ? 3 : pick(17)),
                              OneOf(pick, { "T", "D", "T", "D", "t", "d", " T ", "D ", "", "SOLDA" }),
                              pick(6) ? Text(pick, 20) : QByteArray() };
    if (pick(30) == 0)
        fields.resize(2 + pick(3)); // a header cut short
    if (pick(20) == 0)
        fields << Text(pick, 5);    // more than the reader reads
    QByteArray line = fields.join('=');
    if (pick(8) == 0)
        line += "="; // an empty name written by the designer
    return line;
}

template <class Choices> QByteArray FieldLine(Choices &pick, int tmCount)
{
    const auto row = [&] { return pick(12) ? 1 + pick(qMax(1, tmCount)) : pick(120) - 10; };
    const auto column = [&] { return pick(12) ? 1 + pick(50) : pick(70) - 5; };
    QList<QByteArray> fields{ Number(pick, row()), Number(pick, row()), Number(pick, column()), Number(pick, column()),
                              OneOf(pick, { "H", "H", "H", " H", "h", "" }),
                              OneOf(pick, { "D", "Y", "D", "Y", "d", "y", "D ", " Y", "DY", "", "X" }),
                              Text(pick, 30), OneOf(pick, { "X", "X", "X", "x", "Q", " X", "" }) };
    switch (pick(6)) {
    case 0: break;                          // no name
    case 1: fields << Text(pick, 34); break; // no brackets, or any bytes
    default: fields << "[" + Text(pick, 30) + "]"; break;
    }
    if (fields.size() == 9 && pick(4) == 0) {
        fields << Text(pick, 8);
        const bool check = pick(2);
        if (check)
            fields << (pick(4) ? Number(pick, pick(20)) : QByteArray()) << OneOf(pick, { "S", "B", "*", "", " S" });
        else if (pick(2))
            fields << Number(pick, pick(20));
    }
    if (pick(80) == 0)
        fields.resize(1 + pick(int(fields.size()))); // a line cut short
    return fields.join('=');
}

// A whole definition file.
template <class Choices> QByteArray File(Choices &pick)
{
    const int tmCount = pick(10) ? 1 + pick(99) : pick(130) - 10;
    QByteArray out = BlankLines(pick) + Header(pick, tmCount);
    const int fields = pick(8) ? pick(8) : pick(60);
    for (int i = 0; i < fields; ++i) {
        out += LineEnd(pick);
        if (pick(150) == 0)
            out += OneOf(pick, { "", " " }) + LineEnd(pick); // a blank line inside
        out += FieldLine(pick, tmCount);
    }
    if (pick(4))
        out += LineEnd(pick);
    return out + BlankLines(pick);
}

// One change an operator makes to an opened definition before "Kaydet".
struct Change {
    enum Kind { None, Rename, Move, Remove, AddEmpty } kind = None;
    int from = 0; // the row moved or removed
    int to = 0;   // where the moved row ends up
    QString name; // the new form name
};

template <class Choices> Change PickChange(Choices &pick, int rows)
{
    Change c;
    c.kind = Change::Kind(pick(5));
    if ((c.kind == Change::Move || c.kind == Change::Remove) && rows == 0)
        c.kind = Change::None;
    c.from = pick(qMax(1, rows));
    c.to = pick(qMax(1, rows));
    static const char letters[] = "ABCDEFGHIJKLMNOPRSTUVYZ0123456789";
    for (int n = 1 + pick(12); n > 0; --n)
        c.name += QChar(letters[pick(int(sizeof letters) - 1)]);
    return c;
}

// What the reader program must read from the saved file after the change:
// the definition read from the opened file, changed as the operator changed
// it. A new name makes the header the designer's, whose side is its letter.
inline FormDefinition::Definition Expected(FormDefinition::Definition d, const Change &c)
{
    switch (c.kind) {
    case Change::Rename:
        d.header.Formad = c.name;
        if (d.header.TmYon.contains(u'='))
            d.header.TmYon = d.header.TmYon == QLatin1String("T=") ? QStringLiteral("T") : QStringLiteral("D");
        break;
    case Change::Move:
        if (c.from < d.fields.size() && c.to < d.fields.size())
            d.fields.move(c.from, c.to);
        break;
    case Change::Remove:
        if (c.from < d.fields.size())
            d.fields.removeAt(c.from);
        break;
    default:
        break;
    }
    return d;
}

} // namespace DefinitionGenerator
