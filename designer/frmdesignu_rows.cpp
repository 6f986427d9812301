// Field row editing on the design surface: a drawn rectangle, an existing
// field or a pasted one through the row dialog, and the copy and paste of a
// field's size.
#include "application.h"
#include "controlhandler.h"
#include "designgeometry.h"
#include "designpictures.h"
#include "frmdesignu.h"
#include "frmsatiru.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

using namespace DesignGeometry;

TFrmDesign::RowValues TFrmDesign::ValuesOf(const TFrmSatir &d)
{
    RowValues v;
    v.arrangement = d.cmbduzen->currentIndex();
    v.values = d.cmbveriler->currentText();
    v.firstRow = d.edtbassat->text();
    v.lastRow = d.edtbitsat->text();
    v.firstColumn = d.edtbassutun->text();
    v.lastColumn = d.edtbitsutun->text();
    return v;
}

TFrmDesign::RowValues TFrmDesign::ValuesOf(const DefinitionRow &row, const QRect &r)
{
    RowValues v;
    v.arrangement = FormDefinition::IsHorizontal(row.YatDik) ? 1 : 0;
    v.values = row.Deger;
    const FieldNumbers shown = ShownNumbersOf(r);
    v.firstRow = QString::number(shown.TmBas);
    v.lastRow = QString::number(shown.TmBit);
    v.firstColumn = QString::number(shown.Sutunbas);
    v.lastColumn = QString::number(shown.SutunBit);
    return v;
}

// The field the menu was opened on, or else the current row's.
TFieldImage *TFrmDesign::menuField() const
{
    if (m_menuField && m_state.Image(m_menuField->Tag) == m_menuField)
        return m_menuField;
    return m_state.Image(m_state.CurrentRow);
}

void TFrmDesign::FMTSatrOlutur1Click()
{
    const bool newField = m_state.NewField;
    const bool paste = m_state.PasteMode;
    if (!newField && !paste) {
        TFieldImage *p = menuField();
        if (!p)
            return;
        m_state.CurrentRow = p->Tag;
        bevel1->setGeometry(EditSelection(p->geometry()));
    }
    DefinitionRow &e = m_state.Row(m_state.CurrentRow);
    FieldNumbers f;
    if (newField) {
        f = { m_state.DownRow, m_releasedRow, m_state.DownCol, m_releasedCol };
    } else if (paste) {
        // The copy is the handle's size; the pasted field has its field's.
        f = NumbersOfSelection(QRect(m_state.PasteX, m_state.PasteY, m_state.CopyWidth - 10, m_state.CopyHeight - 10),
                               m_state.TmOnLeft);
    } else {
        f = NumbersOfSelection(bevel1->geometry(), m_state.TmOnLeft);
    }
    // The dialog shows each pair in the order the field is read, as the file will.
    f = InReadingOrder(f, e.RowsBackward(), e.ColumnsBackward(), m_state.TmOnLeft);
    using FormDefinition::TwoDigits;
    e.TmBas = TwoDigits(f.TmBas);
    e.TmBit = TwoDigits(f.TmBit);
    e.Sutunbas = TwoDigits(f.Sutunbas);
    e.SutunBit = TwoDigits(f.SutunBit);
    m_state.ExistingField = !newField;

    TFrmSatir dialog(m_state, bevel1, this);
    dialog.edtbassat->setText(e.TmBas);
    dialog.edtbitsat->setText(e.TmBit);
    dialog.edtbassutun->setText(e.Sutunbas);
    dialog.edtbitsutun->setText(e.SutunBit);
    dialog.EdtAlanAd->setText(e.AlanAd);
    // Arranged as the reader program reads it ("Y" alone is horizontal); a
    // field just drawn or pasted, which has no arrangement yet, opens on "YATAY".
    const bool unarranged = !e.Source && e.YatDik.isEmpty();
    dialog.cmbduzen->setCurrentIndex(unarranged || FormDefinition::IsHorizontal(e.YatDik) ? 1 : 0);
    dialog.cmbveriler->setEditText(e.Deger);
    dialog.exec();

    const int row = m_state.CurrentRow;
    const auto picture = [&] { Alanolustur(row, QStringLiteral("Alan") + QString::number(row), ValuesOf(dialog)); };
    bool pictured = true;
    if (m_state.RowCancelled && paste) {
        // A cancelled paste leaves no row behind.
        m_state.Row(row).TmBas.clear();
        m_state.RowCancelled = false;
    } else if (m_state.RowCancelled) {
        pictured = RunCommand(picture);
    } else {
        // The picture covers the cells the confirmed numbers name: typed
        // numbers move and size the field.
        const DefinitionRow &r = m_state.Row(row);
        const QRect cells = CellsRect(ClampRowLabel(r.TmBas.toInt(), m_state.TmCount), ClampColumnLabel(r.Sutunbas.toInt()),
                                      ClampRowLabel(r.TmBit.toInt(), m_state.TmCount),
                                      ClampColumnLabel(r.SutunBit.toInt()), m_state.TmOnLeft);
        bevel1->setGeometry(cells);
        TFieldImage *existing = m_state.ExistingField ? m_state.Image(row) : nullptr;
        if (paste)
            m_state.ExistingField = false;
        pictured = RunCommand([&] {
            if (existing && existing->geometry() != cells) {
                existing->SetPicture(DesignPictures::WhitePicture(cells.size()));
                existing->setGeometry(cells);
                if (FHandler->Control() == existing)
                    FHandler->SetControl(existing);
            }
            picture();
        });
    }
    if (!pictured) {
        // A field whose picture could not be made is no field: its row goes,
        // as when its dialog is left with "Vazgeç".
        if (!m_state.Image(row))
            m_state.Row(row).TmBas.clear();
        m_state.RowCancelled = false;
    }
    bevel1->hide();
    m_state.NewField = false;
}

void TFrmDesign::HafzayaKopyala1Click()
{
    TFieldImage *p = menuField();
    if (!p)
        return;
    m_state.CopyAvailable = true;
    // The handle's size around that field.
    m_state.CopyWidth = p->width() + 10;
    m_state.CopyHeight = p->height() + 10;
}

void TFrmDesign::Popup1Popup() { HafzadanYaptr1->setEnabled(m_state.CopyAvailable); }

void TFrmDesign::HafzadanYaptr1Click()
{
    m_state.PasteMode = true;
    Label3->hide();
    m_state.NewField = false;
    m_state.FieldCount += 1;
    m_state.CurrentRow = m_state.FieldCount;
    FMTSatrOlutur1Click();
    m_state.PasteMode = false;
}
