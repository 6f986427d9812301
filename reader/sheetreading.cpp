/*
 * Turns a reader's reply into the text shown to the operator, and runs a field's check on the text
 * read for it. An empty string from either function means there is nothing to report. The number
 * check takes its decimal point from the system locale.
 */
#include "sheetreading.h"

#include <QLocale>

namespace SheetReading {

QString ErrorMessage(const QByteArray &reply)
{
    // The code sits in the second byte, so a shorter reply gives no message; so does any code
    // other than 1 to 5 and 9.
    if (reply.size() < 2)
        return QString();
    switch (reply.at(1)) {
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
    return QString();
}

bool IsNumber(const QString &text, QChar decimalSeparator)
{
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n && text.at(i) == u' ')
        ++i;
    qsizetype end = n;
    while (end > i && text.at(end - 1) == u' ')
        --end;
    if (i < end && (text.at(i) == u'+' || text.at(i) == u'-'))
        ++i;
    int digits = 0;
    bool separator = false;
    for (; i < end; ++i) {
        const QChar c = text.at(i);
        if (c >= u'0' && c <= u'9') {
            ++digits;
        } else if (c == decimalSeparator && !separator) {
            separator = true;
        } else {
            break;
        }
    }
    // A sign or separator alone, such as "-,", has no digits and fails.
    if (digits == 0)
        return false;
    if (i < end && (text.at(i) == u'E' || text.at(i) == u'e')) {
        ++i;
        if (i < end && (text.at(i) == u'+' || text.at(i) == u'-'))
            ++i;
        int expDigits = 0;
        while (i < end && text.at(i) >= u'0' && text.at(i) <= u'9') {
            ++i;
            ++expDigits;
        }
        // An E with no digits after it, as in "12e", fails.
        if (expDigits == 0)
            return false;
    }
    // With ',' as separator, " -1,5e3 " is trimmed, the sign is skipped, "1,5" is read, then "e3",
    // and i reaches end: true.
    return i == end;
}

QString CheckMessage(const QString &kontrol, const QString &text)
{
    // Only "S", "B" and "*" name a check; any other code lets every text pass.
    if (kontrol == QLatin1String("S")) {
        if (!IsNumber(text, QLocale::system().decimalPoint().at(0)))
            return QStringLiteral("Sayısal Veri Kontrolü");
    } else if (kontrol == QLatin1String("B")) {
        if (text.contains(u' '))
            return QStringLiteral("Boşluk Kontrolü");
    } else if (kontrol == QLatin1String("*")) {
        if (text.contains(u'*'))
            return QStringLiteral("Yıldız Kontolü");
    }
    return QString();
}

} // namespace SheetReading
