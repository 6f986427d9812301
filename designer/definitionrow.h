#pragma once
// One entry of the definition rows while a definition is designed (entry 0
// holds the header line in TmBas). An entry with an empty TmBas is absent.
#include "formdefinition.h"

#include <QRect>
#include <QString>
#include <optional>

struct DefinitionRow {
    QString TmBas;
    QString TmBit;
    QString Sutunbas;
    QString SutunBit;
    QString HSabit;
    QString YatDik;
    QString Deger;
    QString XSabit;
    QString OkumaYon; // rows then columns: "1" forward, "2" backward; empty reads as "11"
    QString AlanAd;   // without brackets

    // A loaded field: the definition's row it shows, the field as the
    // definition holds it, and where its picture was placed with which
    // direction. A picture still there keeps the field's own numbers at the
    // close, also those off the sheet that the picture cannot show.
    qsizetype SourceRow = -1;
    std::optional<FieldDefinition> Source;
    QRect Placed;
    QString PlacedDirection;

    bool Present() const { return !TmBas.isEmpty(); }
    // The reading direction's rows or columns character is "2".
    bool RowsBackward() const { return OkumaYon.size() >= 1 && OkumaYon.at(0) == u'2'; }
    bool ColumnsBackward() const { return OkumaYon.size() >= 2 && OkumaYon.at(1) == u'2'; }
};
