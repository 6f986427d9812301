#pragma once
// Reader error replies and the field checks of sheet reading.
#include <QByteArray>
#include <QString>

namespace SheetReading {

// Message for an error reply "H" and a code; empty for 0, 6, 7, 8 and for a
// code that is not a digit (all of them end the reading).
QString ErrorMessage(const QByteArray &reply);

// Message of a failed check ("S", "B", "*"), empty when the text passes or
// the field has no check.
QString CheckMessage(const QString &kontrol, const QString &text);

} // namespace SheetReading
