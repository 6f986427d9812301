/*
 * The design window. A vertically scrolling box holds the plane with the bubble sheet (Image1),
 * the template (Image2), the mark strips, the selection rectangle and one TFieldImage per field,
 * beside a panel with the row and column labels and a print button. A left drag over the sheet
 * grows the selection, and its release numbers a new field and runs the row editing; Alanolustur
 * then makes or redraws the field's picture from the row values. Closing writes each picture's
 * cells back into its row, and printing composes the sheet, strip and pictures into Image6. All
 * design data lives in the shared TDesignState.
 */
#include "frmdesignu.h"
#include "application.h"
#include "controlhandler.h"
#include "designgeometry.h"
#include "designrows.h"
#include "designpictures.h"
#include "frmyazdiru.h"
#include "printcomposition.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

using namespace DesignGeometry;

static constexpr int KutuWidth = 908;
static constexpr int PanelWidth = 108;

TFrmDesign::TFrmDesign(TDesignState &state, QWidget *parent)
    : QDialog(parent), m_state(state)
{
    setObjectName(QStringLiteral("FrmDesign"));
    // buildWindow must come first: FormCreate draws into the pictures it creates.
    buildWindow();
    FormCreate();
}

TFrmDesign::~TFrmDesign() = default;

static TImage *picture(QWidget *parent, const char *name, const QRect &bounds, bool visible)
{
    auto *i = new TImage(parent);
    i->setObjectName(QString::fromLatin1(name));
    i->setGeometry(bounds);
    i->setVisible(visible);
    return i;
}

static QAction *menuItem(QMenu *menu, QObject *owner, const char *name, const QString &caption)
{
    auto *a = new QAction(caption, owner);
    a->setObjectName(QString::fromLatin1(name));
    menu->addAction(a);
    return a;
}

void TFrmDesign::buildWindow()
{
    setWindowTitle(QStringLiteral("FMT Dizayn"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                   | Qt::WindowCloseButtonHint);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);
    resize(1016, 708);
    setWindowState(Qt::WindowMaximized);
    setFocusPolicy(Qt::StrongFocus);

    // The window scrolls sideways by itself, in steps of a cell.
    m_windowScroll = new QScrollArea(this);
    m_windowScroll->setObjectName(QStringLiteral("WindowScroll"));
    m_windowScroll->setFrameShape(QFrame::NoFrame);
    m_windowScroll->setFocusPolicy(Qt::NoFocus);
    m_windowScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Sideways scrolling appears only when the viewport is narrower than the box and panel
    // together, as layoutClient sizes the client.
    m_windowScroll->horizontalScrollBar()->setSingleStep(Pitch);
    m_windowScroll->setWidgetResizable(false);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(m_windowScroll);
    m_client = new QWidget;
    m_client->setObjectName(QStringLiteral("Client"));
    m_client->setPalette(pal);
    m_client->setAutoFillBackground(true);
    m_client->resize(1016, 708);
    m_windowScroll->setWidget(m_client);
    // Viewport resizes reach eventFilter, which lays the client out again.
    m_windowScroll->viewport()->installEventFilter(this);

    kutu = new QScrollArea(m_client);
    kutu->setObjectName(QStringLiteral("kutu"));
    kutu->setFrameShape(QFrame::NoFrame);
    kutu->setFocusPolicy(Qt::NoFocus);
    kutu->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    kutu->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    kutu->verticalScrollBar()->setSingleStep(Pitch);
    kutu->verticalScrollBar()->setTracking(true);
    kutu->setWidgetResizable(false);
    kutu->setGeometry(0, 0, KutuWidth, 708);
    Plane = new QWidget;
    Plane->setObjectName(QStringLiteral("Plane"));
    Plane->setPalette(pal);
    Plane->setAutoFillBackground(true);
    // The plane is as wide as the box minus its scroll bar. updatePlaneSize later resets its size
    // from its visible children.
    Plane->resize(KutuWidth - kutu->verticalScrollBar()->sizeHint().width(), SurfaceHeight);
    kutu->setWidget(Plane);
    kutu->setPalette(pal);
    // Through this filter, each child added later gets the filter too, so its moves and resizes
    // reach updatePlaneSize.
    Plane->installEventFilter(this);

    // Stacked as created, the later ones on top.
    Image4 = picture(Plane, "Image4", QRect(568, -120, 105, 105), false);
    Image1 = picture(Plane, "Image1", QRect(SheetLeft, 0, SheetWidth, SurfaceHeight), true);
    Image1->SetTransparent(true);
    // Tracking delivers moves with no button held, so the labels follow the mouse all the time.
    Image1->setMouseTracking(true);
    Image2 = picture(Plane, "Image2", QRect(SheetLeft, 0, 849, 1189), false);
    Image2->SetTransparent(true);
    Image3 = picture(Plane, "Image3", QRect(866, 0, 20, SurfaceHeight), true);
    bevel1 = new TSelectionRect(Plane);
    bevel1->setObjectName(QStringLiteral("bevel1"));
    bevel1->move(SheetLeft, 0);
    bevel1->hide();
    // Image5 is 17 pixels wide while its strip picture is 20, so only the strip's first 17 columns
    // show.
    Image5 = picture(Plane, "Image5", QRect(0, 0, 17, SurfaceHeight), true);
    Label3 = new QLabel(Plane);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->move(336, 40);
    QFont bold = font();
    bold.setBold(true);
    Label3->setFont(bold);
    QPalette lp = Label3->palette();
    lp.setColor(QPalette::WindowText, QColor(0, 0, 128));
    lp.setColor(QPalette::Window, QColor(249, 226, 68));
    Label3->setPalette(lp);
    Label3->setAutoFillBackground(true);
    Label3->hide();
    // Mouse events over the size label belong to the sheet beneath it.
    Label3->setAttribute(Qt::WA_TransparentForMouseEvents);

    Panel1 = new QFrame(m_client);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setAutoFillBackground(true);
    QPalette pp = Panel1->palette();
    pp.setColor(QPalette::Window, QColor(212, 208, 200));
    Panel1->setPalette(pp);
    auto caption = [this](const char *name, const QString &text, int x, int y, int pixels, const QColor &color) {
        auto *l = new QLabel(text, Panel1);
        l->setObjectName(QString::fromLatin1(name));
        QFont f(QStringLiteral("Arial"));
        f.setPixelSize(pixels);
        f.setBold(true);
        l->setFont(f);
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, color);
        l->setPalette(p);
        l->move(x, y);
        l->adjustSize();
        return l;
    };
    Label1 = caption("Label1", QStringLiteral("Satır"), 24, 11, 16, Qt::black);
    Label2 = caption("Label2", QStringLiteral("Sütun"), 22, 60, 16, Qt::black);
    LblSatir = caption("LblSatir", QStringLiteral("0"), 34, 33, 27, Qt::red);
    LblSutun = caption("LblSutun", QStringLiteral("0"), 34, 81, 27, Qt::red);
    Button1 = new QPushButton(QStringLiteral("Yazdır"), Panel1);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(8, 158, 75, 25);
    Button1->setAutoDefault(false);
    connect(Button1, &QPushButton::clicked, this, &TFrmDesign::Button1Click);

    // Image6 belongs to the client, not the plane, and stays hidden. It only holds the composed
    // print picture.
    Image6 = picture(m_client, "Image6", QRect(16, 0, 867, SurfaceHeight), false);

    Menupop = new QMenu(this);
    Menupop->setObjectName(QStringLiteral("Menupop"));
    AlanSil1 = menuItem(Menupop, this, "AlanSil1", QStringLiteral("Alan Sil"));
    FMTSatrOlutur1 = menuItem(Menupop, this, "FMTSatrOlutur1", QStringLiteral("FMT Satırı Düzenle"));
    HafzayaKopyala1 = menuItem(Menupop, this, "HafzayaKopyala1", QStringLiteral("Hafızaya Kopyala"));
    connect(AlanSil1, &QAction::triggered, this, &TFrmDesign::AlanSil1Click);
    connect(FMTSatrOlutur1, &QAction::triggered, this, [this] {
        // The field whose menu this is.
        m_state.NewField = false;
        m_state.PasteMode = false;
        FMTSatrOlutur1Click();
    });
    connect(HafzayaKopyala1, &QAction::triggered, this, &TFrmDesign::HafzayaKopyala1Click);

    Popup1 = new QMenu(this);
    Popup1->setObjectName(QStringLiteral("Popup1"));
    YeniAlanEkle1 = menuItem(Popup1, this, "YeniAlanEkle1", QStringLiteral("Yeni Alan Ekle"));
    HafzadanYaptr1 = menuItem(Popup1, this, "HafzadanYaptr1", QStringLiteral("Hafızadan Yapıştır"));
    connect(Popup1, &QMenu::aboutToShow, this, &TFrmDesign::Popup1Popup);
    connect(HafzadanYaptr1, &QAction::triggered, this, &TFrmDesign::HafzadanYaptr1Click);

    connect(Image1, &TImage::mousePressed, this, &TFrmDesign::Image1MouseDown);
    connect(Image1, &TImage::mouseMoved, this, &TFrmDesign::Image1MouseMove);
    connect(Image1, &TImage::mouseReleased, this, &TFrmDesign::Image1MouseUp);
    connect(Image1, &TImage::contextMenuAt, this, [this](TImage *, const QPoint &global) {
        // The menu opens on the press here: its point is the paste point.
        const QPoint at = Image1->mapFromGlobal(global);
        m_state.PasteX = at.x();
        m_state.PasteY = at.y();
        Popup1->popup(global);
    });
    kutu->setContextMenuPolicy(Qt::CustomContextMenu);
    Plane->setContextMenuPolicy(Qt::CustomContextMenu);
    // A right press on the plane outside the picture controls opens the sheet's menu without
    // moving the paste point.
    connect(Plane, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { Popup1->popup(Plane->mapToGlobal(pos)); });
    layoutClient();
}

void TFrmDesign::FormCreate()
{
    // A copy made on an earlier surface cannot be pasted on this one.
    m_state.CopyAvailable = false;
    FHandler = new TControlHandler(Plane);
    FHandler->setObjectName(QStringLiteral("FHandler"));
    // The handler is limited to the sheet of the current mark count, so TmCount must be set before
    // the window is built.
    FHandler->SetLimits(SheetBounds(m_state.TmCount));
    ShowStrip();
    // Each picture is made at its control's size. WhitePicture throws EOutOfMemory out of the
    // constructor when one cannot be made.
    Image1->SetPicture(DesignPictures::SheetPicture(m_state.TmCount, Image1->size()));
    Image2->SetPicture(DesignPictures::TemplatePicture(Image2->size()));
    Image3->SetPicture(DesignPictures::StripPicture(false));
    Image5->SetPicture(DesignPictures::StripPicture(true));
    Image6->Canvas(); // the print picture, white until the first print
    // Sizes the plane at once instead of waiting for a queued update.
    updatePlaneSize();
}

void TFrmDesign::ShowStrip()
{
    Image5->setVisible(m_state.TmOnLeft);
    Image3->setVisible(!m_state.TmOnLeft);
}

int TFrmDesign::ScrollPosition() const { return kutu->verticalScrollBar()->value(); }

void TFrmDesign::SetScrollPosition(int position) { kutu->verticalScrollBar()->setValue(position); }

void TFrmDesign::snapScroll() { SetScrollPosition(SnapNearest(ScrollPosition())); }

void TFrmDesign::layoutClient()
{
    const QSize view = m_windowScroll->viewport()->size();
    // The client is at least as wide as box and panel together (908 + 108 = 1016). A narrower
    // viewport scrolls sideways, and a wider one gives its extra width to the panel.
    const int w = qMax(KutuWidth + PanelWidth, view.width());
    const int h = qMax(1, view.height());
    m_client->resize(w, h);
    kutu->setGeometry(0, 0, KutuWidth, h);
    Panel1->setGeometry(KutuWidth, 0, w - KutuWidth, h);
}

// The scroll range follows what is shown on the plane, as a scroll box's does.
void TFrmDesign::updatePlaneSize()
{
    // The flag is cleared first, so events raised by the resize below can queue one more update.
    m_planeSizePending = false;
    int bottom = 0;
    int right = 0;
    for (QObject *o : Plane->children()) {
        auto *w = qobject_cast<QWidget *>(o);
        // Hidden widgets and the handler do not count, so the hidden print picture, selection or
        // size label never stretch the range.
        if (!w || w->isHidden() || w == FHandler)
            continue;
        bottom = qMax(bottom, w->geometry().bottom() + 1);
        right = qMax(right, w->geometry().right() + 1);
    }
    // The width stays at least 886, the right edge of Image3 (866 + 20), even while that strip is
    // hidden.
    Plane->resize(qMax(right, 886), qMax(bottom, 1));
}

bool TFrmDesign::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_windowScroll->viewport() && event->type() == QEvent::Resize)
        layoutClient();
    if (watched == Plane && event->type() == QEvent::ChildAdded)
        static_cast<QChildEvent *>(event)->child()->installEventFilter(this);
    if (watched->parent() == Plane && watched != FHandler) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
            // A burst of moves, such as a drag, queues a single update. It runs once the event
            // loop reaches it.
            if (!m_planeSizePending) {
                m_planeSizePending = true;
                QMetaObject::invokeMethod(this, &TFrmDesign::updatePlaneSize, Qt::QueuedConnection);
            }
            break;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFrmDesign::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    layoutClient();
}

void TFrmDesign::Surukle()
{
    LblSatir->setText(QString::number(RowLabel(m_state.MouseY)));
    LblSutun->setText(QString::number(ColumnLabel(m_state.MouseX, m_state.TmOnLeft)));
    LblSatir->adjustSize();
    LblSutun->adjustSize();
}

// The selection over the cells from the pressed cell to the one the labels
// name, both included, kept on the sheet.
void TFrmDesign::showSelection(const QRect &r)
{
    bevel1->setGeometry(r);
    // Nearest turns pixel extents into cells: the first number is rows, from the height, and the
    // second is columns, from the width.
    Label3->setText(QStringLiteral("(%1 Satır)\n(%2 Sütun)").arg(Nearest(r.height())).arg(Nearest(r.width())));
    Label3->adjustSize();
}

void TFrmDesign::Image1MouseMove(TImage *, QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    // Only a left drag that started on the sheet grows the selection. Tracked moves without it
    // only update the labels.
    if (m_selecting && (event->buttons() & Qt::LeftButton)) {
        const int row = ClampRowLabel(RowLabel(p.y()), m_state.TmCount);
        const int col = ClampColumnLabel(ColumnLabel(p.x(), m_state.TmOnLeft));
        showSelection(CellsRect(m_state.DownRow, m_state.DownCol, row, col, m_state.TmOnLeft));
        // The size label trails the cursor by 20 pixels in both directions.
        Label3->move(p.x() + 20, p.y() + 20);
    }
    m_state.MouseX = p.x();
    m_state.MouseY = p.y();
    Surukle();
}

void TFrmDesign::Image1MouseDown(TImage *, QMouseEvent *event)
{
    // Only the left button starts a selection. A right press goes to the context menu, which sets
    // the paste point itself.
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint p = event->position().toPoint();
    snapScroll();
    // The labels name the pressed cell.
    m_state.MouseX = p.x();
    m_state.MouseY = p.y();
    Surukle();
    // The pressed cell is read back from the labels Surukle has just written, so the selection
    // starts at exactly the cell they name.
    m_state.DownRow = ClampRowLabel(LblSatir->text().toInt(), m_state.TmCount);
    m_state.DownCol = ClampColumnLabel(LblSutun->text().toInt());
    m_selecting = true;
    bevel1->show();
    Label3->show();
    showSelection(CellsRect(m_state.DownRow, m_state.DownCol, m_state.DownRow, m_state.DownCol, m_state.TmOnLeft));
    Label3->move(p.x() + 20, p.y() + 20);
}

void TFrmDesign::Image1MouseUp(TImage *, QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    // Other buttons only record where they were released, as the paste point.
    if (event->button() != Qt::LeftButton) {
        m_state.PasteX = p.x();
        m_state.PasteY = p.y();
        return;
    }
    // A left release with no selection under way, such as a drag begun elsewhere, does nothing.
    if (!m_selecting)
        return;
    m_selecting = false;
    m_state.MouseX = p.x();
    m_state.MouseY = p.y();
    Surukle();
    Image1EndDock();
}

void TFrmDesign::Image1EndDock()
{
    Label3->hide();
    // The finished rectangle and the row dialog name the same cells.
    m_releasedRow = ClampRowLabel(LblSatir->text().toInt(), m_state.TmCount);
    m_releasedCol = ClampColumnLabel(LblSutun->text().toInt());
    showSelection(CellsRect(m_state.DownRow, m_state.DownCol, m_releasedRow, m_releasedCol, m_state.TmOnLeft));
    m_state.NewField = true;
    m_state.PasteMode = false;
    // The rectangle takes the next number. With FieldCount 3 it becomes field 4 and the row being
    // edited.
    m_state.FieldCount += 1;
    m_state.CurrentRow = m_state.FieldCount;
    FMTSatrOlutur1Click();
}

void TFrmDesign::connectField(TFieldImage *image)
{
    connect(image, &TImage::clicked, this, &TFrmDesign::Image2Click);
    connect(image, &TImage::mousePressed, this, &TFrmDesign::Image2MouseDown);
    connect(image, &TImage::contextMenuAt, this, [this](TImage *sender, const QPoint &global) {
        // m_menuField records which field the menu's actions apply to.
        m_menuField = qobject_cast<TFieldImage *>(sender);
        Menupop->popup(global);
    });
}

void TFrmDesign::Alanolustur(int n, const QString &caption, const RowValues &v)
{
    // Whatever fails here (memory, above all) goes to the caller's handler.
    if (!m_state.ExistingField) {
        // The picture is whole before it joins the surface and the table: one
        // that cannot be made leaves nothing behind.
        const QRect bounds = bevel1->geometry();
        // The picture takes the selection rectangle's size, at least 1 x 1.
        const QImage surface = DesignPictures::WhitePicture(QSize(qMax(1, bounds.width()), qMax(1, bounds.height())));
        auto image = std::make_unique<TFieldImage>(Plane);
        image->setObjectName(QStringLiteral("Alan") + QString::number(n));
        connectField(image.get());
        image->Hint = caption.toUpper();
        image->setGeometry(bounds);
        image->SetPicture(surface);
        image->Tag = n;
        m_state.SetImage(n, image.get());
        // The plane, its parent, owns the picture once nothing left can throw. The table only
        // holds a guarded pointer.
        image.release()->show(); // the handle raises itself above new pictures
    }
    // A cancelled new field blanks TmBas of the row just numbered.
    if (m_state.RowCancelled && m_state.NewField)
        m_state.Row(m_state.FieldCount).TmBas.clear();
    if (!m_state.RowCancelled) {
        // With ExistingField set, the row may have no live picture, and then nothing is drawn.
        if (TFieldImage *image = m_state.Image(n)) {
            m_state.CurrentRow = image->Tag;
            DesignPictures::FieldCharacters chars;
            chars.vertical = v.arrangement == 0;
            const DefinitionRow &row = m_state.Row(n);
            m_state.ReverseText = chars.vertical ? row.RowsBackward() : row.ColumnsBackward();
            // A vertical field draws one strip per column, a horizontal one one per row. Columns
            // 12 to 9 give |12 - 9| + 1 = 4 strips. The difference is taken in 64 bits and the
            // count held to 4096.
            const qint64 a = (chars.vertical ? v.firstColumn : v.firstRow).toInt();
            const qint64 b = (chars.vertical ? v.lastColumn : v.lastRow).toInt();
            chars.count = int(qMin<qint64>(qAbs(a - b) + 1, 4096));
            chars.values = v.values;
            chars.reversed = m_state.ReverseText;
            // The template from Image2 is drawn first, then the characters. Canvas has already
            // marked the picture dirty.
            DesignPictures::DrawField(image->Canvas(), Image2->Surface(), chars);
            image->Changed();
        }
    }
    // Cleared on every path, so the next call does not see a stale cancel.
    m_state.RowCancelled = false;
}

void TFrmDesign::Image2Click(TImage *sender)
{
    auto *image = qobject_cast<TFieldImage *>(sender);
    if (!image)
        return;
    snapScroll();
    m_state.SelectedField = image;
    m_state.CurrentRow = image->Tag;
    // The handler takes the clicked picture, and bevel1 is set to its bounds.
    FHandler->SetControl(image);
    bevel1->setGeometry(image->geometry());
}

void TFrmDesign::Image2MouseDown(TImage *sender, QMouseEvent *)
{
    if (auto *image = qobject_cast<TFieldImage *>(sender)) {
        m_state.CurrentRow = image->Tag;
        // A press alone, without a click, already makes this field the current row and the menu's
        // field.
        m_menuField = image;
    }
}

void TFrmDesign::AlanSil1Click()
{
    TFieldImage *image = m_state.SelectedField.data();
    if (!image)
        return;
    // The selected field goes with its own row, whichever row is current.
    const int n = image->Tag;
    // The row is blanked through TmBas, and the table forgets the picture before it is deleted.
    m_state.Row(n).TmBas.clear();
    m_state.SetImage(n, nullptr);
    m_state.SelectedField = nullptr;
    if (m_menuField == image)
        m_menuField = nullptr;
    // Image4 goes to the handler before the delete, so the handler never holds the destroyed
    // picture.
    FHandler->SetControl(Image4);
    delete image;
}

void TFrmDesign::keyPressEvent(QKeyEvent *event)
{
    // Delete whatever the modifiers: Shift+Delete and the keypad's Delete too.
    if (event->key() == Qt::Key_Delete) {
        AlanSil1Click();
        event->accept();
        return;
    }
    // Escape is swallowed here, and reject() is empty, so Escape never closes the window.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Escape does not close the surface.
void TFrmDesign::reject() {}

void TFrmDesign::closeEvent(QCloseEvent *event)
{
    // Rows are updated while the field pictures still exist.
    FormClose();
    event->accept();
    // done() is called directly because reject() does nothing.
    done(QDialog::Rejected);
}

void TFrmDesign::FormClose()
{
    // Fields run from 1 to FieldCount. Rows that are not Present are skipped, and a row without a
    // live picture keeps its numbers.
    for (int n = 1; n <= m_state.FieldCount; ++n) {
        DefinitionRow &row = m_state.Row(n);
        if (!row.Present())
            continue;
        if (TFieldImage *p = m_state.Image(n)) {
            // An untouched field keeps its loaded numbers; any other is read from the picture's
            // current place.
            const FieldNumbers f = DesignRows::ClosedNumbers(row, p->geometry(), m_state.TmCount, m_state.TmOnLeft);
            using FormDefinition::TwoDigits;
            row.TmBas = TwoDigits(f.TmBas);
            row.TmBit = TwoDigits(f.TmBit);
            row.Sutunbas = TwoDigits(f.Sutunbas);
            row.SutunBit = TwoDigits(f.SutunBit);
        }
    }
}

void TFrmDesign::Button1Click()
{
    SetScrollPosition(0);
    QList<PrintComposition::PlacedField> fields;
    // Row 0 is the table's first placeholder entry, so printing starts at 1.
    for (int i = 1; i < m_state.RowTableSize(); ++i) {
        TFieldImage *image = m_state.Image(i);
        // Only a live picture of this surface: an entry may still name one of another.
        if (m_state.Row(i).Present() && image && image->parentWidget() == Plane && image->HasSurface())
            fields.append({ image->pos(), image->Surface() });
    }
    const TImage *strip = m_state.TmOnLeft ? Image5 : Image3;
    // The composition and the print run inside RunCommand. Without FrmYazdir, only Image6 is
    // updated.
    RunCommand([&] {
        Image6->SetPicture(PrintComposition::Compose(Image1->Surface(), strip->Surface(), m_state.TmOnLeft, fields));
        if (!FrmYazdir)
            return;
        // The report keeps the picture as it is now: a later print makes a new one.
        FrmYazdir->QRImage1->Picture = Image6->Surface();
        FrmYazdir->QuickRep1->Print();
    });
}
