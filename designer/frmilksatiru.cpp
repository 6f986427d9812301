#include "frmilksatiru.h"
#include "application.h"
#include "definitiontext.h"
#include "designercontrols.h"
#include "designgeometry.h"
#include "frmdesignu.h"
#include "inputchecks.h"
#include "mainfrmu.h"
#include "strutils.h"
#include "typedcombo.h"
#include "windowplace.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>

#include <memory>

namespace {

constexpr int ClientWidth = 323;
constexpr int ClientHeight = 83;
constexpr int EditHeight = 21;

// Neither button is pressed by Enter.
QPushButton *button(QWidget *parent, const char *name, const QString &caption, int x, int y)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    b->setGeometry(x, y, 75, 25);
    return b;
}

void setHeight(TImage *image, int height) { image->resize(image->width(), height); }

} // namespace

TFrmilkSatir::TFrmilkSatir(TDesignState &state, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_state(state)
{
    setObjectName(QStringLiteral("FrmilkSatir"));
    setWindowTitle(QStringLiteral("FMT İlk Satır Ayarları"));
    setFixedSize(ClientWidth, ClientHeight);
    CentreOnFirstShow(this);
    buildWindow();
}

// Controls are made in tab order.
void TFrmilkSatir::buildWindow()
{
    Label1 = PlacedLabel(this, "Label1", QStringLiteral("Satır Sayısı:"), 8, 36);
    edttmsay = PlacedEdit(this, "edttmsay", QStringLiteral("60"), QRect(78, 32, 33, EditHeight));
    Label2 = PlacedLabel(this, "Label2", QStringLiteral("Sütun Sayısı:"), 8, 62);
    edtsutunsay = PlacedEdit(this, "edtsutunsay", QStringLiteral("48"), QRect(78, 58, 33, EditHeight));

    Label3 = PlacedLabel(this, "Label3", QStringLiteral("TM Çizgileri:"), 132, 38);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    MakeTypedCombo(ComboBox1);
    ComboBox1->addItems({ QStringLiteral("SAĞDA"), QStringLiteral("SOLDA") });
    ComboBox1->setCurrentIndex(1);
    ComboBox1->setGeometry(132, 55, 85, EditHeight);

    Button1 = button(this, "Button1", QStringLiteral("Devam"), 240, 6);
    Button2 = button(this, "Button2", QStringLiteral("Vazgeç"), 240, 36);

    Label4 = PlacedLabel(this, "Label4", QStringLiteral("Form Adı:"), 8, 10);
    EdtFormAd = PlacedEdit(this, "EdtFormAd", QString(), QRect(60, 6, 171, EditHeight));

    QWidget *order[] = { edttmsay, edtsutunsay, ComboBox1, Button1, Button2, EdtFormAd };
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    connect(Button1, &QPushButton::clicked, this, &TFrmilkSatir::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TFrmilkSatir::Button2Click);
}

void TFrmilkSatir::Button1Click()
{
    using namespace DesignGeometry;
    // The header holds two digits for each count; its name ends the line.
    using namespace InputChecks;
    if (RefuseInput(EdtFormAd, FormNameProblem(QStringLiteral("Form Adı"), EdtFormAd->text()))
        || RefuseInput(edttmsay, NumberProblem(QStringLiteral("Satır Sayısı"), edttmsay->text(), 1, MaxCount))
        || RefuseInput(edtsutunsay, NumberProblem(QStringLiteral("Sütun Sayısı"), edtsutunsay->text(), 1, MaxCount)))
        return;
    if (MainFrm)
        MainFrm->EdtFormAd->setText(EdtFormAd->text());
    // A typed side is the right one unless it reads as "SOLDA".
    const DefinitionText::HeaderEdits header{ edttmsay->text(), edtsutunsay->text(), ComboBox1->currentText(),
                                              EdtFormAd->text() };
    m_state.TmOnLeft = header.TMYer == DefinitionText::SideLeft;
    m_state.TmCount = StrUtils::StrToIntDef(edttmsay->text(), 0);

    m_designing = true;
    const auto designed = qScopeGuard([this] { m_designing = false; });
    // The surface's creation draws TmCount rows and the strip of the TmOnLeft
    // side; one that cannot be made leaves this dialog open.
    std::unique_ptr<TFrmDesign> design;
    if (!RunCommand([&] { design = std::make_unique<TFrmDesign>(m_state, this); }))
        return;
    design->setWindowTitle(QStringLiteral("SELVORA FORM TANIM  -  ") + EdtFormAd->text());
    // The header the grid would write: the side letter as TmOnLeft, a
    // one-digit count with a leading "0", so that the counts are the first
    // two characters and the side letter the ninth, as both programs read them.
    m_state.Row(0).TmBas = FormDefinition::HeaderLine(
        { m_state.TmCount, StrUtils::StrToIntDef(edtsutunsay->text(), 0), 3, DefinitionText::SideLetter(header.TMYer),
          header.FormAd });
    setHeight(design->Image1, NewSheetHeight(m_state.TmCount));
    setHeight(design->Image3, NewStripHeight(m_state.TmCount));
    setHeight(design->Image5, NewStripHeight(m_state.TmCount));
    design->exec();
    design.reset();
    QDialog::done(QDialog::Accepted);
}

void TFrmilkSatir::Button2Click() { QDialog::done(QDialog::Rejected); }

void TFrmilkSatir::reject() {}

void TFrmilkSatir::closeEvent(QCloseEvent *event)
{
    if (m_designing) {
        event->ignore();
        return;
    }
    Button2Click();
    event->accept();
}
