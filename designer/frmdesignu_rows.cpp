// Field row editing on the design surface: a drawn rectangle, an existing
// field or a pasted one through the row dialog, and the copy and paste of a
// field's size.
#include "application.h"
#include "controlhandler.h"
#include "designgeometry.h"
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
        f.TmBas = m_state.DownRow;
        f.TmBit = m_releasedRow;
        f.Sutunbas = m_state.TmOnLeft ? m_state.DownCol : m_releasedCol;
        f.SutunBit = m_state.TmOnLeft ? m_releasedCol : m_state.DownCol;
    } else if (paste) {
        f = NumbersOfSelection(QRect(m_state.PasteX, m_state.PasteY, m_state.CopyWidth, m_state.CopyHeight),
                               m_state.TmOnLeft);
    } else {
        f = NumbersOfSelection(bevel1->geometry(), m_state.TmOnLeft);
    }
    using DefinitionLayout::TwoDigits;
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
    dialog.cmbduzen->setCurrentIndex(e.YatDik == QLatin1String("D") ? 0 : 1);
    dialog.cmbveriler->setEditText(e.Deger);
    dialog.exec();

    const int row = m_state.CurrentRow;
    const auto picture = [&] { Alanolustur(row, QStringLiteral("Alan") + QString::number(row), ValuesOf(dialog)); };
    bool pictured = true;
    if (paste) {
        if (m_state.RowCancelled) {
            // A cancelled paste leaves no row behind.
            m_state.Row(row).TmBas.clear();
            m_state.RowCancelled = false;
        } else {
            // The pasted field's picture covers the cells its confirmed numbers name.
            const DefinitionRow &r = m_state.Row(row);
            bevel1->setGeometry(CellsRect(ClampRowLabel(r.TmBas.toInt(), m_state.TmCount),
                                          ClampColumnLabel(r.Sutunbas.toInt()),
                                          ClampRowLabel(r.TmBit.toInt(), m_state.TmCount),
                                          ClampColumnLabel(r.SutunBit.toInt()), m_state.TmOnLeft));
            m_state.ExistingField = false;
            pictured = RunCommand(picture);
        }
    } else {
        pictured = RunCommand(picture);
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
