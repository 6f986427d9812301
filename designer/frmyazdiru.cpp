#include "frmyazdiru.h"
#include "errors.h"
#include "printcomposition.h"
#include "savefile.h"

#include <QApplication>
#include <QPainter>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressDialog>
#include <QSaveFile>

#include <functional>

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

bool TQuickRep::PrintOn(QPagedPaintDevice &device)
{
    QPageLayout layout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(), QPageLayout::Millimeter);
    // Page coordinates from the paper's corner: the margins are the report's
    // own, and a printer with hardware margins still takes the A4 layout.
    layout.setMode(QPageLayout::FullPageMode);
    device.setPageLayout(layout);
    QPainter p;
    if (!p.begin(&device))
        return false;
    // The bubble outlines are one pixel thin; a JPEG-coded picture would blur them.
    p.setRenderHint(QPainter::LosslessImageRendering);
    const QRectF paper = device.pageLayout().fullRectPixels(device.logicalDpiX());
    const double perMmX = paper.width() / PrintComposition::PaperWidthMm;
    const double perMmY = paper.height() / PrintComposition::PaperHeightMm;
    const QRectF mm = PrintComposition::PictureRectMm();
    const QRectF box(mm.left() * perMmX, mm.top() * perMmY, mm.width() * perMmX, mm.height() * perMmY);
    if (Image && !Image->Picture.isNull())
        p.drawImage(box, Image->Picture);
    return p.end();
}

// Runs print with the progress window shown.
static bool withProgress(const std::function<bool()> &print)
{
    QProgressDialog progress(QStringLiteral("Yazdırılıyor..."), QString(), 0, 1, QApplication::activeWindow());
    progress.setObjectName(QStringLiteral("PrintProgress"));
    progress.setWindowTitle(QApplication::applicationName());
    progress.setWindowModality(Qt::WindowModal);
    progress.show();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    const bool printed = print();
    progress.setValue(1);
    return printed;
}

bool TQuickRep::Print()
{
    const QString pdf = qEnvironmentVariable("SELVORAFMT_PRINT_PDF");
    if (!pdf.isEmpty()) {
        // The file is ours to open, so that a path that cannot be written
        // gives its reason; an old file is replaced only by a whole page.
        QSaveFile file(pdf);
        file.setDirectWriteFallback(true);
        if (!file.open(QIODevice::WriteOnly))
            throw EFCreateError(SaveFile::CreateErrorText(pdf, file.errorString()));
        bool printed = false;
        {
            QPdfWriter writer(&file); // a PDF writer, unlike a QPrinter, looks for no printer
            writer.setResolution(1200);
            writer.setCreator(QApplication::applicationName());
            printed = withProgress([&] { return PrintOn(writer); });
        }
        if (!printed || !file.commit())
            throw EFCreateError(SaveFile::CreateErrorText(pdf, file.errorString()));
        return true;
    }
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        return false;
    QPrinter printer(info, QPrinter::HighResolution);
    if (!printer.isValid())
        return false;
    printer.setFullPage(true);
    printer.setCopyCount(1);
    printer.setDuplex(QPrinter::DuplexNone);
    printer.setPaperSource(QPrinter::Auto);
    printer.setPrintRange(QPrinter::AllPages);
    return withProgress([&] { return PrintOn(printer); });
}
