/*
 * Builds the operator messages for reader replies and field checks. CodeMessage picks a fixed text
 * by the reply's second byte, or else shows the raw reply with unprintable bytes in hex.
 * ErrorMessage adds a note about sheet bytes that came before the error, BrokenMessage words a
 * length mismatch three ways, and CheckMessage names the check a field's text failed.
 */
#include "sheetreading.h"
#include "strutils.h"

#include <QLocale>

namespace SheetReading {

namespace {

QString CodeMessage(const QByteArray &reply)
{
    // The code is the byte at index 1; a reply shorter than two bytes gives '\0', which falls to
    // the default branch.
    switch (reply.size() >= 2 ? reply.at(1) : '\0') {
    case '1': return QStringLiteral("Tepside Kağıt Yok");
    case '2': return QStringLiteral("İçeride Kağıt Var. Lütfen Optik Formları Kontorl Ediniz!.");
    case '3': return QStringLiteral("Dikkat Çıkışta Kağıt Var!.");
    case '4':
        return QStringLiteral("Optik Okuyucu Tepsideki Kagıdı Çekemedi Lütfen Giriş Tepsisini ve Kagıt miktarını Kontrol Ediniz!.");
    case '5': return QStringLiteral("Çift Kağıt Geçti; LÜTFEN OPTİK FORMLARI KONTROL EDİNİZ.");
    case '9':
        return QStringLiteral("Optik Form Üzerindeki Siyah İşaret Çizgileri Eksik Okundu; Son Geçen Optik Formu Kontrol Ediniz.");
    default: break;
    }
    // Any other reply still tells of an error: the operator sees it as it came.
    QString shown;
    // Shows the reply only up to its first CR, so the terminator and anything after it are left
    // out.
    for (const char c : reply) {
        if (c == '\r')
            break;
        // Bytes of 0x80 and above are negative as char and fail this test too; they show as two
        // upper-case hex digits in angle brackets, e.g. byte 0xFF gives "<FF>" and byte 7 gives
        // "<07>".
        if (c >= 0x20 && c < 0x7F)
            shown += QLatin1Char(c);
        else
            shown += QStringLiteral("<%1>").arg(quint8(c), 2, 16, QLatin1Char('0')).toUpper();
    }
    return QStringLiteral("Optik okuyucu bir hata bildirdi (cevap: \"%1\").\r\n"
                          "Son form okunmadı; lütfen formu tekrar okutun.")
        .arg(shown);
}

} // namespace

QString ErrorMessage(const QByteArray &reply, qsizetype before)
{
    const QString message = CodeMessage(reply);
    // A count of zero or below adds nothing; with before 120 a second line names the 120 bytes of
    // the lost sheet.
    if (before <= 0)
        return message;
    return message
        + QStringLiteral("\r\nHatadan önce bir formun %1 baytı geldi: bu form okunmadı; lütfen formu tekrar okutun.").arg(before);
}

QString BrokenMessage(qsizetype received, qsizetype sheetLength)
{
    const QString head = QStringLiteral("Optik okuyucudan gelen cevap bozuk: %1 bayt geldi, ").arg(received);
    // Exactly a sheet's length means only the closing CR was missing; more may cover several
    // sheets, so all sheets after the last one read must be fed again; fewer loses only the last
    // sheet.
    if (received == sheetLength)
        return head
            + QStringLiteral("bir form da %1 bayttır, ama bu cevap bir form gibi CR ile bitmiyor.\r\n"
                             "Son form okunmadı; lütfen formu tekrar okutun.")
                  .arg(sheetLength);
    if (received > sheetLength)
        return head
            + QStringLiteral("%1 bayt bekleniyordu.\r\n"
                             "Bu cevap bir formdan uzun: birden fazla form okunmamış olabilir. Lütfen son okunan "
                             "formdan sonra geçen formların hepsini tekrar okutun.")
                  .arg(sheetLength);
    return head
        + QStringLiteral("%1 bayt bekleniyordu.\r\nSon form okunmadı; lütfen formu tekrar okutun.").arg(sheetLength);
}

QString CheckMessage(const QString &kontrol, const QString &text)
{
    if (kontrol == QLatin1String("S")) {
        // The separator is the system locale's first decimal-point character, so "3,5" passes
        // under a comma locale and fails under a dot one; an empty text has no digits and fails.
        if (!StrUtils::IsFloatText(text, QLocale::system().decimalPoint().at(0)))
            return QStringLiteral("Sayısal Veri Kontrolü");
    } else if (kontrol == QLatin1String("B")) {
        if (text.contains(u' '))
            return QStringLiteral("Boşluk Kontrolü");
    } else if (kontrol == QLatin1String("*")) {
        if (text.contains(u'*'))
            return QStringLiteral("Yıldız Kontolü");
    }
    // Any other check letter, an empty one included, never fails.
    return QString();
}

} // namespace SheetReading
