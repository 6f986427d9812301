#pragma once
// What the design surface, the row dialogs, the design load and close and the
// printing share while a definition is designed. The main window owns the
// one instance and hands it to each of them.
#include <QList>
#include <QPointer>
#include <QString>

class TFieldImage;

// One entry of the definition rows: entry 0 holds the header line in TmBas,
// entries from 1 on one field each. An entry with an empty TmBas is absent.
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
    QString AlanAd;

    bool Present() const { return !TmBas.isEmpty(); }
    // The reading direction's rows or columns character is "2".
    bool RowsBackward() const { return OkumaYon.size() >= 1 && OkumaYon.at(0) == u'2'; }
    bool ColumnsBackward() const { return OkumaYon.size() >= 2 && OkumaYon.at(1) == u'2'; }
};

class TDesignState {
public:
    // The rows and pictures grow with the field numbers handed out, so no
    // number is ever refused or written past the end of a table.
    DefinitionRow &Row(int n);
    const DefinitionRow *RowIfAny(int n) const;
    int RowTableSize() const { return int(DefinitionRows.size()); }

    // The live picture of field n on the current surface, or none.
    TFieldImage *Image(int n) const;
    void SetImage(int n, TFieldImage *image);

    // The start of a design run: every row empty, no picture, FieldCount 0.
    void StartRun();

    QList<DefinitionRow> DefinitionRows{ DefinitionRow() };
    // Guarded: a picture of a closed surface reads as none.
    QList<QPointer<TFieldImage>> FieldImages;

    int FieldCount = 0;
    int CurrentRow = 0;
    bool NewField = false;
    bool ExistingField = false;
    bool RowCancelled = false;
    bool RowValid = false;
    bool PasteMode = false;
    bool CopyAvailable = false;
    int CopyWidth = 0;
    int CopyHeight = 0;
    int PasteX = 0;
    int PasteY = 0;
    int DownRow = 0;
    int DownCol = 0;
    QPointer<TFieldImage> SelectedField;
    bool ReverseText = false;
    int MouseX = 0;
    int MouseY = 0;
    bool TmOnLeft = false;
    int TmCount = 0;
};
