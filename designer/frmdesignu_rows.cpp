// Field row editing on the design surface: a drawn rectangle, an existing
// field or a pasted one through the row dialog, and the copy and paste of a
// field's size.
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

static QString twoCharacters(int n)
{
    const QString s = QString::number(n);
    return s.size() < 2 ? u'0' + s : s;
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
        const QRect g = p->geometry();
        bevel1->setGeometry(Trunc(g.left()) * Pitch, Nearest(g.top()) * Pitch, g.width(), g.height());
    }
    DefinitionRow &e = m_state.Row(m_state.CurrentRow);
    int tmBas, tmBit, sutunbas, sutunBit;
    if (newField) {
        tmBas = m_state.DownRow;
        tmBit = m_releasedRow;
        sutunbas = m_state.TmOnLeft ? m_state.DownCol : m_releasedCol;
        sutunBit = m_state.TmOnLeft ? m_releasedCol : m_state.DownCol;
    } else {
        const int x = paste ? m_state.PasteX : bevel1->x();
        const int y = paste ? m_state.PasteY : bevel1->y();
        const int w = paste ? m_state.CopyWidth : bevel1->width();
        const int h = paste ? m_state.CopyHeight : bevel1->height();
        tmBas = Trunc(y) + 1;
        tmBit = Trunc(y + h);
        if (m_state.TmOnLeft) {
            sutunbas = Nearest(x);
            sutunBit = Nearest(x + w) - 1;
        } else {
            sutunBit = 51 - Trunc(x);
            sutunbas = 52 - Trunc(x + w);
        }
    }
    e.TmBas = twoCharacters(tmBas);
    e.TmBit = twoCharacters(tmBit);
    e.Sutunbas = twoCharacters(sutunbas);
    e.SutunBit = twoCharacters(sutunBit);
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

    if (paste) {
        if (m_state.RowCancelled) {
            // A cancelled paste leaves no row behind.
            m_state.Row(m_state.CurrentRow).TmBas.clear();
            m_state.RowCancelled = false;
        } else {
            // The pasted field's picture covers the cells its confirmed numbers name.
            const DefinitionRow &r = m_state.Row(m_state.CurrentRow);
            bevel1->setGeometry(CellsRect(ClampRowLabel(r.TmBas.toInt(), m_state.TmCount),
                                          ClampColumnLabel(r.Sutunbas.toInt()),
                                          ClampRowLabel(r.TmBit.toInt(), m_state.TmCount),
                                          ClampColumnLabel(r.SutunBit.toInt()), m_state.TmOnLeft));
            m_state.ExistingField = false;
            Alanolustur(m_state.CurrentRow, QStringLiteral("Alan") + QString::number(m_state.CurrentRow), ValuesOf(dialog));
        }
    } else {
        Alanolustur(m_state.CurrentRow, QStringLiteral("Alan") + QString::number(m_state.CurrentRow), ValuesOf(dialog));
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
