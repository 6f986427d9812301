/*
 * Builds the pictures for the main window's toolbar buttons, menu entries and tabs, each Size by
 * Size pixels. Most come from the current style's standard icons, scaled down from their largest
 * available form and centred on a transparent square. Two of them, calibration and port settings,
 * are drawn here with QPainter. Icon makes a fresh QIcon at every call.
 */
#include "imagelist.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QStyle>

namespace ImageList {

namespace {

QPixmap blank()
{
    QPixmap pm(Size, Size);
    // Transparent, so the corners left by a narrower picture show the background.
    pm.fill(Qt::transparent);
    return pm;
}

// Two sheets, one slightly behind the other: a double sheet.
QPixmap drawCalibration()
{
    QPixmap pm = blank();
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(40, 40, 40), 1));
    p.setBrush(QColor(210, 210, 210));
    // The half-pixel coordinates put the 1-pixel outlines on whole pixels; the grey sheet sits up
    // and to the right of the white one.
    p.drawRect(QRectF(7.5, 2.5, 13, 17));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(3.5, 5.5, 13, 17));
    p.setPen(QPen(QColor(200, 30, 30), 2));
    p.drawLine(QPointF(6, 11), QPointF(14, 11));
    p.drawLine(QPointF(6, 16), QPointF(14, 16));
    return pm;
}

// Three sliders: settings of the link.
QPixmap drawSettings()
{
    QPixmap pm = blank();
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const int knobs[] = { 8, 15, 11 };
    for (int i = 0; i < 3; ++i) {
        // The sliders lie at y = 6, 12 and 18.
        const qreal y = 6 + 6 * i;
        p.setPen(QPen(QColor(60, 60, 60), 2));
        p.drawLine(QPointF(3, y), QPointF(21, y));
        p.setPen(QPen(QColor(30, 30, 30), 1));
        p.setBrush(QColor(70, 120, 200));
        p.drawEllipse(QPointF(knobs[i], y), 2.5, 2.5);
    }
    return pm;
}

// The platform's picture at its largest, brought to the list's size (a style
// may have it only smaller) and centred.
QPixmap sized(const QIcon &icon, QIcon::Mode mode)
{
    // Asks for 256 by 256 to get the largest form the style has.
    const QPixmap largest = icon.pixmap(QSize(256, 256), mode);
    QPixmap pm = blank();
    // A style without this picture gives an empty transparent square.
    if (largest.isNull())
        return pm;
    // Keeps the proportions, e.g. a 32-by-16 picture becomes 24 by 12 and is drawn at (0, 6).
    const QPixmap scaled = largest.scaled(Size, Size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPainter p(&pm);
    p.drawPixmap((Size - scaled.width()) / 2, (Size - scaled.height()) / 2, scaled);
    return pm;
}

QIcon standard(QStyle::StandardPixmap sp)
{
    const QIcon icon = QApplication::style()->standardIcon(sp);
    QIcon list;
    list.addPixmap(sized(icon, QIcon::Normal));
    // A greyed form for disabled buttons and menu entries.
    list.addPixmap(sized(icon, QIcon::Disabled), QIcon::Disabled);
    return list;
}

} // namespace

// Made at each call: no picture may outlive the application object.
QIcon Icon(Picture picture)
{
    switch (picture) {
    case Picture::Connection: return standard(QStyle::SP_DriveNetIcon);
    case Picture::Connect: return standard(QStyle::SP_DialogApplyButton);
    case Picture::Disconnect: return standard(QStyle::SP_BrowserStop);
    case Picture::PortSettings: return QIcon(drawSettings());
    case Picture::ReadForms: return standard(QStyle::SP_MediaPlay);
    case Picture::ReadOne: return standard(QStyle::SP_ArrowRight);
    case Picture::ReadAll: return standard(QStyle::SP_MediaSeekForward);
    case Picture::PathCleaning: return standard(QStyle::SP_TrashIcon);
    case Picture::Calibration: return QIcon(drawCalibration());
    case Picture::ResetCounter: return standard(QStyle::SP_BrowserReload);
    case Picture::Exit: return standard(QStyle::SP_DialogCloseButton);
    case Picture::Save: return standard(QStyle::SP_DialogSaveButton);
    case Picture::Clear: return standard(QStyle::SP_DialogResetButton);
    case Picture::FieldDetail: return standard(QStyle::SP_FileDialogInfoView);
    case Picture::Cancel: return standard(QStyle::SP_DialogCancelButton);
    case Picture::FormTab: return standard(QStyle::SP_FileDialogDetailedView);
    case Picture::ServiceTab: return standard(QStyle::SP_ComputerIcon);
    }
    // Reached only for a value outside the enumeration.
    return QIcon();
}

} // namespace ImageList
