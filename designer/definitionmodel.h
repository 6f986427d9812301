#pragma once
// The definition under design, as the reader program reads it: one header and
// the rows of the grid, each a field or an empty row. Every window of the
// designer shows this model and sends its changes here; lengths, starts and
// the text to save are computed from it.
#include "formdefinition.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

// One row of the definition.
struct DesignedField {
    FieldDefinition field;
    // A grid row that holds no field (added with "Satır Ekle"); it writes no line.
    bool empty = false;
    // The line the field was read from, written back as long as the field is
    // as it was read, so that an unchanged field keeps every byte; empty for
    // a field made or changed in the designer.
    QString line;
    // The reading direction the last design gave the field ("11" to "22");
    // empty: the one the order of its pairs gives.
    QString direction;
};

class TDefinitionModel : public QObject {
    Q_OBJECT
public:
    explicit TDefinitionModel(QObject *parent = nullptr);

    // No header yet: the state at start and after "Yeni Form".
    bool HasHeader() const { return m_hasHeader; }
    const FormHeader &Header() const { return m_header; }
    const QList<DesignedField> &Rows() const { return m_rows; }
    // The field rows, empty rows left out, as the reader program has them.
    FormDefinition::Definition Definition() const;

    // A definition file's bytes, read as the reader program reads them: blank
    // lines and blanks at either end of the file are no lines, numbers are
    // trimmed, "Y" alone is horizontal, the trailing fields are kept. Throws
    // EConvertError with the reader's message at the first number that does
    // not convert; the model then stays as it was.
    void Open(const QByteArray &bytes);
    // No header and no row.
    void Clear();
    // A header of the designer's own (a new form); no row.
    void NewForm(const FormHeader &header);
    // The header as the operator changed it; the line it was read from stays
    // while it is the same header.
    void SetHeader(const FormHeader &header);
    // The rows as a design left them (see Revised).
    void SetRows(const QList<DesignedField> &rows);
    void AddEmptyRow();
    // Removes row i; the only row is emptied instead.
    void RemoveRow(qsizetype i);
    // Moves row from so that it ends up at to.
    void MoveRow(qsizetype from, qsizetype to);

    // Row `source` (or none: -1) with field as a design left it: the row as it
    // was, line and all, when the field is unchanged.
    DesignedField Revised(qsizetype source, const FieldDefinition &field, const QString &direction) const;

    // Start of each row in the data line (0 for an empty row).
    QList<qint64> Starts() const;
    // The definition's lines as "Kaydet" writes them: each line read and not
    // changed as it was read, the others in the designer's layout.
    QStringList Lines() const;
    // The file "Kaydet" writes: the bytes opened when no line has changed,
    // else the lines, CR LF after each.
    QByteArray FileBytes() const;
    // What the reader program would read otherwise in bytes than this model
    // holds, one text per line ("3. satır ..."); empty when it reads the same.
    QStringList Misreadings(const QByteArray &bytes) const;

signals:
    void Changed();

private:
    void changed();

    bool m_hasHeader = false;
    FormHeader m_header;
    QString m_headerLine; // the line the header was read from, while unchanged
    QList<DesignedField> m_rows;
    QByteArray m_openedBytes;
    QStringList m_openedLines;
};

namespace DefinitionModel {

// The name as the grid and the row dialog show it: without the brackets the
// line gives it.
QString ShownName(const QString &alanAd);
// The field name a shown name stands for: as it was when the shown name is
// unchanged, else the shown name in brackets.
QString AlanAdOf(const QString &shownName, const QString &before);

// The designer's side of the marks: "T" (as its own files write it, also
// with the "=" an empty form name leaves behind it) is the left.
bool MarksOnLeft(const QString &tmYon);

// A field drawn in the designer: its fixed letters.
FieldDefinition NewField();

} // namespace DefinitionModel
