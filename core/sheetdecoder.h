#pragma once
// Turns one sheet reply into field texts: 25 bytes per timing-mark row, the
// first of each row not read, the other 24 holding 48 columns, two a byte.
#include <QByteArray>
#include <QString>

namespace SheetDecoder {

constexpr int BytesPerRow = 25;
constexpr int Columns = 48;
// Longest text one field gives; positions beyond it are not produced.
constexpr int MaxFieldWidth = 4096;

// Darkness level of row (from 1) and column (1 to 48), higher is darker:
// odd columns Ceil((byte AND F0h) / 15), even columns byte AND 0Fh.
// -1 for a position outside the reply, which counts as unmarked.
int MarkLevel(const QByteArray &sheet, int row, int column);

// One character per column from firstColumn to lastColumn, the value
// characters running along the rows from firstRow.
QString DecodeVerticalField(const QByteArray &sheet, int firstRow, int lastRow, int firstColumn, int lastColumn,
                            int minimumLevel, const QString &values, double differenceValue);

// One character per row from firstRow to lastRow, the value characters
// running along the columns from firstColumn.
QString DecodeHorizontalField(const QByteArray &sheet, int firstRow, int lastRow, int firstColumn, int lastColumn,
                              int minimumLevel, const QString &values, double differenceValue);

// The text with blanks appended up to length (at most MaxFieldWidth, as the
// decoders give); never cut.
QString PadRight(const QString &text, qint64 length);

} // namespace SheetDecoder
