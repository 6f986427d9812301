/*
 * Converts between a field line of the definition text and a DefinitionRow. ParseFieldLine reads
 * fixed character positions and the bracketed name. CloseLine joins a row back into '='-separated
 * fields, puts '=X=[' before the name and ends with ']~' and the reading direction. The header
 * helpers supply the mark count and side that the direction fallback needs.
 */
#include "designlines.h"
#include "definitiontext.h"
#include "designgeometry.h"
#include "strutils.h"

#include <QRegularExpression>

using DefinitionText::Copy;

namespace DesignLines {

int HeaderTmCount(const QString &header) { return StrUtils::StrToInt(Copy(header, 1, 2)); }

bool HeaderTmOnLeft(const QString &header) { return Copy(header, 9, 1) == QLatin1String("T"); }

DefinitionRow ParseFieldLine(const QString &line, bool tmOnLeft)
{
    DefinitionRow r;
    r.TmBas = Copy(line, 1, 2);
    r.TmBit = Copy(line, 4, 2);
    r.Sutunbas = Copy(line, 7, 2);
    r.SutunBit = Copy(line, 10, 2);
    r.HSabit = Copy(line, 13, 1);
    r.YatDik = Copy(line, 15, 1);
    r.Deger = DefinitionText::CellsFromLine(line)[DefinitionText::ColValues];
    // After the values' "=X=" up to a "~".
    const qsizetype xs = 16 + r.Deger.size() + 3;
    const qsizetype tilde = line.indexOf(u'~', xs);
    r.XSabit = xs < line.size() ? line.mid(xs, tilde < 0 ? -1 : tilde - xs) : QString();
    r.AlanAd = DefinitionText::BracketText(line);

    // A match means the line carries a direction: the two digits after ']~', or an empty one for
    // ']~' alone. The '$' requires nothing after them.
    static const QRegularExpression suffix(QStringLiteral("\\]~([0-9]{2})?$"));
    const QRegularExpressionMatch m = suffix.match(line);
    if (m.hasMatch()) {
        r.OkumaYon = m.captured(1);
    } else {
        using StrUtils::StrToIntDef;
        // A pair that is not a number counts as 0 here.
        r.OkumaYon = DesignGeometry::DirectionFromPairs(StrToIntDef(r.TmBas, 0), StrToIntDef(r.TmBit, 0),
                                                        StrToIntDef(r.Sutunbas, 0), StrToIntDef(r.SutunBit, 0), tmOnLeft);
    }
    return r;
}

QString CloseNumber(int n)
{
    const QString s = QString::number(n);
    // For example, 7 becomes '07' and 12 stays '12'. -3 already has two characters and is left as
    // it is.
    return s.size() == 1 ? u'0' + s : s;
}

QString CloseLine(const DefinitionRow &r)
{
    return r.TmBas + u'=' + r.TmBit + u'=' + r.Sutunbas + u'=' + r.SutunBit + u'=' + r.HSabit + u'=' + r.YatDik + u'='
        + r.Deger + QLatin1String("=X=[") + r.AlanAd + QLatin1String("]~") + r.OkumaYon;
}

} // namespace DesignLines
