#pragma once
// What the design surface, the row dialogs, the design load and close and the
// printing share while a definition is designed. The main window owns the
// one instance and hands it to each of them.
#include "definitionrow.h"

#include <QList>
#include <QPointer>
#include <QString>

class TFieldImage;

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

    // The highest field number handed out in this design run; the next new
    // field gets FieldCount + 1. Set to 0 by StartRun, counted up by the design
    // load (one per line), a finished rectangle (Image1EndDock) and a paste;
    // read by the picture routine (the row a cancelled new field drops), the
    // close and the printing (rows 1 to FieldCount).
    int FieldCount = 0;
    // The row being edited: the row dialog presets its direction from it and
    // its "Devam" writes it. Set by a finished rectangle and a paste (the new
    // number), a press or click on a field picture and the picture routine (the
    // picture's Tag), the row editing of an existing field; read by the row
    // dialog, the row editing and the picture routine.
    int CurrentRow = 0;
    // The row editing runs for a rectangle just drawn with the mouse (or a
    // loaded line): its numbers come from the pressed and released cells.
    // Set by Image1EndDock and the design load; cleared at the end of the row
    // editing, by the paste and once the loaded pictures stand; read by the
    // row editing and the picture routine.
    bool NewField = false;
    // The picture routine only redraws the picture the table holds for the
    // row, it makes none. Set by the row editing (the opposite of NewField),
    // the row dialog's "Vazgeç" (true), a confirmed paste and the design load
    // (false); read by the picture routine before each call.
    bool ExistingField = false;
    // The row dialog was left with "Vazgeç". Set by the row dialog; read and
    // cleared by the picture routine (no picture, a new row dropped) and by
    // the paste (its row dropped).
    bool RowCancelled = false;
    // The row dialog's last "Devam" passed every check and wrote the row. Set
    // false at the start of each "Devam" and true when it writes; nothing
    // reads it after the dialog, which closes itself.
    bool RowValid = false;
    // "Hafızadan Yapıştır" is running the row editing, whose numbers then come
    // from the paste point and the copied size. Set and cleared by the paste,
    // cleared by a finished rectangle and the field menu's edit; read by the
    // row editing.
    bool PasteMode = false;
    // "Hafızaya Kopyala" was used on this surface. Cleared when a surface is
    // made, set by the copy; read when the sheet's menu opens (enables the paste).
    bool CopyAvailable = false;
    // The copied field's size plus the handle's 10 pixels; set by the copy,
    // read by the paste while CopyAvailable.
    int CopyWidth = 0;
    int CopyHeight = 0;
    // Sheet coordinates of the last release (or right press, which opens the
    // menu) of a button other than the left over the sheet: the paste point.
    int PasteX = 0;
    int PasteY = 0;
    // The row and column labels at the left press that starts a rectangle;
    // set by Image1MouseDown, read while the rectangle grows and by the row
    // editing of the new field.
    int DownRow = 0;
    int DownCol = 0;
    // The field picture last clicked; set by Image2Click, read and cleared by
    // the deletion ("Alan Sil" and the Delete key); none after StartRun.
    QPointer<TFieldImage> SelectedField;
    // Draw the value characters from the last one; set by the picture
    // routine from the row's reading direction, read by it while it draws.
    bool ReverseText = false;
    // The last mouse position over the sheet picture (sheet coordinates); set
    // on every move, press and release there, read by Surukle for the labels.
    int MouseX = 0;
    int MouseY = 0;
    // The timing marks are on the left (header letter "T", first-row choice
    // "SOLDA"). Set by the design load and the first-row dialog; read by the
    // surface (strip, column labels, rectangles), the row editing, the close
    // and the printing.
    bool TmOnLeft = false;
    // The sheet's timing-mark rows (header characters 1 and 2, or the
    // first-row dialog's count). Set by the design load and the first-row
    // dialog before the surface is made; read by the surface (bubble rows,
    // handle limits, clamps), the row dialog (its row range and limits), the
    // row editing and the close.
    int TmCount = 0;
};
