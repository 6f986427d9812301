#pragma once
// The files of both programs are Windows-1254 text.
#include <QByteArray>
#include <QString>

namespace Ansi {
// Windows-1254 through the platform's converter, or through the code page's
// own table where the platform has none; never another code page.
QString decode(const QByteArray &bytes);
QByteArray encode(const QString &text);

// The code page's own table. Bytes the code page leaves unassigned stand for
// the control characters of the same number, as on Windows; characters
// outside the code page are encoded as "?".
QString DecodeBuiltIn(const QByteArray &bytes);
QByteArray EncodeBuiltIn(const QString &text);

// The first character of text that the code page cannot hold (the whole
// character, also one written with two UTF-16 units); empty when it holds
// every one.
QString FirstNotEncodable(const QString &text);

// A whole Windows-1254 text file; throws EFOpenError ("Cannot open file ...")
// also where no regular file stands.
QString ReadFile(const QString &path);

// The same file's bytes as they stand.
QByteArray ReadFileBytes(const QString &path);

// The file-open error for path with the system's reason.
QString OpenErrorText(const QString &path, const QString &reason);
} // namespace Ansi
