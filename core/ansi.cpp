/*
 * Converts between the code page's bytes and text. decode and encode use the platform's converter
 * when it has the code page and the built-in table otherwise, and both paths write "?" for a
 * character the page cannot hold. ReadFile first checks that the path is a regular file, then
 * reads the bytes and decodes them; any failure throws EFOpenError with the reason.
 */
#include "ansi.h"
#include "errors.h"
#include "regularfile.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <iterator>

namespace Ansi {

namespace {

constexpr const char *CodePage = "windows-1254";

// Bytes 80 to FF; the rest is ASCII.
constexpr char16_t High[128] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x008E, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x009E, 0x0178,
    0x00A0, 0x00A1, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7, 0x00A8, 0x00A9, 0x00AA, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF,
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x00B9, 0x00BA, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00BF,
    0x00C0, 0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7, 0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD, 0x00CE, 0x00CF,
    0x011E, 0x00D1, 0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x00D7, 0x00D8, 0x00D9, 0x00DA, 0x00DB, 0x00DC, 0x0130, 0x015E, 0x00DF,
    0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7, 0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00EC, 0x00ED, 0x00EE, 0x00EF,
    0x011F, 0x00F1, 0x00F2, 0x00F3, 0x00F4, 0x00F5, 0x00F6, 0x00F7, 0x00F8, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x0131, 0x015F, 0x00FF,
};

// The byte that holds u, or -1 where the code page has none.
int ByteOf(char16_t u)
{
    // ASCII maps to itself. Anything else is a linear search of the 128 high entries, and the
    // position found gives the byte 0x80 plus that index.
    if (u < 0x80)
        return u;
    const auto *hit = std::find(std::begin(High), std::end(High), u);
    return hit == std::end(High) ? -1 : 0x80 + int(hit - std::begin(High));
}

// The UTF-16 units of the character at i: two for a surrogate pair.
qsizetype UnitsAt(const QString &text, qsizetype i)
{
    // A high surrogate followed by a low one counts as one character; a lone half counts as one
    // unit.
    return text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate() ? 2 : 1;
}

bool PlatformHasCodePage()
{
    // Checked once per process, on the first call; the static keeps the result.
    static const bool has = QStringDecoder(CodePage).isValid() && QStringEncoder(CodePage).isValid();
    return has;
}

} // namespace

QString DecodeBuiltIn(const QByteArray &bytes)
{
    // Each byte becomes exactly one UTF-16 unit, so the text is sized to the byte count up front
    // and filled in place.
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (const char c : bytes) {
        const auto b = quint8(c);
        *out++ = QChar(b < 0x80 ? char16_t(b) : High[b - 0x80]);
    }
    return text;
}

QByteArray EncodeBuiltIn(const QString &text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int b = ByteOf(text.at(i).unicode());
        if (b >= 0) {
            bytes += char(b);
            continue;
        }
        // One "?" for a character, also one written with two UTF-16 units.
        i += UnitsAt(text, i) - 1;
        bytes += '?';
    }
    return bytes;
}

QString FirstNotEncodable(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i)
        if (ByteOf(text.at(i).unicode()) < 0)
            return text.mid(i, UnitsAt(text, i));
    return QString();
}

QString decode(const QByteArray &bytes)
{
    if (!PlatformHasCodePage())
        return DecodeBuiltIn(bytes);
    // A fresh decoder for each call, so no state carries over from an earlier text.
    QStringDecoder d(CodePage);
    return d.decode(bytes);
}

QByteArray encode(const QString &text)
{
    if (!PlatformHasCodePage())
        return EncodeBuiltIn(text);
    QStringEncoder e(CodePage);
    const QByteArray bytes = e.encode(text);
    // A character outside the code page is "?" here too, as on Windows.
    return e.hasError() ? EncodeBuiltIn(text) : bytes;
}

QString OpenErrorText(const QString &path, const QString &reason)
{
    return QStringLiteral("Cannot open file \"%1\". %2").arg(QDir::toNativeSeparators(path), reason);
}

QString ReadFile(const QString &path) { return decode(ReadFileBytes(path)); }

QByteArray ReadFileBytes(const QString &path)
{
    // A non-empty problem from RegularFile stops the read before the file is opened, and its text
    // becomes the reason shown.
    const QString problem = RegularFile::Problem(path);
    if (!problem.isEmpty())
        throw EFOpenError(OpenErrorText(path, problem));
    QFile f(path);
    QByteArray bytes;
    if (f.open(QIODevice::ReadOnly))
        bytes = f.readAll();
    // Catches a failed open as well as an error reported after readAll.
    if (!f.isOpen() || f.error() != QFileDevice::NoError)
        throw EFOpenError(OpenErrorText(path, f.errorString()));
    return bytes;
}

} // namespace Ansi
