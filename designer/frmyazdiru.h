#pragma once
// The print window: never shown, it holds the picture of the sheet that is printed.
#include <QWidget>

class TFrmYazdir : public QWidget {
    Q_OBJECT
public:
    explicit TFrmYazdir(QWidget *parent = nullptr);
    ~TFrmYazdir() override;
};

// The one print window of the running designer.
extern TFrmYazdir *FrmYazdir;
