/*
 * Builds and runs the reader's main window. It has a toolbar with connection and reading menus, a
 * split middle band and a data area at the bottom. The middle band holds a 55×2 text grid and two
 * tabs: the definition tab with the TMemFmt grid and header edits, and the service tab with test
 * buttons, parameter edits and a console. The data area holds a file name edit, a column ruler and
 * the data memo. The constructor creates the session first and takes its link and driver, then
 * builds the widgets. After that it wires the session's signals to the handlers and binds the
 * header edits, the double-mark difference and the data file name to the session's state in both
 * directions. FormCreate then fills the definition list and sets the port name. An
 * application-wide event filter sees key presses first, runs the window's shortcuts, and hands
 * each key on to its control exactly once.
 */
#include "omrokufrm.h"
#include "ansi.h"
#include "appdir.h"
#include "dialogs.h"
#include "gozdegerfrm.h"
#include "imagelist.h"
#include "servicecode.h"
#include "windowplace.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSpinBox>
#include <QSplitter>
#include <QTableView>
#include <QTableWidget>
#include <QTabWidget>
#include <QTextDocument>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

TLed::TLed(QWidget *parent)
    : QWidget(parent), m_color(Qt::red)
{
    // The lamp is painted inset by 3 px, so the fixed 24×24 widget shows an 18 px circle.
    setFixedSize(24, 24);
}

void TLed::setColor(const QColor &c)
{
    // Setting the same colour returns early, so repeated lamp signals cause no repaint.
    if (c == m_color)
        return;
    m_color = c;
    update();
}

void TLed::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The gradient's centre sits at 40% of the width and height with a radius of half the width;
    // at 24 px that is (9.6, 9.6) with radius 12, so the light spot sits towards the top-left.
    QRadialGradient g(QPointF(width() * 0.4, height() * 0.4), width() / 2.0);
    g.setColorAt(0, m_color.lighter(160));
    g.setColorAt(1, m_color.darker(130));
    p.setBrush(g);
    p.setPen(QPen(Qt::darkGray, 1));
    p.drawEllipse(rect().adjusted(3, 3, -3, -3));
}

void TCloseUpComboBox::hidePopup()
{
    QComboBox::hidePopup();
    // The choice is in place once the list has closed.
    QMetaObject::invokeMethod(this, &TCloseUpComboBox::closeUp, Qt::QueuedConnection);
}

QString ColumnRuler()
{
    // Builds a 200-column ruler of two lines. The first line puts each multiple of ten so that its
    // last digit stands at that column. For k=12, n is "12" and last is 119, so '1' goes to index
    // 118 and '2' to 119, right above the "0" of the units line. For k=20 the digits land at 198
    // and 199, which still fits the 200 spaces.
    QString tens(200, u' ');
    for (int k = 1; k <= 20; ++k) {
        const QString n = QString::number(k);
        const int last = 10 * k - 1; // 0-based index of column 10k
        for (int i = 0; i < n.size(); ++i)
            tens[last - (n.size() - 1) + i] = n.at(i);
    }
    QString units;
    // Twenty copies of "1234567890" give 200 unit digits that line up with the tens line.
    for (int k = 0; k < 20; ++k)
        units += QStringLiteral("1234567890");
    return tens + u'\n' + units;
}

static QSpinBox *integerEdit(QWidget *parent, const char *name)
{
    auto *e = new QSpinBox(parent);
    e->setObjectName(QString::fromLatin1(name));
    // Accepts any int and shows no spin arrows, so the box works as a plain integer field starting
    // at 0.
    e->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    e->setButtonSymbols(QAbstractSpinBox::NoButtons);
    e->setValue(0);
    return e;
}

static QLineEdit *lineEdit(QWidget *parent, const char *name, const QString &text = QString())
{
    auto *e = new QLineEdit(text, parent);
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

static QLabel *label(QWidget *parent, const QString &text, const char *name = nullptr)
{
    auto *l = new QLabel(text, parent);
    // The name is optional; a label built without one keeps an empty objectName.
    if (name)
        l->setObjectName(QString::fromLatin1(name));
    return l;
}

static QAction *action(QObject *parent, const QString &text, const char *name, ImageList::Picture picture)
{
    auto *a = new QAction(ImageList::Icon(picture), text, parent);
    a->setObjectName(QString::fromLatin1(name));
    return a;
}

TOmrOkuFrm::TOmrOkuFrm(QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("TOmrOkuFrm"));
    // The session must exist before TMemFmt_ and buildWindow. The model wraps
    // Session->Definition(), and buildDefinitionTab sets TMemFmt_ on DBGrid2.
    Session = new TReadingSession(this);
    Session->setObjectName(QStringLiteral("Session"));
    Link = Session->Link();
    CPDrv = Link->Driver();
    TMemFmt_ = new TMemFmt(Session->Definition(), this);
    // buildWindow creates TmSay, Ciftdeger, DosyaAd, Memo3 and the other widgets that the
    // connections below use, so it must run before them.
    buildWindow();

    connect(Link, &TReaderLink::ConsoleText, this, &TOmrOkuFrm::ConsoleAppend);
    connect(Link, &TReaderLink::ByteNotSent, this, &TOmrOkuFrm::CannotSendError);
    connect(Session, &TReadingSession::Lamp, this, [this](bool lit) { SetLamp(lit ? QColor(Qt::green) : QColor(Qt::red)); });
    connect(Session, &TReadingSession::StateChanged, this, &TOmrOkuFrm::ReadingStateChanged);
    connect(Session, &TReadingSession::LineRead, this, &TOmrOkuFrm::LineRead);
    connect(Session, &TReadingSession::SheetWalked, this, &TOmrOkuFrm::SheetWalked);
    connect(Session, &TReadingSession::ReaderError, this, &TOmrOkuFrm::ReaderError);
    connect(Session, &TReadingSession::Message, this, &TOmrOkuFrm::ShowSessionMessage);
    // The queued connection makes RunAfterSheetLine run from the event loop after the SheetHandled
    // emission has returned, not inside it.
    connect(Session, &TReadingSession::SheetHandled, this, &TOmrOkuFrm::RunAfterSheetLine, Qt::QueuedConnection);
    // The session holds the header values, the double-mark difference and
    // the data file name: the edits show them and send the operator's changes.
    TDefinitionTable *definition = Session->Definition();
    // Each edit reads a copy of the whole header, changes only its own field and writes the copy
    // back, so the other header fields keep their values.
    const auto editHeader = [definition](const std::function<void(FormHeader &)> &change) {
        FormHeader h = definition->Header();
        change(h);
        definition->SetHeader(h);
    };
    connect(TmSay, &QSpinBox::valueChanged, this, [editHeader](int v) { editHeader([v](FormHeader &h) { h.TmSay = v; }); });
    connect(SutunSay, &QSpinBox::valueChanged, this,
            [editHeader](int v) { editHeader([v](FormHeader &h) { h.SutunSay = v; }); });
    connect(MinOkuma, &QSpinBox::valueChanged, this,
            [editHeader](int v) { editHeader([v](FormHeader &h) { h.MinOkuma = v; }); });
    connect(TmYon, &QLineEdit::textChanged, this,
            [editHeader](const QString &t) { editHeader([&t](FormHeader &h) { h.TmYon = t; }); });
    connect(Formad, &QLineEdit::textChanged, this,
            [editHeader](const QString &t) { editHeader([&t](FormHeader &h) { h.Formad = t; }); });
    // Header changes made anywhere are shown in the edits through ShowHeader.
    connect(definition, &TDefinitionTable::HeaderChanged, this, &TOmrOkuFrm::ShowHeader);
    // The edit's starting value is the program's starting difference.
    Session->SetDifferenceValue(Ciftdeger->value());
    connect(Ciftdeger, &QDoubleSpinBox::valueChanged, Session, &TReadingSession::SetDifferenceValue);
    connect(Session, &TReadingSession::DifferenceValueChanged, Ciftdeger, [this](double v) {
        // Comparing first means a value the session echoes back does not set the spin box again
        // and send the value round once more.
        if (Ciftdeger->value() != v)
            Ciftdeger->setValue(v);
    });
    connect(DosyaAd, &QLineEdit::textChanged, Session, &TReadingSession::SetDataFileName);
    connect(Session, &TReadingSession::DataFileNameChanged, DosyaAd, [this](const QString &name) {
        // The comparison also leaves the text, and the operator's cursor, alone when the session
        // echoes back the name just typed; setText would move the cursor to the end.
        if (DosyaAd->text() != name)
            DosyaAd->setText(name);
    });
    // The data memo shows the session's lines. Its own undo would take back
    // lines the program added: the session keeps the operator's edits instead.
    Memo3->document()->setUndoRedoEnabled(false);
    connect(Memo3->document(), &QTextDocument::contentsChange, this, [this](int position, int, int added) {
        // While m_showingLines is set, the change is the program's own writing of lines and is not
        // recorded as an edit.
        if (m_showingLines)
            return;
        // Records the span of the latest change: pasting three characters at position 10 leaves 10
        // and 13. m_memoChanges counts such changes.
        m_memoEditPosition = position;
        m_memoEditEnd = position + added;
        ++m_memoChanges;
    });
    connect(Memo3->document(), &QTextDocument::contentsChanged, this, &TOmrOkuFrm::MemoEdited);
    connect(Session->Data(), &TDataLines::Changed, this, &TOmrOkuFrm::ShowLinesChange);
    connect(Session->Data(), &TDataLines::WasReset, this, &TOmrOkuFrm::ShowAllLines);
    // As an application-wide filter, eventFilter sees every event before its target does; the
    // destructor removes it again.
    qApp->installEventFilter(this);
    // FormCreate runs last because it needs ComboBox1, FileListBox1 and CPDrv, which exist by now.
    FormCreate();
}

TOmrOkuFrm::~TOmrOkuFrm()
{
    // The filter is removed first, so events for other objects no longer reach this window while
    // it is being torn down; then the reader link is closed.
    qApp->removeEventFilter(this);
    Link->Close();
}

void TOmrOkuFrm::buildWindow()
{
    setWindowTitle(QStringLiteral("Selvora Optik Okuma  Programı V:2.1.0"));
    resize(961, 613);
    CentreOnFirstShow(this);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(236, 233, 216));
    setPalette(pal);

    // Toolbar.
    auto *tb = new QToolBar(this);
    tb->setObjectName(QStringLiteral("ToolBar1"));
    tb->setMovable(false);
    tb->setIconSize(QSize(ImageList::Size, ImageList::Size));
    tb->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    addToolBar(tb);

    // The lamp starts red, TLed's default colour, and the session's Lamp signal sets green when
    // lit and red when not.
    Baglanled = new TLed(tb);
    Baglanled->setObjectName(QStringLiteral("Baglanled"));
    tb->addWidget(Baglanled);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    OptikOkuyucuyaBaglan1 = action(this, QStringLiteral("Optik Okuyucuya Baglan"), "OptikOkuyucuyaBaglan1", ImageList::Picture::Connect);
    BaglantyKapat1 = action(this, QStringLiteral("Baglantıyı Kapat"), "BaglantyKapat1", ImageList::Picture::Disconnect);
    BalantAyarlar1 = action(this, QStringLiteral("Bağlantı Ayarları"), "BalantAyarlar1", ImageList::Picture::PortSettings);
    PopupMenu1->addAction(OptikOkuyucuyaBaglan1);
    PopupMenu1->addAction(BaglantyKapat1);
    PopupMenu1->addAction(BalantAyarlar1);
    connect(OptikOkuyucuyaBaglan1, &QAction::triggered, this, &TOmrOkuFrm::OptikOkuyucuyaBaglan1Click);
    connect(BaglantyKapat1, &QAction::triggered, this, &TOmrOkuFrm::BaglantyKapat1Click);
    connect(BalantAyarlar1, &QAction::triggered, this, &TOmrOkuFrm::BalantAyarlar1Click);

    JvArrowButton2 = new QToolButton(tb);
    JvArrowButton2->setObjectName(QStringLiteral("JvArrowButton2"));
    JvArrowButton2->setText(QStringLiteral("Bağlantı"));
    JvArrowButton2->setMenu(PopupMenu1);
    // MenuButtonPopup splits the button: its body runs JvArrowButton2Click and its arrow opens
    // PopupMenu1.
    JvArrowButton2->setPopupMode(QToolButton::MenuButtonPopup);
    JvArrowButton2->setIcon(ImageList::Icon(ImageList::Picture::Connection));
    JvArrowButton2->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    JvArrowButton2->setIconSize(tb->iconSize());
    connect(JvArrowButton2, &QToolButton::clicked, this, &TOmrOkuFrm::JvArrowButton2Click);
    tb->addWidget(JvArrowButton2);

    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    ekBirFormOku1 = action(this, QStringLiteral("Tek Bir Form Oku"), "ekBirFormOku1", ImageList::Picture::ReadOne);
    BtnFormlarOku2 = action(this, QStringLiteral("Bütün Formları Oku    (F2)"), "BtnFormlarOku2", ImageList::Picture::ReadAll);
    KagtYoluTemizleme1 = action(this, QStringLiteral("Kagıt Yolu Temizleme    (F3)"), "KagtYoluTemizleme1", ImageList::Picture::PathCleaning);
    iftKagtKalibrasyonunuYap1 = action(this, QStringLiteral("Çift Kagıt Kalibrasyonu Yap"), "iftKagtKalibrasyonunuYap1", ImageList::Picture::Calibration);
    PopupMenu2->addAction(ekBirFormOku1);
    PopupMenu2->addAction(BtnFormlarOku2);
    PopupMenu2->addAction(KagtYoluTemizleme1);
    PopupMenu2->addAction(iftKagtKalibrasyonunuYap1);
    connect(ekBirFormOku1, &QAction::triggered, this, &TOmrOkuFrm::ekBirFormOku1Click);
    connect(BtnFormlarOku2, &QAction::triggered, this, &TOmrOkuFrm::BtnFormlarOku2Click);
    connect(KagtYoluTemizleme1, &QAction::triggered, this, &TOmrOkuFrm::KagtYoluTemizleme1Click);
    connect(iftKagtKalibrasyonunuYap1, &QAction::triggered, this, &TOmrOkuFrm::iftKagtKalibrasyonunuYap1Click);

    OKUMA = new QToolButton(tb);
    OKUMA->setObjectName(QStringLiteral("OKUMA"));
    OKUMA->setText(QStringLiteral("Form Oku"));
    // OKUMA works the same way: its body runs OKUMAClick and its arrow opens the reading menu.
    OKUMA->setMenu(PopupMenu2);
    OKUMA->setPopupMode(QToolButton::MenuButtonPopup);
    OKUMA->setIcon(ImageList::Icon(ImageList::Picture::ReadForms));
    OKUMA->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    OKUMA->setIconSize(tb->iconSize());
    connect(OKUMA, &QToolButton::clicked, this, &TOmrOkuFrm::OKUMAClick);
    tb->addWidget(OKUMA);

    Sayac = new QSpinBox(tb);
    Sayac->setObjectName(QStringLiteral("Sayac"));
    // The counter takes any int, shows no arrows and starts at 0; SpeedButton8 resets it through
    // SayacSfrla1Click.
    Sayac->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    Sayac->setButtonSymbols(QAbstractSpinBox::NoButtons);
    Sayac->setAlignment(Qt::AlignRight);
    Sayac->setValue(0);
    Sayac->setMinimumWidth(90);
    Sayac->setStyleSheet(QStringLiteral("QSpinBox { color: red; background: #400040; font-weight: bold; font-size: 14pt; }"));
    tb->addWidget(Sayac);

    SpeedButton8 = new QToolButton(tb);
    SpeedButton8->setObjectName(QStringLiteral("SpeedButton8"));
    SpeedButton8->setText(QStringLiteral("Sayacı Sıfırla"));
    SpeedButton8->setIcon(ImageList::Icon(ImageList::Picture::ResetCounter));
    SpeedButton8->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    SpeedButton8->setIconSize(tb->iconSize());
    connect(SpeedButton8, &QToolButton::clicked, this, &TOmrOkuFrm::SayacSfrla1Click);
    tb->addWidget(SpeedButton8);

    SpeedButton3 = new QToolButton(tb);
    SpeedButton3->setObjectName(QStringLiteral("SpeedButton3"));
    SpeedButton3->setText(QStringLiteral("ÇIKIŞ"));
    SpeedButton3->setIcon(ImageList::Icon(ImageList::Picture::Exit));
    SpeedButton3->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    SpeedButton3->setIconSize(tb->iconSize());
    connect(SpeedButton3, &QToolButton::clicked, this, &TOmrOkuFrm::SpeedButton3Click);
    tb->addWidget(SpeedButton3);

    // Pop-up of the window, SG1, Memo3 and DosyaAd; its shortcuts work anywhere in the window.
    PopupMenu3 = new QMenu(this);
    PopupMenu3->setObjectName(QStringLiteral("PopupMenu3"));
    Kaydet1 = action(this, QStringLiteral("Kaydet"), "Kaydet1", ImageList::Picture::Save);
    Kaydet1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    Kaydet1->setShortcutContext(Qt::WindowShortcut);
    emizle1 = action(this, QStringLiteral("Temizle"), "emizle1", ImageList::Picture::Clear);
    emizle1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    emizle1->setShortcutContext(Qt::WindowShortcut);
    PopupMenu3->addAction(Kaydet1);
    PopupMenu3->addAction(emizle1);
    // A shortcut fires only for an action added to a visible widget; adding Kaydet1 and emizle1 to
    // the window, together with WindowShortcut, makes Ctrl+S and Ctrl+T fire while the menu is
    // closed.
    addAction(Kaydet1);
    addAction(emizle1);
    connect(Kaydet1, &QAction::triggered, this, &TOmrOkuFrm::Kaydet1Click);
    connect(emizle1, &QAction::triggered, this, &TOmrOkuFrm::emizle1Click);
    setContextMenuPolicy(Qt::CustomContextMenu);
    // A custom context menu request on the window opens PopupMenu3 at the clicked point, mapped to
    // screen coordinates.
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) { PopupMenu3->popup(mapToGlobal(p)); });

    // Middle band.
    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("Panel1"));
    auto *outer = new QVBoxLayout(central);
    outer->setContentsMargins(2, 2, 2, 2);
    auto *vsplit = new QSplitter(Qt::Vertical, central);
    vsplit->setObjectName(QStringLiteral("Splitter2"));
    outer->addWidget(vsplit);

    auto *hsplit = new QSplitter(Qt::Horizontal, vsplit);
    hsplit->setObjectName(QStringLiteral("Splitter1"));

    // The grid has a fixed 55 rows and 2 columns, with no headers, no scroll bars and no editing.
    SG1 = new QTableWidget(55, 2, hsplit);
    SG1->setObjectName(QStringLiteral("SG1"));
    SG1->horizontalHeader()->hide();
    SG1->verticalHeader()->hide();
    SG1->setColumnWidth(0, 100);
    SG1->setColumnWidth(1, 364);
    SG1->setShowGrid(false);
    SG1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SG1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    SG1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    SG1->verticalHeader()->setDefaultSectionSize(16);
    QFont courier(QStringLiteral("Courier New"));
    courier.setStyleHint(QFont::TypeWriter);
    courier.setBold(true);
    SG1->setFont(courier);
    // Every cell gets an item up front, so item(r, c) is non-null for each r below 55 and each c
    // below 2.
    for (int r = 0; r < 55; ++r)
        for (int c = 0; c < 2; ++c)
            SG1->setItem(r, c, new QTableWidgetItem());
    SG1->setContextMenuPolicy(Qt::CustomContextMenu);
    // An item view reports menu positions relative to its viewport, so the viewport does the
    // mapping.
    connect(SG1, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) { PopupMenu3->popup(SG1->viewport()->mapToGlobal(p)); });

    PageControl1 = new QTabWidget(hsplit);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setDocumentMode(true);
    PageControl1->setIconSize(QSize(ImageList::Size, ImageList::Size));
    TabSheet1 = buildDefinitionTab();
    TabSheet2 = buildServiceTab();
    PageControl1->addTab(TabSheet1, ImageList::Icon(ImageList::Picture::FormTab), QStringLiteral("OPTİK FORM"));
    PageControl1->addTab(TabSheet2, ImageList::Icon(ImageList::Picture::ServiceTab), QStringLiteral("Optik Okuyucu Ayarları"));
    PageControl1->setCurrentWidget(TabSheet1);
    // When RefusedWhileReading blocks the service tab, setCurrentWidget switches back to
    // TabSheet1. That re-enters this lambda for TabSheet1, where PageControl1Change runs, and the
    // return then skips PageControl1Change for the refused switch.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int) {
        if (PageControl1->currentWidget() == TabSheet2) {
            // The console would take the awaited sheet's reply.
            if (RefusedWhileReading()) {
                PageControl1->setCurrentWidget(TabSheet1);
                return;
            }
            TabSheet2Show();
        }
        PageControl1Change();
    });
    hsplit->addWidget(SG1);
    hsplit->addWidget(PageControl1);
    // The split starts with 470 px for SG1 and 480 px for the tabs.
    hsplit->setSizes({ 470, 480 });

    QWidget *data = buildDataArea();
    vsplit->addWidget(hsplit);
    vsplit->addWidget(data);
    // The vertical split starts with 400 px for the middle band and 171 px for the data area.
    vsplit->setSizes({ 400, 171 });
    setCentralWidget(central);

    // Gozdeger is handed Memo4, so it must be created after buildServiceTab has made the console.
    Gozdeger = new TGozdeger(this, Memo4);
    Gozdeger->setObjectName(QStringLiteral("TGozdeger"));
}

QWidget *TOmrOkuFrm::buildDefinitionTab()
{
    auto *tab = new QWidget;
    tab->setObjectName(QStringLiteral("TabSheet1"));
    auto *v = new QVBoxLayout(tab);

    auto *top = new QHBoxLayout;
    auto *left = new QGridLayout;
    left->addWidget(label(tab, QStringLiteral("Kagıt Tanım Dosyası:"), "Label1"), 0, 0);
    ComboBox1 = new TCloseUpComboBox(tab);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    // The placeholder shows while the current index is -1, which is what FormCreate sets.
    ComboBox1->setPlaceholderText(QStringLiteral("Form Tanım Dosyası"));
    ComboBox1->setMinimumWidth(200);
    connect(ComboBox1, &TCloseUpComboBox::closeUp, this, &TOmrOkuFrm::ComboBox1CloseUp);
    left->addWidget(ComboBox1, 0, 1);
    Label8 = label(tab, QStringLiteral("Lütfen FMT Dosyasını Seçiniz"), "Label8");
    Label8->setStyleSheet(QStringLiteral("QLabel { color: white; background: blue; font-weight: bold; padding: 2px; }"));
    left->addWidget(Label8, 1, 1);

    FmtDosya = lineEdit(tab, "FmtDosya");
    // FmtDosya stays hidden, but text set on it by code still drives FmtDosyaChange, and
    // editingFinished still drives FmtDosyaExit.
    FmtDosya->setVisible(false);
    connect(FmtDosya, &QLineEdit::textChanged, this, &TOmrOkuFrm::FmtDosyaChange);
    connect(FmtDosya, &QLineEdit::editingFinished, this, &TOmrOkuFrm::FmtDosyaExit);

    Formad = lineEdit(tab, "Formad");
    TmSay = integerEdit(tab, "TmSay");
    TmSay->setToolTip(QStringLiteral("OPTİK FORM SATIR SAYISI"));
    SutunSay = integerEdit(tab, "SutunSay");
    SutunSay->setToolTip(QStringLiteral("OPTİK FORM \nSUTUN SAYISI"));
    MinOkuma = integerEdit(tab, "MinOkuma");
    MinOkuma->setToolTip(QStringLiteral("MİNUMUN İŞARET OKUMA DEĞERİ\n1 ..16 ARASI 16 EN KOYU DEĞERİ TEMSİL EDER"));
    TmYon = lineEdit(tab, "TmYon");
    Ciftdeger = new QDoubleSpinBox(tab);
    Ciftdeger->setObjectName(QStringLiteral("Ciftdeger"));
    // The upper bound is 15 with two decimals; the starting 3 is the value the constructor pushes
    // to the session.
    Ciftdeger->setRange(-1e9, 15);
    Ciftdeger->setDecimals(2);
    Ciftdeger->setValue(3);
    Ciftdeger->setButtonSymbols(QAbstractSpinBox::NoButtons);
    Ciftdeger->setStyleSheet(QStringLiteral("QDoubleSpinBox { color: red; background: #400040; font-weight: bold; }"));

    left->addWidget(label(tab, QStringLiteral("Form Adı :"), "Label2"), 2, 0);
    left->addWidget(Formad, 2, 1);
    left->addWidget(label(tab, QStringLiteral("Satır Sayısı:"), "Label3"), 3, 0);
    left->addWidget(TmSay, 3, 1);
    left->addWidget(label(tab, QStringLiteral("Sütun Sayısı"), "Label4"), 4, 0);
    left->addWidget(SutunSay, 4, 1);
    left->addWidget(label(tab, QStringLiteral("Minimum Okuma:"), "Label5"), 5, 0);
    left->addWidget(MinOkuma, 5, 1);
    left->addWidget(label(tab, QStringLiteral("TM Yönü:"), "Label6"), 6, 0);
    left->addWidget(TmYon, 6, 1);
    left->addWidget(label(tab, QStringLiteral("Çift İşaret Fark Değeri  :"), "Label7"), 7, 0);
    left->addWidget(Ciftdeger, 7, 1);
    top->addLayout(left);

    Image1 = label(tab, QString(), "Image1");
    Image1->setFixedSize(220, 52);
    // With scaled contents, the 52×52 pixmap is stretched to fill the 220×52 label.
    Image1->setScaledContents(true);
    Image1->setPixmap(style()->standardIcon(QStyle::SP_FileDialogContentsView).pixmap(52, 52));
    top->addWidget(Image1, 0, Qt::AlignTop);
    top->addStretch();
    v->addLayout(top);

    DBGrid2 = new QTableView(tab);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    DBGrid2->setModel(TMemFmt_);
    DBGrid2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid2->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid2->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid2->verticalHeader()->setDefaultSectionSize(18);
    // "Sıra" numbers the rows; without row numbers beside them all the
    // columns fit the tab at the window's size.
    DBGrid2->verticalHeader()->hide();
    DBGrid2->horizontalHeader()->setMinimumSectionSize(20);
    // The widths follow the Column enum's order; the loop reads widths[i] for every i below
    // ColumnCount, so the array needs at least ColumnCount entries.
    static const int widths[] = { 29, 95, 28, 25, 28, 26, 29, 138, 38, 65, 48 };
    for (int i = 0; i < TMemFmt::ColumnCount; ++i)
        DBGrid2->setColumnWidth(i, widths[i]);
    DBGrid2->horizontalHeader()->setStyleSheet(QStringLiteral("QHeaderView::section { background: red; color: white; font-weight: bold; }"));
    Popupata = new QMenu(this);
    Popupata->setObjectName(QStringLiteral("Popupata"));
    anmDetay1 = action(this, QStringLiteral("Tanım Detay"), "anmDetay1", ImageList::Picture::FieldDetail);
    Vazge1 = action(this, QStringLiteral("Vazgeç"), "Vazge1", ImageList::Picture::Cancel);
    Popupata->addAction(anmDetay1);
    Popupata->addSeparator();
    Popupata->addAction(Vazge1);
    connect(anmDetay1, &QAction::triggered, this, &TOmrOkuFrm::anmDetay1Click);
    DBGrid2->setContextMenuPolicy(Qt::CustomContextMenu);
    // As with SG1, the viewport maps the point, so Popupata opens under the cursor.
    connect(DBGrid2, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) { Popupata->popup(DBGrid2->viewport()->mapToGlobal(p)); });
    v->addWidget(DBGrid2, 1);

    Memo1 = new QPlainTextEdit(tab);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setVisible(false);
    Memo2 = new QPlainTextEdit(tab);
    Memo2->setObjectName(QStringLiteral("Memo2"));
    Memo2->setVisible(false);
    // FileListBox1 is hidden; it holds the definition folder's listing, which FormCreate copies
    // into ComboBox1.
    FileListBox1 = new QListWidget(tab);
    FileListBox1->setObjectName(QStringLiteral("FileListBox1"));
    FileListBox1->setVisible(false);
    return tab;
}

QWidget *TOmrOkuFrm::buildServiceTab()
{
    auto *tab = new QWidget;
    tab->setObjectName(QStringLiteral("TabSheet2"));
    auto *v = new QVBoxLayout(tab);
    auto *h = new QHBoxLayout;
    v->addLayout(h);

    auto *tests = new QGroupBox(QStringLiteral("Testler"), tab);
    tests->setObjectName(QStringLiteral("GroupBox1"));
    auto *tv = new QVBoxLayout(tests);
    // Makes a push button whose clicked signal runs a member slot without arguments.
    auto button = [&](QWidget *parent, const QString &text, const char *name, void (TOmrOkuFrm::*slot)()) {
        auto *b = new QPushButton(text, parent);
        b->setObjectName(QString::fromLatin1(name));
        connect(b, &QPushButton::clicked, this, slot);
        return b;
    };
    tv->addWidget(button(tests, QStringLiteral("Selenoid Kontrol"), "SpeedButton4", &TOmrOkuFrm::SpeedButton4Click));
    tv->addWidget(button(tests, QStringLiteral("Motor Kontrol"), "SpeedButton5", &TOmrOkuFrm::SpeedButton5Click));
    tv->addWidget(button(tests, QStringLiteral("Sensör Değerleri"), "SpeedButton6", &TOmrOkuFrm::SpeedButton6Click));
    tv->addWidget(button(tests, QStringLiteral("Gözleri Aç "), "SpeedButton7", &TOmrOkuFrm::SpeedButton7Click));
    tv->addWidget(button(tests, QStringLiteral("GÖZ DEGERLERİ"), "SpeedButton9", &TOmrOkuFrm::SpeedButton9Click));
    tv->addWidget(button(tests, QStringLiteral("Kagıt Oku"), "SpeedButton10", &TOmrOkuFrm::SpeedButton10Click));
    tv->addWidget(button(tests, QStringLiteral("Çift Kağıt  Kontrol"), "SpeedButton11", &TOmrOkuFrm::SpeedButton11Click));
    tv->addStretch();
    h->addWidget(tests);

    auto *params = new QGroupBox(QStringLiteral("Parametreler"), tab);
    params->setObjectName(QStringLiteral("GroupBox2"));
    auto *g = new QGridLayout(params);
    auto paramEdit = [&](const char *name, const QString &text, bool upper) {
        QLineEdit *e = lineEdit(params, name, text);
        // Upper-case edits take at most 16 characters and are upper-cased as typed, so "3f"
        // becomes "3F". textEdited fires only for the operator's typing, so the setText inside
        // does not retrigger it. The cursor is put back because setText moves it to the end.
        if (upper) {
            e->setMaxLength(16);
            connect(e, &QLineEdit::textEdited, e, [e](const QString &t) {
                const QString u = t.toUpper();
                if (u != t) {
                    const int pos = e->cursorPosition();
                    e->setText(u);
                    e->setCursorPosition(pos);
                }
            });
        }
        return e;
    };
    TmSet = paramEdit("TmSet", QStringLiteral("63"), false);
    Tepsi = paramEdit("Tepsi", QStringLiteral("128"), true);
    Cikis = paramEdit("Cikis", QStringLiteral("128"), true);
    Cift = paramEdit("Cift", QStringLiteral("55"), true);
    CiftFark = paramEdit("CiftFark", QStringLiteral("39"), true);
    CiftBek = paramEdit("CiftBek", QStringLiteral("12"), true);
    int row = 0;
    // Each call puts an edit and its button on one grid row and moves to the next; after the six
    // rows, the stretch on row 6 keeps them at the top.
    auto addParam = [&](QLineEdit *e, QPushButton *b) {
        g->addWidget(e, row, 0);
        g->addWidget(b, row, 1);
        ++row;
    };
    addParam(TmSet, button(params, QStringLiteral("TM DEĞERİNİ SET ET"), "Button17", &TOmrOkuFrm::Button17Click));
    addParam(Tepsi, button(params, QStringLiteral("TEPSİ AYAR"), "Button3", &TOmrOkuFrm::Button3Click));
    addParam(Cikis, button(params, QStringLiteral("ÇIKIŞ AYAR"), "Button2", &TOmrOkuFrm::Button2Click));
    addParam(Cift, button(params, QStringLiteral("ÇİFT KAGIT VARYOK AYAR"), "Button1", &TOmrOkuFrm::Button1Click));
    addParam(CiftFark, button(params, QStringLiteral("Çift Kagıt Fark Değeri"), "Button5", &TOmrOkuFrm::Button5Click));
    addParam(CiftBek, button(params, QStringLiteral("Çift Kağıt Bekleme Zamanı"), "Button25", &TOmrOkuFrm::Button25Click));
    g->setRowStretch(row, 1);
    h->addWidget(params);

    Memo4 = new QPlainTextEdit(tab);
    Memo4->setObjectName(QStringLiteral("Memo4"));
    Memo4->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // At MaxConsoleLines blocks, the console drops its oldest lines from the top.
    Memo4->setMaximumBlockCount(MaxConsoleLines);
    QFont mono(QStringLiteral("Courier New"));
    mono.setStyleHint(QFont::TypeWriter);
    Memo4->setFont(mono);
    h->addStretch();
    v->addWidget(Memo4, 1);
    return tab;
}

QWidget *TOmrOkuFrm::buildDataArea()
{
    auto *area = new QWidget;
    area->setObjectName(QStringLiteral("Panel3"));
    area->setMinimumHeight(120);
    auto *h = new QHBoxLayout(area);
    h->setContentsMargins(2, 2, 2, 2);

    auto *left = new QVBoxLayout;
    DosyaAd = lineEdit(area, "DosyaAd");
    // The trailing action shows a button inside the line edit that runs DosyaAdButtonClick.
    DosyaAdButton = DosyaAd->addAction(style()->standardIcon(QStyle::SP_FileDialogStart), QLineEdit::TrailingPosition);
    DosyaAdButton->setObjectName(QStringLiteral("DosyaAdButton"));
    connect(DosyaAdButton, &QAction::triggered, this, &TOmrOkuFrm::DosyaAdButtonClick);
    DosyaAd->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DosyaAd, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) { PopupMenu3->popup(DosyaAd->mapToGlobal(p)); });
    left->addWidget(label(area, QStringLiteral("Dosya Adı:"), "Label10"));
    left->addWidget(DosyaAd);
    auto *buttons = new QHBoxLayout;
    SpeedButton2 = new QPushButton(QStringLiteral("Gözat"), area);
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    connect(SpeedButton2, &QPushButton::clicked, this, &TOmrOkuFrm::SpeedButton2Click);
    SpeedButton12 = new QPushButton(QStringLiteral("Kaydet (Ctrl+S)"), area);
    SpeedButton12->setObjectName(QStringLiteral("SpeedButton12"));
    connect(SpeedButton12, &QPushButton::clicked, this, &TOmrOkuFrm::SpeedButton1Click);
    SBTemizle = new QPushButton(QStringLiteral("Temizle (Ctrl+T)"), area);
    SBTemizle->setObjectName(QStringLiteral("SBTemizle"));
    connect(SBTemizle, &QPushButton::clicked, this, &TOmrOkuFrm::SBTemizleClick);
    for (QPushButton *b : { SpeedButton2, SpeedButton12, SBTemizle }) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    left->addLayout(buttons);
    Image2 = label(area, QString(), "Image2");
    Image2->setFixedSize(203, 60);
    Image2->setAlignment(Qt::AlignCenter);
    Image2->setPixmap(style()->standardIcon(QStyle::SP_DialogSaveButton).pixmap(48, 48));
    left->addWidget(Image2);
    left->addStretch();
    h->addLayout(left);

    auto *right = new QVBoxLayout;
    QFont courier(QStringLiteral("Courier New"));
    courier.setStyleHint(QFont::TypeWriter);
    courier.setBold(true);
    Label9 = label(area, ColumnRuler(), "Label9");
    Label9->setFont(courier);
    Label9->setStyleSheet(QStringLiteral("QLabel { color: #6C90EE; }"));
    // Plain text keeps the ruler's runs of spaces as they are, and Memo3 uses the same fixed-width
    // bold font, so ruler columns match memo columns.
    Label9->setTextFormat(Qt::PlainText);
    Memo3 = new QPlainTextEdit(area);
    Memo3->setObjectName(QStringLiteral("Memo3"));
    Memo3->setFont(courier);
    Memo3->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo3->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Memo3, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) { PopupMenu3->popup(Memo3->mapToGlobal(p)); });
    // The ruler scrolls with the memo's columns.
    auto *rulerScroll = new QWidget(area);
    rulerScroll->setObjectName(QStringLiteral("RulerPanel"));
    // The label is moved into a fixed-height panel whose width is ignored by the layout, so the
    // 200-column ruler can be wider than the visible area without widening the window.
    Label9->setParent(rulerScroll);
    Label9->adjustSize();
    rulerScroll->setFixedHeight(Label9->height());
    rulerScroll->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // rulerLeft is where the memo's text starts: with a 1 px frame and a 4 px margin, the ruler
    // sits at x=5.
    const int rulerLeft = Memo3->frameWidth() + int(Memo3->document()->documentMargin());
    Label9->move(rulerLeft, 0);
    connect(Memo3->horizontalScrollBar(), &QScrollBar::valueChanged, Label9, [this, rulerLeft](int v) {
        // Scrolling the memo by v pixels shifts the ruler left by the same amount: at v=30 it sits
        // at 5−30=−25.
        Label9->move(rulerLeft - v, 0);
    });
    right->addWidget(rulerScroll);
    right->addWidget(Memo3, 1);
    h->addLayout(right, 1);
    return area;
}

void TOmrOkuFrm::FormCreate()
{
    // Folders and the port file; the rest of the program expects them.
    AppDirs::DataFolder();
    RefreshDefinitionFolder();
    // The combo gets the listing's names, sorted by name ignoring case; index -1 leaves no
    // definition chosen and the placeholder showing.
    ComboBox1->clear();
    for (int i = 0; i < FileListBox1->count(); ++i)
        ComboBox1->addItem(FileListBox1->item(i)->text());
    ComboBox1->setCurrentIndex(-1);

    const QString first = AppDirs::PortFileFirstLine();
#ifdef Q_OS_WIN
    // The port file's first line is appended to the device prefix, so "3" gives \\.\COM3.
    CPDrv->PortName = QStringLiteral("\\\\.\\COM") + first;
#else
    // A device path is the port's name as it stands.
    CPDrv->PortName = first.startsWith(u'/') ? first : QStringLiteral("\\\\.\\COM") + first;
#endif
    ServiceCode::EnsureExists();
}

// The definition folder becomes the current folder and its listing is read again.
void TOmrOkuFrm::RefreshDefinitionFolder()
{
    const QString fmt = AppDirs::DefinitionFolder();
    // An empty folder name changes nothing: the previous folder, the current directory and the
    // listing all stay.
    if (fmt.isEmpty())
        return;
    m_definitionFolder = fmt;
    // Making it the current directory lets relative definition file names resolve inside it.
    QDir::setCurrent(fmt);
    FileListBox1->clear();
    // Lists files only, hidden ones included, sorted by name ignoring case.
    FileListBox1->addItems(QDir(fmt).entryList(QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase));
}

void TOmrOkuFrm::SetLamp(const QColor &c) { Baglanled->setColor(c); }

void TOmrOkuFrm::FormKeyDown(int key)
{
    // F2 does the same as the OKUMA button's body, and F3 does the same as the path-cleaning
    // entry.
    if (key == Qt::Key_F2)
        OKUMAClick();
    else if (key == Qt::Key_F3)
        KagtYoluTemizleme1Click();
}

bool TOmrOkuFrm::eventFilter(QObject *watched, QEvent *event)
{
    // A double click anywhere on the definition grid opens the assignment.
    if (event->type() == QEvent::MouseButtonDblClick && watched == DBGrid2->viewport()) {
        anmDetay1Click();
        return true;
    }
    // The copy this filter forwards comes through the application filter again; matching it
    // against m_forwardedKey lets it go on to normal delivery instead of being forwarded again.
    if (event->type() == QEvent::KeyPress && event != m_forwardedKey) {
        auto *ke = static_cast<QKeyEvent *>(event);
        auto *w = qobject_cast<QWidget *>(watched);
        // The window sees every key first, then hands it on to the focused
        // control as one delivery of its own: a key that the control leaves
        // to its parents never comes back to the window, also when a message
        // shown meanwhile took the focus away.
        if (w && w->window() == this && (w == QApplication::focusWidget() || (!QApplication::focusWidget() && w == this))
            && !QApplication::activeModalWidget()) {
            // On the definition grid, F1, Return and Enter open the assignment, and the key goes
            // no further.
            if (watched == DBGrid2 && (ke->key() == Qt::Key_F1 || ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter)) {
                anmDetay1Click();
                return true;
            }
            // F1 in the console goes to Memo4KeyDown, and the key still goes on to FormKeyDown and
            // to the console.
            if (watched == Memo4 && ke->key() == Qt::Key_F1)
                Memo4KeyDown(ke->key());
            // FormKeyDown runs before the focused control gets the key, so F2 and F3 work wherever
            // the focus is; the key is still passed on.
            FormKeyDown(ke->key());
            if (watched == Memo3 && (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter))
                return true; // Enter adds no line to the data memo
            // The session takes back the operator's edits, and only those.
            if (watched == Memo3 && ke->matches(QKeySequence::Undo)) {
                Session->Data()->Undo();
                return true;
            }
            if (watched == Memo3
                && (ke->matches(QKeySequence::Redo) || ke->keyCombination() == QKeyCombination(Qt::CTRL, Qt::Key_Y)
                    || ke->keyCombination() == QKeyCombination(Qt::CTRL | Qt::SHIFT, Qt::Key_Z))) {
                Session->Data()->Redo();
                return true;
            }
            // The handlers above run before forwarding; if the watched object is destroyed
            // meanwhile, the guarded pointer turns null and nothing is sent.
            QPointer<QObject> target = watched;
            if (target) {
                const std::unique_ptr<QEvent> copy(event->clone());
                // The guard restores the outer value when this block ends, also when a handler
                // started a nested event loop that forwarded keys of its own.
                const auto restore = qScopeGuard([this, outer = m_forwardedKey] { m_forwardedKey = outer; });
                m_forwardedKey = copy.get();
                // notify delivers the copy as a fresh event, so it goes through the filters and
                // then up the parent chain as one delivery.
                QCoreApplication::instance()->notify(target, copy.get());
            }
            // The original is accepted and consumed, so the control does not get the key a second
            // time.
            event->accept();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TOmrOkuFrm::closeEvent(QCloseEvent *event)
{
    // When AfterSheetLine returns true, the window stays open for now; the lambda it was handed
    // calls close(), which runs this check again.
    if (AfterSheetLine([this] { close(); })) {
        event->ignore();
        return;
    }
    // If FormClose returns false, the event is ignored and the window stays open with the session
    // still connected.
    if (FormClose()) {
        // Nothing the reader sends now is read any more.
        Session->Disconnect();
        event->accept();
    } else
        event->ignore();
}
