#include "datafile.h"
#include "ansi.h"
#include "savefile.h"
#include "strutils.h"

namespace DataFile {

namespace {

// A character that shows as itself between quotes; a blank, a mark that
// joins the quote, a format character or half a surrogate pair does not.
bool ShowsAlone(char32_t code)
{
    switch (QChar::category(code)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Other_PrivateUse:
    case QChar::Other_NotAssigned:
        return false;
    default:
        return true;
    }
}

// The first character of text that the code page cannot hold, named so that
// the operator sees it; empty when there is none.
QString ForeignCharacter(const QString &text)
{
    const QString foreign = Ansi::FirstNotEncodable(text);
    if (foreign.isEmpty())
        return QString();
    const char32_t code = foreign.size() == 2 ? QChar::surrogateToUcs4(foreign.at(0), foreign.at(1)) : foreign.at(0).unicode();
    return ShowsAlone(code) ? u'"' + foreign + u'"' : QStringLiteral("U+%1").arg(uint(code), 4, 16, QChar(u'0')).toUpper();
}

} // namespace

bool IsBareName(const QString &name)
{
    return !name.contains(u'/') && !name.contains(u'\\') && !name.contains(QChar(0));
}

QByteArray Encode(const QStringList &lines)
{
    if (lines.isEmpty() || (lines.size() == 1 && lines.constFirst().isEmpty()))
        return QByteArray();
    return SaveFile::EncodeLines(lines);
}

void Save(const QString &path, const QStringList &lines) { SaveFile::Write(path, Encode(lines)); }

QStringList Load(const QString &path) { return StrUtils::SplitLines(Ansi::ReadFile(path)); }

QString ConstantProblem(const QString &alanAd, const QString &sabit)
{
    const QString what = (StrUtils::Trim(alanAd).isEmpty() ? QString() : alanAd + QStringLiteral(" alanı için girilen "))
        + QStringLiteral("Sabit");
    if (StrUtils::HasControlCharacter(sabit))
        return what
            + QStringLiteral(" içinde satır sonu, sekme gibi kontrol karakterleri kullanılamaz: "
                             "veri dosyasında her form tek bir satırdır.");
    const QString foreign = ForeignCharacter(sabit);
    if (foreign.isEmpty())
        return QString();
    return what + QStringLiteral(" içinde %1 karakteri kullanılamaz: veri dosyası bu karakteri tutamaz.").arg(foreign);
}

QString LineProblem(const QString &line)
{
    const QString foreign = ForeignCharacter(line);
    if (foreign.isEmpty())
        return QString();
    return QStringLiteral("Veri satırlarında %1 karakteri kullanılamaz: veri dosyası bu karakteri tutamaz. "
                          "Karakter listeye girilmedi.")
        .arg(foreign);
}

} // namespace DataFile
