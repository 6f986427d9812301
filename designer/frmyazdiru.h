#pragma once
// The print window: never shown, it holds the report that prints the sheet
// picture on one A4 page.
#include <QImage>
#include <QObject>
#include <QWidget>

class QPrinter;

// The report's picture: a copy of what it is given, stretched over its box.
class TQRImage : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    QImage Picture;
};

// The report: one page, A4 portrait, printed on the current printer without a preview.
class TQuickRep : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    TQRImage *Image = nullptr;
    // Prints on the default printer, or into the PDF file that
    // SELVORAFMT_PRINT_PDF names; without either nothing is printed.
    // A progress window shows while it prints. True when a page was printed.
    bool Print();
    // Paints the page onto a printer already set up.
    void PrintOn(QPrinter &printer);
};

class TFrmYazdir : public QWidget {
    Q_OBJECT
public:
    explicit TFrmYazdir(QWidget *parent = nullptr);
    ~TFrmYazdir() override;

    TQuickRep *QuickRep1 = nullptr;
    QObject *DetailBand1 = nullptr;
    TQRImage *QRImage1 = nullptr;
};

// The one print window of the running designer.
extern TFrmYazdir *FrmYazdir;
