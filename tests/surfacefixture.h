#pragma once
// The design surface in a test: made for a given timing-mark count and side,
// shown, and worked with the mouse through its window; the row dialog is
// answered as an operator answers it.
#include "designerfixture.h"
#include "frmdesignu.h"
#include "frmsatiru.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

struct RowAnswer {
    QString name;
    QString values;
    int arrangement = 0;  // 0 "DİKEY", 1 "YATAY"
    bool cancel = false;
    // Seen in the dialog as it opened.
    QStringList numbers;  // first row, last row, first column, last column
};

struct SurfaceFixture {
    TDesignState state;
    std::unique_ptr<TFrmDesign> surface;

    bool open(int tmCount, bool tmOnLeft)
    {
        state.StartRun();
        state.TmCount = tmCount;
        state.TmOnLeft = tmOnLeft;
        surface = std::make_unique<TFrmDesign>(state);
        surface->show();
        return QTest::qWaitForWindowExposed(surface.get());
    }

    QWindow *window() const { return surface->windowHandle(); }

    // A sheet point as a point of the surface's window.
    QPoint onWindow(const QPoint &sheet) const { return surface->Image1->mapTo(surface.get(), sheet); }
    QPoint onWindow(QWidget *w, const QPoint &local) const { return w->mapTo(surface.get(), local); }

    void move(const QPoint &sheet) const { QTest::mouseMove(window(), onWindow(sheet)); }
    void press(const QPoint &sheet, Qt::MouseButton b = Qt::LeftButton) const
    {
        QTest::mousePress(window(), b, Qt::NoModifier, onWindow(sheet));
    }
    void release(const QPoint &sheet, Qt::MouseButton b = Qt::LeftButton) const
    {
        QTest::mouseRelease(window(), b, Qt::NoModifier, onWindow(sheet));
    }

    // Answers the next row dialog.
    static void answerRowDialog(RowAnswer &a)
    {
        WhenModal(QStringLiteral("FrmSatir"), [&a](QWidget *m) {
            auto *d = static_cast<TFrmSatir *>(m);
            a.numbers = QStringList{ d->edtbassat->text(), d->edtbitsat->text(), d->edtbassutun->text(), d->edtbitsutun->text() };
            QWindow *w = d->windowHandle();
            if (a.cancel) {
                d->Button1->click();
                return;
            }
            d->cmbduzen->setCurrentIndex(a.arrangement);
            DesignerFixture::focus(d->EdtAlanAd);
            d->EdtAlanAd->selectAll();
            TypeText(w, a.name);
            DesignerFixture::focus(d->cmbveriler);
            d->cmbveriler->lineEdit()->selectAll();
            TypeText(w, a.values);
            QTest::keyClick(w, Qt::Key_Return);
        });
    }

    // Draws a rectangle from one sheet point to another and answers its row dialog.
    void draw(const QPoint &from, const QPoint &to, RowAnswer &a)
    {
        move(from);
        press(from);
        move((from + to) / 2);
        move(to);
        answerRowDialog(a);
        release(to);
        QTRY_VERIFY(!QApplication::activeModalWidget() || QApplication::activeModalWidget() == surface.get());
    }

    // The sheet point in the middle of the cell with the given row and column labels.
    QPoint cell(int row, int column) const
    {
        const int c = DesignGeometry::ColumnIndexOfLabel(column, state.TmOnLeft);
        return QPoint(17 * c + 8, 17 * (row - 1) + 8);
    }

    TFieldImage *field(int n) const { return state.Image(n); }
};
