#pragma once
// The design surface in a test: made for a given timing-mark count and side,
// shown, and worked with the mouse through its window; the row dialog is
// answered as an operator answers it.
#include "designerfixture.h"
#include "designgeometry.h"
#include "frmdesignu.h"
#include "frmsatiru.h"

#include <QComboBox>
#include <QMenu>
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

// Hands on a shown design surface: mouse steps through its window.
struct SurfaceHands {
    TFrmDesign *surface = nullptr;
    const TDesignState &designState() const { return surface->State(); }

    QWindow *window() const { return surface->windowHandle(); }

    // A sheet point as a point of the surface's window.
    QPoint onWindow(const QPoint &sheet) const { return surface->Image1->mapTo(surface, sheet); }
    QPoint onWindow(QWidget *w, const QPoint &local) const { return w->mapTo(surface, local); }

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
    void draw(const QPoint &from, const QPoint &to, RowAnswer &a) const
    {
        move(from);
        press(from);
        move((from + to) / 2);
        move(to);
        answerRowDialog(a);
        release(to);
        QTRY_VERIFY(!QApplication::activeModalWidget() || QApplication::activeModalWidget() == surface);
    }

    // The sheet point in the middle of the cell with the given row and column labels.
    QPoint cell(int row, int column) const
    {
        const int c = DesignGeometry::ColumnIndexOfLabel(column, designState().TmOnLeft);
        return QPoint(17 * c + 8, 17 * (row - 1) + 8);
    }

    TFieldImage *field(int n) const { return designState().Image(n); }

    // A left click on a field picture, which selects it.
    void clickField(TFieldImage *f) const
    {
        const QPoint p = onWindow(f, QPoint(8, 8));
        QTest::mouseMove(window(), p);
        QTest::mouseClick(window(), Qt::LeftButton, Qt::NoModifier, p);
    }

    // A left drag from a point of the surface's window, by the given distance.
    void drag(const QPoint &from, const QPoint &by) const
    {
        QTest::mouseMove(window(), from);
        QTest::mousePress(window(), Qt::LeftButton, Qt::NoModifier, from);
        QTest::mouseMove(window(), from + by);
        QTest::mouseRelease(window(), Qt::LeftButton, Qt::NoModifier, from + by);
    }

    // A right press on a widget of the surface, then action while its menu is open.
    void withMenu(QWidget *w, const QPoint &local, QMenu *menu, std::function<void()> action) const
    {
        bool done = false;
        auto *t = new QTimer;
        QObject::connect(t, &QTimer::timeout, t, [t, menu, action, &done] {
            if (!menu->isVisible())
                return;
            t->stop();
            t->deleteLater();
            menu->close();
            action();
            done = true;
        });
        t->start(20);
        const QPoint p = onWindow(w, local);
        QTest::mouseMove(window(), p);
        QTest::mousePress(window(), Qt::RightButton, Qt::NoModifier, p);
        QTRY_VERIFY(done);
        QTest::mouseRelease(window(), Qt::RightButton, Qt::NoModifier, p);
    }
};

struct SurfaceFixture : SurfaceHands {
    TDesignState state;
    std::unique_ptr<TFrmDesign> owned;

    bool open(int tmCount, bool tmOnLeft)
    {
        state.StartRun();
        state.TmCount = tmCount;
        state.TmOnLeft = tmOnLeft;
        owned = std::make_unique<TFrmDesign>(state);
        surface = owned.get();
        surface->show();
        return QTest::qWaitForWindowExposed(surface);
    }

    void closeSurface()
    {
        owned.reset();
        surface = nullptr;
    }
};
