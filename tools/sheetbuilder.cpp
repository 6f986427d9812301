/*
 * Turns field values or explicit marks into sheet replies in the reader's byte layout. BuildSheet
 * maps each character of a value to a mark, NibbleForLevel gives that mark's half-byte value, and
 * BuildSheetMarks writes the rows and the marks into bytes.
 */
#include "sheetbuilder.h"

#include <QtGlobal>

namespace SheetBuilder {

int NibbleForLevel(int column, int level)
{
    if (level <= 0)
        return 0;
    // Odd columns read back one higher, so level 15 in column 3 gives 14; level 1 still gives 1.
    if (column % 2 != 0)
        return qBound(1, level - 1, 15);
    return qBound(1, level, 15);
}

QByteArray BuildSheetMarks(int rows, const QList<Mark> &marks)
{
    rows = qMax(0, rows);
    // Rows start zeroed, so every unmarked column reads as 0.
    QByteArray sheet(qsizetype(rows) * BytesPerRow, '\0');
    for (int r = 0; r < rows; ++r)
        sheet[qsizetype(r) * BytesPerRow] = LeadByte;
    for (const Mark &m : marks) {
        if (m.row < 1 || m.row > rows || m.column < 1 || m.column > Columns)
            continue;
        const int i = ByteIndex(m.row, m.column);
        const quint8 nib = quint8(m.nibble & 0x0F);
        quint8 b = quint8(sheet[i]);
        // Two columns share a byte: ByteIndex(1, 3) and ByteIndex(1, 4) are both 2, so column 3
        // goes in the high half and column 4 in the low half.
        b = (m.column % 2 != 0) ? quint8((b & 0x0F) | (nib << 4)) : quint8((b & 0xF0) | nib);
        sheet[i] = char(b);
    }
    sheet.append('\r');
    return sheet;
}

QByteArray BuildSheet(const FormDefinition::Definition &def, const QMap<int, QString> &values, int level, int rows)
{
    if (rows < 0)
        rows = def.header.TmSay;
    QList<Mark> marks;
    auto mark = [&](int row, int column) { marks << Mark { row, column, NibbleForLevel(column, level) }; };
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        if (it.key() < 0 || it.key() >= def.fields.size())
            continue;
        const FieldDefinition &f = def.fields.at(it.key());
        const QString &text = it.value();
        const bool horizontal = f.IsHorizontal();
        // Output positions and candidates, each walked from its first number.
        const int outFirst = horizontal ? f.TmBas : f.Sutunbas;
        const int outLast = horizontal ? f.TmBit : f.SutunBit;
        const int candFirst = horizontal ? f.Sutunbas : f.TmBas;
        const int candLast = horizontal ? f.SutunBit : f.TmBit;
        // A range written backwards is walked down: Sutunbas 10 to SutunBit 7 visits 10, 9, 8, 7.
        const int outStep = outFirst <= outLast ? 1 : -1;
        const int candStep = candFirst <= candLast ? 1 : -1;
        const int outCount = qAbs(outLast - outFirst) + 1;
        const int candCount = qAbs(candLast - candFirst) + 1;
        for (int i = 0; i < outCount && i < text.size(); ++i) {
            const QChar ch = text.at(i);
            const int out = outFirst + i * outStep;
            QList<int> ks;
            if (ch == u'*') {
                ks << 0;
                if (candCount > 1)
                    ks << 1;
            } else if (ch != u' ') {
                // A character whose index is past the last candidate leaves its position unmarked.
                const int k = int(f.Deger.indexOf(ch));
                if (k >= 0 && k < candCount)
                    ks << k;
            }
            for (int k : ks) {
                const int cand = candFirst + k * candStep;
                if (horizontal)
                    mark(out, cand);
                else
                    mark(cand, out);
            }
        }
    }
    return BuildSheetMarks(rows, marks);
}

} // namespace SheetBuilder
