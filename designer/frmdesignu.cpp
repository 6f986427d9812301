#include "frmdesignu.h"

#include <QScrollArea>

TFrmDesign::TFrmDesign(TDesignState &state, QWidget *parent)
    : QDialog(parent), m_state(state)
{
    setObjectName(QStringLiteral("FrmDesign"));
    setWindowTitle(QStringLiteral("FMT Dizayn"));
}

TFrmDesign::~TFrmDesign() = default;
int TFrmDesign::ScrollPosition() const { return 0; }
void TFrmDesign::SetScrollPosition(int) {}
void TFrmDesign::Alanolustur(int, const QString &, TFrmSatir *) {}
void TFrmDesign::ShowStrip() {}
TFieldImage *TFrmDesign::WrappedField() const { return nullptr; }
void TFrmDesign::FormCreate() {}
void TFrmDesign::Image1MouseMove(TImage *, QMouseEvent *) {}
void TFrmDesign::Image1MouseDown(TImage *, QMouseEvent *) {}
void TFrmDesign::Image1MouseUp(TImage *, QMouseEvent *) {}
void TFrmDesign::Image2Click(TImage *) {}
void TFrmDesign::Image2MouseDown(TImage *, QMouseEvent *) {}
void TFrmDesign::AlanSil1Click() {}
void TFrmDesign::Surukle() {}
void TFrmDesign::Image1EndDock() {}
void TFrmDesign::FMTSatrOlutur1Click() {}
void TFrmDesign::HafzayaKopyala1Click() {}
void TFrmDesign::Popup1Popup() {}
void TFrmDesign::HafzadanYaptr1Click() {}
void TFrmDesign::Button1Click() {}
void TFrmDesign::keyPressEvent(QKeyEvent *e) { QDialog::keyPressEvent(e); }
void TFrmDesign::closeEvent(QCloseEvent *e) { QDialog::closeEvent(e); }
void TFrmDesign::resizeEvent(QResizeEvent *e) { QDialog::resizeEvent(e); }
void TFrmDesign::reject() {}
void TFrmDesign::buildWindow() {}
void TFrmDesign::layoutClient() {}
