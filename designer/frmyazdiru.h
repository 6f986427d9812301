#pragma once
// The print window: never shown, it holds the report that prints the sheet
// picture on one A4 page.
#include <QImage>
#include <QObject>
#include <QWidget>

class QPagedPaintDevice;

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
    // Prints on the default printer, or, when SELVORAFMT_PRINT_PDF names a
    // file, into that PDF without asking for a printer; a PDF that cannot be
    // written throws EFCreateError ("Cannot create file ...") and leaves an
    // old file as it was. Without a printer nothing is printed and nothing is
    // shown. A progress window shows while it prints. True when a page was
    // printed.
    bool Print();
    // Sets the device to a full A4 portrait page and paints the picture over
    // its box; false when the device cannot be painted on.
    bool PrintOn(QPagedPaintDevice &device);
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
