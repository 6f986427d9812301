#pragma once
// The reader's eye values as the console shows them: one line per timing
// mark, each value followed by a comma, the timing-mark value first and the
// 48 columns after it.
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace EyeValues {

// "tm", then "1" to "48".
constexpr int FieldCount = 49;
// Lines taken from the console at most.
constexpr int MaxLines = 256;

// The field names in table order.
QStringList FieldNames();

} // namespace EyeValues

struct EyeTable {
    // One row per line; FieldCount values each, empty where no value came.
    QList<QList<std::optional<double>>> rows;
    // Why the load stopped early; empty when it ran to its end.
    QString error;
};

// Splits the text at CR LF, LF or CR; the first empty line ends the table.
// Every comma ends a value, characters after a line's last comma are ignored.
// A value that is not a number or a line of more than FieldCount values
// stops the load: the rows before that line are kept and error says why.
EyeTable ParseEyeValues(const QString &consoleText);
