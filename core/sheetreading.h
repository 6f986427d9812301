#pragma once
// Reader error replies and the field checks of sheet reading.
#include <QByteArray>
#include <QString>

namespace SheetReading {

// Message for an error reply "H", a code and CR: the reader's own text for
// the codes 1 to 5 and 9; for any other code, or none, a message that shows
// the reply and asks for the sheet to be fed again.
// before: bytes of a sheet that came before the error; the message then
// says that sheet was not read.
QString ErrorMessage(const QByteArray &reply, qsizetype before = 0);

// Message for a reply to a sheet request that is no sheet: the bytes that
// came against a sheet's length, and which sheets to feed again.
QString BrokenMessage(qsizetype received, qsizetype sheetLength);

// Message of a failed check ("S", "B", "*"), empty when the text passes or
// the field has no check.
QString CheckMessage(const QString &kontrol, const QString &text);

} // namespace SheetReading
