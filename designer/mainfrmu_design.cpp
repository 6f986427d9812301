// The design driver: a definition laid out on the design surface, or a new
// form started with the first-row dialog; the grid rebuilt from what the
// surface's close wrote.
#include "application.h"
#include "designgeometry.h"
#include "definitionlayout.h"
#include "frmdesignu.h"
#include "frmilksatiru.h"
#include "frmsatiru.h"
#include "mainfrmu.h"
#include "strutils.h"

#include <QComboBox>
#include <QLineEdit>
#include <memory>

using namespace DesignGeometry;

void TMainFrm::Button1Click()
{
    // The header is built from the edits only when they can stand in it.
    if (!EdtTMSayi->text().isEmpty() && RefuseHeaderEdits(true))
        return;
    const bool ran = RunCommand([this] {
        if (!EdtTMSayi->text().isEmpty())
            GridToText();
        Design.StartRun();
        const QStringList lines = Memo2->Lines();
        if (lines.isEmpty()) {
            TFrmilkSatir first(Design, this);
            first.exec();
        } else {
            const QString header = lines.constFirst();
            const bool tmOnLeft = DefinitionLayout::HeaderTmOnLeft(header);
            Design.Row(0).TmBas = header;
            for (int c = 1; c < lines.size(); ++c) {
                Design.FieldCount += 1;
                Design.Row(c) = DefinitionLayout::ParseFieldLine(lines.at(c), tmOnLeft);
            }
            Design.TmCount = DefinitionLayout::HeaderTmCount(header);
            // Released however the load ends; a load that fails shows nothing and writes nothing back.
            auto surface = std::make_unique<TFrmDesign>(Design, this);
            auto rowDialog = std::make_unique<TFrmSatir>(Design, surface->bevel1, surface.get());
            const int height = LoadedPictureHeight(Design.TmCount);
            for (TImage *i : { surface->Image1, surface->Image3, surface->Image5 })
                i->resize(i->width(), height);
            Design.TmOnLeft = tmOnLeft;
            surface->ShowStrip();
            for (int n = 1; n <= Design.FieldCount; ++n) {
                const DefinitionRow row = Design.Row(n);
                if (!row.Present())
                    continue;
                using StrUtils::StrToInt;
                const int tmBas = StrToInt(row.TmBas);
                const int tmBit = StrToInt(row.TmBit);
                const int sutunbas = StrToInt(row.Sutunbas);
                const int sutunBit = StrToInt(row.SutunBit);
                const QRect r = PlacementOf(tmBas, tmBit, sutunbas, sutunBit, row.RowsBackward(), row.ColumnsBackward(),
                                            Design.TmCount, Design.TmOnLeft);
                surface->bevel1->setGeometry(r);
                Design.ExistingField = false;
                Design.NewField = true;
                rowDialog->cmbveriler->setEditText(row.Deger);
                rowDialog->cmbduzen->setCurrentIndex(row.YatDik == QLatin1String("D") ? 0 : 1);
                const FieldNumbers shown = ShownNumbersOf(surface->bevel1->geometry());
                rowDialog->edtbassat->setText(QString::number(shown.TmBas));
                rowDialog->edtbitsat->setText(QString::number(shown.TmBit));
                rowDialog->edtbassutun->setText(QString::number(shown.Sutunbas));
                rowDialog->edtbitsutun->setText(QString::number(shown.SutunBit));
                surface->Alanolustur(n, QStringLiteral("Alan") + QString::number(n), TFrmDesign::ValuesOf(*rowDialog));
            }
            Design.NewField = false;
            surface->exec();
        }
    });
    if (!ran)
        return;
    RunCommand([this] {
        TextToGrid();
        ComputeStarts();
    });
}
