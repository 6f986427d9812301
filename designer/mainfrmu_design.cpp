// The design driver: the definition laid out on the design surface, or a new
// form started with the first-row dialog; the definition then takes what the
// surface's close made of its fields.
#include "application.h"
#include "designgeometry.h"
#include "designrows.h"
#include "frmdesignu.h"
#include "errors.h"
#include "frmilksatiru.h"
#include "inputchecks.h"
#include "mainfrmu.h"

#include <QLineEdit>
#include <memory>

using namespace DesignGeometry;

void TMainFrm::Button1Click()
{
    // The header is taken from the edits only when they can stand in it.
    if (!EdtTMSayi->text().isEmpty() && RefuseHeaderEdits())
        return;
    if (RunCommand([this] { designRun(); }))
        Edit1->clear();
    TextToGrid();
}

void TMainFrm::designRun()
{
    if (!EdtTMSayi->text().isEmpty())
        GridToText();
    Design.StartRun();
    if (!Definition.HasHeader()) {
        TFrmilkSatir first(Design, this);
        first.exec();
        if (!Design.Row(0).Present())
            return;
        Definition.NewForm(FormDefinition::ParseHeader(FormDefinition::SplitFields(Design.Row(0).TmBas)));
    } else {
        const FormHeader &header = Definition.Header();
        // The surface has rows 1 to 99, also when the count was emptied by hand.
        if (const QString problem = InputChecks::NumberProblem(QStringLiteral("TM Sayısı"), QString::number(header.TmSay),
                                                               1, InputChecks::MaxCount);
            !problem.isEmpty())
            throw EAppError(problem);
        Design.Row(0).TmBas = Definition.Lines().constFirst();
        Design.TmCount = header.TmSay;
        Design.TmOnLeft = DefinitionModel::MarksOnLeft(header.TmYon);
        const QList<DesignedField> &rows = Definition.Rows();
        for (qsizetype i = 0; i < rows.size(); ++i) {
            if (rows.at(i).empty)
                continue;
            Design.FieldCount += 1;
            Design.Row(Design.FieldCount) = DesignRows::RowOf(rows.at(i), i, Design.TmOnLeft);
        }
        // Released however the load ends; a load that fails shows nothing and changes nothing.
        auto surface = std::make_unique<TFrmDesign>(Design, this);
        const int height = LoadedPictureHeight(Design.TmCount);
        for (TImage *i : { surface->Image1, surface->Image3, surface->Image5 })
            i->resize(i->width(), height);
        surface->ShowStrip();
        for (int n = 1; n <= Design.FieldCount; ++n) {
            DefinitionRow &row = Design.Row(n);
            const QRect r = DesignRows::PictureRect(row, Design.TmCount, Design.TmOnLeft);
            row.Placed = r;
            row.PlacedDirection = row.OkumaYon;
            surface->bevel1->setGeometry(r);
            Design.ExistingField = false;
            Design.NewField = true;
            surface->Alanolustur(n, QStringLiteral("Alan") + QString::number(n), TFrmDesign::ValuesOf(row, r));
        }
        Design.NewField = false;
        surface->exec();
    }
    // The fields as the close left them, each one unchanged kept as it was.
    QList<DesignedField> fields;
    for (int n = 1; n <= Design.FieldCount; ++n) {
        const DefinitionRow &row = Design.Row(n);
        if (row.Present())
            fields << Definition.Revised(row.SourceRow, DesignRows::FieldOf(row), row.OkumaYon);
    }
    Definition.SetRows(fields);
}
