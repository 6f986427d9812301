/*
 * Keeps the definition being designed as one header plus grid rows, and emits Changed after each
 * mutation that takes effect. Open parses ANSI bytes before touching any member, so a throw leaves
 * the model as it was. It then stores each field with the text line it came from. Lines and
 * FileBytes reuse those stored lines, and the opened bytes, while nothing differs; otherwise they
 * lay lines out with HeaderLine and FieldLine. A row keeps its line through Revised only while its
 * field is equal. Misreadings re-parses other bytes and compares them field by field with
 * Definition().
 */
#include "definitionmodel.h"
#include "ansi.h"
#include "errors.h"
#include "savefile.h"

using namespace FormDefinition;

TDefinitionModel::TDefinitionModel(QObject *parent)
    : QObject(parent)
{
}

// Every mutator reports through here, so each view redraws from the model after one call.
void TDefinitionModel::changed() { emit Changed(); }

Definition TDefinitionModel::Definition() const
{
    FormDefinition::Definition d;
    d.header = m_header;
    // Empty rows are dropped, so a field's index in the result is not its row index when empty
    // rows lie before it.
    for (const DesignedField &r : m_rows)
        if (!r.empty)
            d.fields << r.field;
    return d;
}

void TDefinitionModel::Open(const QByteArray &bytes)
{
    const QString text = Ansi::decode(bytes);
    Outcome o = ParseUpToFailure(text);
    // The parse runs before any member is assigned, so the exception leaves header, rows and
    // opened bytes untouched.
    if (!o.ok())
        throw EConvertError(o.error);
    const QStringList lines = FormDefinition::Lines(text);
    m_hasHeader = true;
    m_header = o.definition.header;
    m_headerLine = lines.value(0);
    m_rows.clear();
    for (qsizetype i = 0; i < o.definition.fields.size(); ++i) {
        DesignedField r;
        r.field = o.definition.fields.at(i);
        r.line = lines.at(i + 1);
        m_rows << r;
    }
    m_openedBytes = bytes;
    // Taken after the rows are filled with their own lines, this snapshot equals what Lines()
    // gives until something changes; FileBytes compares against it.
    m_openedLines = Lines();
    changed();
}

void TDefinitionModel::Clear()
{
    m_hasHeader = false;
    m_header = FormHeader();
    m_headerLine.clear();
    m_rows.clear();
    m_openedBytes.clear();
    m_openedLines.clear();
    changed();
}

void TDefinitionModel::NewForm(const FormHeader &header)
{
    // Clear already emits Changed, so a new form emits it twice.
    Clear();
    m_hasHeader = true;
    m_header = header;
    changed();
}

void TDefinitionModel::SetHeader(const FormHeader &header)
{
    // An equal header returns at once, keeping the stored header line; any other header clears it,
    // so Lines() writes a fresh HeaderLine.
    if (m_hasHeader && header == m_header)
        return;
    m_hasHeader = true;
    m_header = header;
    m_headerLine.clear();
    changed();
}

void TDefinitionModel::SetRows(const QList<DesignedField> &rows)
{
    m_rows = rows;
    changed();
}

void TDefinitionModel::AddEmptyRow()
{
    DesignedField r;
    r.empty = true;
    m_rows << r;
    changed();
}

void TDefinitionModel::RemoveRow(qsizetype i)
{
    if (i < 0 || i >= m_rows.size())
        return;
    // The grid never loses its last row: removing the only row replaces it with an empty row, so
    // the size stays 1.
    if (m_rows.size() == 1) {
        m_rows[0] = DesignedField();
        m_rows[0].empty = true;
    } else {
        m_rows.removeAt(i);
    }
    changed();
}

void TDefinitionModel::MoveRow(qsizetype from, qsizetype to)
{
    // Out-of-range or equal indexes return without emitting Changed.
    if (from < 0 || from >= m_rows.size() || to < 0 || to >= m_rows.size() || from == to)
        return;
    m_rows.move(from, to);
    changed();
}

DesignedField TDefinitionModel::Revised(qsizetype source, const FieldDefinition &field, const QString &direction) const
{
    DesignedField r;
    // The old row, with its line and everything else, is reused only for a valid, non-empty source
    // whose field is equal. Otherwise the row starts fresh with an empty line, so Lines() lays it
    // out anew. The direction is set in either case.
    if (source >= 0 && source < m_rows.size() && !m_rows.at(source).empty && m_rows.at(source).field == field)
        r = m_rows.at(source);
    r.field = field;
    r.direction = direction;
    return r;
}

QList<qint64> TDefinitionModel::Starts() const
{
    QList<qint64> starts;
    // Positions are 1-based; an empty row gets 0 and does not advance. For widths 3, (empty), 5
    // this gives 1, 0, 4.
    qint64 next = 1;
    for (const DesignedField &r : m_rows) {
        starts << (r.empty ? 0 : next);
        if (!r.empty)
            next += r.field.Width();
    }
    return starts;
}

QStringList TDefinitionModel::Lines() const
{
    if (!m_hasHeader)
        return {};
    QStringList lines{ m_headerLine.isEmpty() ? HeaderLine(m_header) : m_headerLine };
    for (const DesignedField &r : m_rows)
        if (!r.empty)
            lines << (r.line.isEmpty() ? FieldLine(r.field) : r.line);
    return lines;
}

QByteArray TDefinitionModel::FileBytes() const
{
    const QStringList lines = Lines();
    // The opened bytes come back verbatim only when the lines match those seen at Open, so an
    // unchanged file keeps its exact encoding and line ends.
    if (!m_openedBytes.isEmpty() && lines == m_openedLines)
        return m_openedBytes;
    return SaveFile::EncodeLines(lines);
}

namespace {

// The parts of two fields that differ, named as the grid and the reader name them.
QStringList differences(const FieldDefinition &a, const FieldDefinition &b)
{
    QStringList d;
    if (a.TmBas != b.TmBas || a.TmBit != b.TmBit)
        d << QStringLiteral("satırlar");
    if (a.Sutunbas != b.Sutunbas || a.SutunBit != b.SutunBit)
        d << QStringLiteral("sütunlar");
    if (a.HSabit != b.HSabit || a.XSabit != b.XSabit)
        d << QStringLiteral("sabit harfler");
    if (a.YatDik != b.YatDik)
        d << QStringLiteral("dizilim");
    if (a.Deger != b.Deger)
        d << QStringLiteral("veri");
    if (a.AlanAd != b.AlanAd)
        d << QStringLiteral("alan adı");
    if (a.Sabit != b.Sabit)
        d << QStringLiteral("sabit değer");
    if (a.MinAlanOkuma != b.MinAlanOkuma)
        d << QStringLiteral("en az okuma");
    if (a.Kontrol != b.Kontrol)
        d << QStringLiteral("kontrol");
    return d;
}

} // namespace

QStringList TDefinitionModel::Misreadings(const QByteArray &bytes) const
{
    const FormDefinition::Definition shown = Definition();
    const Outcome read = ParseUpToFailure(Ansi::decode(bytes));
    QStringList out;
    const FormHeader &h = read.definition.header;
    // The header is compared only when all five header fields were read; a partial header is
    // reported by the failure message below.
    if (read.headerFieldsTaken == 5 && !(h == shown.header))
        out << QStringLiteral("1. satır (başlık) başka okunur.");
    const qsizetype n = qMax(shown.fields.size(), read.definition.fields.size());
    for (qsizetype i = 0; i < n; ++i) {
        // Only fields present in both definitions are compared; a difference in count is reported
        // after the loop.
        if (i >= read.definition.fields.size() || i >= shown.fields.size())
            break;
        const QStringList d = differences(shown.fields.at(i), read.definition.fields.at(i));
        if (!d.isEmpty())
            out << QStringLiteral("%1. satır (%2): %3 başka okunur.")
                       .arg(i + 2)
                       .arg(DefinitionModel::ShownName(shown.fields.at(i).AlanAd), d.join(QStringLiteral(", ")));
    }
    if (!read.ok())
        out << QStringLiteral("%1. satır okunamaz: %2.")
                   .arg(read.headerFieldsTaken < 5 ? 1 : read.definition.fields.size() + 2)
                   .arg(read.error);
    else if (read.definition.fields.size() != shown.fields.size())
        out << QStringLiteral("%1 alan yerine %2 alan okunur.").arg(shown.fields.size()).arg(read.definition.fields.size());
    return out;
}

namespace DefinitionModel {

QString ShownName(const QString &alanAd)
{
    QString s = alanAd;
    // The trailing bracket is removed only when a leading one was: "[ad]" gives "ad", "ad]" stays
    // "ad]".
    if (s.startsWith(u'[')) {
        s.remove(0, 1);
        if (s.endsWith(u']'))
            s.chop(1);
    }
    return s;
}

QString AlanAdOf(const QString &shownName, const QString &before)
{
    // An unchanged shown name keeps the field name's spelling, with or without brackets; a changed
    // one is bracketed, so before "x" with shown "y" gives "[y]".
    return shownName == ShownName(before) ? before : u'[' + shownName + u']';
}

// Only the exact texts "T" and "T=" mean the left side; anything else, including empty, is the
// right side.
bool MarksOnLeft(const QString &tmYon) { return tmYon == QLatin1String("T") || tmYon == QLatin1String("T="); }

FieldDefinition NewField()
{
    FieldDefinition f;
    f.HSabit = QStringLiteral("H");
    f.XSabit = QStringLiteral("X");
    return f;
}

} // namespace DefinitionModel
