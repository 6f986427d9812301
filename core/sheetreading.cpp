#include "sheetreading.h"
#include "strutils.h"

#include <QLocale>

namespace SheetReading {

QString ErrorMessage(const QByteArray &reply)
{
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

QString CheckMessage(const QString &kontrol, const QString &text)
{
    if (kontrol == QLatin1String("S")) {
        if (!StrUtils::IsFloatText(text, QLocale::system().decimalPoint().at(0)))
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
