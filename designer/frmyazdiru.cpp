#include "frmyazdiru.h"
#include "printcomposition.h"

#include <QApplication>
#include <QPainter>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressDialog>

TFrmYazdir *FrmYazdir = nullptr;

TFrmYazdir::TFrmYazdir(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmYazdir"));
    QuickRep1 = new TQuickRep(this);
    QuickRep1->setObjectName(QStringLiteral("QuickRep1"));
    DetailBand1 = new QObject(QuickRep1);
    DetailBand1->setObjectName(QStringLiteral("DetailBand1"));
    QRImage1 = new TQRImage(DetailBand1);
    QRImage1->setObjectName(QStringLiteral("QRImage1"));
    QuickRep1->Image = QRImage1;
    FrmYazdir = this;
}

TFrmYazdir::~TFrmYazdir()
{
    if (FrmYazdir == this)
        FrmYazdir = nullptr;
}

void TQuickRep::PrintOn(QPrinter &printer)
{
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                                      QPageLayout::Millimeter));
    printer.setFullPage(true); // page coordinates from the paper's corner
    printer.setCopyCount(1);
    printer.setDuplex(QPrinter::DuplexNone);
    QPainter p(&printer);
    const QRectF page = printer.pageLayout().fullRectPixels(printer.resolution());
    const double perMm = page.width() / PrintComposition::PaperWidthMm;
    const QRectF mm = PrintComposition::PictureRectMm();
    const QRectF box(mm.left() * perMm, mm.top() * perMm, mm.width() * perMm, mm.height() * perMm);
    if (Image && !Image->Picture.isNull())
        p.drawImage(box, Image->Picture);
}

bool TQuickRep::Print()
{
    QPrinter printer(QPrinter::HighResolution);
    const QString pdf = qEnvironmentVariable("SELVORAFMT_PRINT_PDF");
    if (!pdf.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
    } else {
        const QPrinterInfo info = QPrinterInfo::defaultPrinter();
        if (info.isNull())
            return false;
        printer.setPrinterName(info.printerName());
        if (!printer.isValid())
            return false;
    }
    QProgressDialog progress(QStringLiteral("Yazdırılıyor..."), QString(), 0, 1, QApplication::activeWindow());
    progress.setObjectName(QStringLiteral("PrintProgress"));
    progress.setWindowTitle(QApplication::applicationName());
    progress.setMinimumDuration(0);
    progress.setValue(0);
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    PrintOn(printer);
    progress.setValue(1);
    return true;
}
