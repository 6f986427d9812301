#include "frmyazdiru.h"

TFrmYazdir *FrmYazdir = nullptr;

TFrmYazdir::TFrmYazdir(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmYazdir"));
    FrmYazdir = this;
}

TFrmYazdir::~TFrmYazdir()
{
    if (FrmYazdir == this)
        FrmYazdir = nullptr;
}
