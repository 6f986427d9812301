#include "mainfrmu.h"
#include "ansi.h"
#include "appdir.h"
#include "application.h"
#include "designercontrols.h"
#include "dialogs.h"
#include "errors.h"
#include "inputchecks.h"
#include "savefile.h"
#include "stringgrid.h"
#include "typedcombo.h"
#include "typedfilename.h"
#include "windowplace.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

#include <limits>

using namespace DefinitionText;

TMainFrm *MainFrm = nullptr;

// A file dialog's filter and the extension it gives a typed name.
struct FileType {
    QString filter;
    QString extension;
    bool anyExtension = false; // a name with an extension of its own keeps it
};
static const QList<FileType> OpenTypes{ { QStringLiteral("FMT Dosyaları (*.fmt)"), QStringLiteral("fmt") },
                                        { QStringLiteral("TXT Dosyaları (*.txt)"), QStringLiteral("txt") } };
static const QList<FileType> SaveTypes{ { QStringLiteral("FMT dosyaları (*.FMT)"), QStringLiteral("FMT") },
                                        { QStringLiteral("TXT Dosyaları (*.txt)"), QStringLiteral("txt") },
                                        { QStringLiteral("Tüm Dosyalar (*.*)"), QStringLiteral("FMT"), true } };

static QStringList filtersOf(const QList<FileType> &types)
{
    QStringList out;
    for (const FileType &t : types)
        out << t.filter;
    return out;
}

TMainFrm::TMainFrm(QWidget *parent)
    : QWidget(parent)
{
    MainFrm = this;
    setObjectName(QStringLiteral("MainFrm"));
    buildWindow();
    buildDialogs();
    // The text buffer and the grid follow the definition; the header edits
    // are the operator's until TextToGrid shows the definition in them.
    connect(&Definition, &TDefinitionModel::Changed, this, [this] {
        Memo2->SetLines(Definition.Lines());
        ComputeStarts();
    });
    FormCreate();
}

TMainFrm::~TMainFrm()
{
    if (MainFrm == this)
        MainFrm = nullptr;
}

static QToolButton *bigButton(QWidget *parent, const char *name, const QString &caption, QStyle::StandardPixmap icon,
                              int x, int y, bool takesFocus)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(caption);
    b->setIcon(parent->style()->standardIcon(icon));
    b->setIconSize(QSize(32, 32));
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setCursor(Qt::PointingHandCursor);
    b->setFocusPolicy(takesFocus ? Qt::StrongFocus : Qt::NoFocus);
    b->setAutoRaise(!takesFocus);
    QFont f = b->font();
    f.setBold(true);
    b->setFont(f);
    b->setGeometry(x, y, 66, 66);
    return b;
}


// A header label ends a small gap before its edit, as wide as its text in
// the window's font; where that would put it left of minLeft, it starts at
// minLeft and the edit gives up the width on its left instead.
static void placeBeforeEdit(QLabel *label, QWidget *edit, int minLeft)
{
    constexpr int Gap = 6;
    const QRect e = edit->geometry();
    const int left = e.left() - Gap - label->width();
    if (left >= minLeft) {
        label->move(left, label->y());
        return;
    }
    label->move(minLeft, label->y());
    edit->setGeometry(QRect(QPoint(minLeft + label->width() + Gap, e.top()), e.bottomRight()));
}

void TMainFrm::buildWindow()
{
    setWindowTitle(QStringLiteral("Selvora FMT Hazırlama Programı"));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    setFixedSize(679, 397);
    CentreOnFirstShow(this);

    // Behind the grid and the panel.
    Memo2 = new TLinesMemo(this);
    Memo2->setObjectName(QStringLiteral("Memo2"));
    Memo2->setGeometry(1, 0, 600, 393);
    Memo2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(2, 1, 607, 27);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setAutoFillBackground(true);
    Label1 = PlacedLabel(Panel1, "Label1", QStringLiteral("Form Adı:"), 3, 7);
    EdtFormAd = PlacedEdit(Panel1, "EdtFormAd", QString(), QRect(50, 3, 164, 21));
    // The header's name is the rest of its line, of any length; the edit
    // would cut it at 32767 characters.
    EdtFormAd->setMaxLength(std::numeric_limits<int>::max());
    Label2 = PlacedLabel(Panel1, "Label2", QStringLiteral("TM Yeri:"), 224, 7);
    EdtTMYer = new QComboBox(Panel1);
    EdtTMYer->setObjectName(QStringLiteral("EdtTMYer"));
    MakeTypedCombo(EdtTMYer);
    EdtTMYer->addItems({ QString(), SideLeft, SideRight });
    EdtTMYer->setCurrentIndex(0);
    EdtTMYer->setGeometry(270, 2, 82, 21);
    Label3 = PlacedLabel(Panel1, "Label3", QStringLiteral("TM Sayısı:"), 369, 7);
    EdtTMSayi = PlacedEdit(Panel1, "EdtTMSayi", QString(), QRect(420, 3, 38, 21));
    Label4 = PlacedLabel(Panel1, "Label4", QStringLiteral("Sütun Sayısı:"), 493, 7);
    EdtSutSayi = PlacedEdit(Panel1, "EdtSutSayi", QString(), QRect(558, 3, 38, 21));
    placeBeforeEdit(Label1, EdtFormAd, 3);
    placeBeforeEdit(Label2, EdtTMYer, EdtFormAd->geometry().right() + 1);
    placeBeforeEdit(Label3, EdtTMSayi, EdtTMYer->geometry().right() + 1);
    placeBeforeEdit(Label4, EdtSutSayi, EdtTMSayi->geometry().right() + 1);

    RzStringGrid1 = new TRzStringGrid(this);
    RzStringGrid1->setObjectName(QStringLiteral("RzStringGrid1"));
    RzStringGrid1->setGeometry(0, 28, 609, 368);
    connect(RzStringGrid1, &TRzStringGrid::rowMoved, this, &TMainFrm::RzStringGrid1RowMoved);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    auto gridAction = [this](const char *name, const QString &caption, const QKeySequence &key) {
        auto *a = new QAction(caption, this);
        a->setObjectName(QString::fromLatin1(name));
        a->setShortcut(key);
        a->setShortcutContext(Qt::WidgetShortcut);
        PopupMenu1->addAction(a);
        RzStringGrid1->addAction(a);
        return a;
    };
    SatrEkle1 = gridAction("SatrEkle1", QStringLiteral("Satır Ekle"), QKeySequence(Qt::CTRL | Qt::Key_Insert));
    SatrSil1 = gridAction("SatrSil1", QStringLiteral("Satır Sil"), QKeySequence(Qt::CTRL | Qt::Key_Delete));
    BilgileriKaydet1 = gridAction("BilgileriKaydet1", QStringLiteral("Bilgileri Kaydet"), QKeySequence(Qt::CTRL | Qt::Key_B));
    connect(SatrEkle1, &QAction::triggered, this, &TMainFrm::SatrEkle1Click);
    connect(SatrSil1, &QAction::triggered, this, &TMainFrm::SatrSil1Click);
    connect(BilgileriKaydet1, &QAction::triggered, this, &TMainFrm::BilgileriKaydet1Click);
    RzStringGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(RzStringGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { PopupMenu1->popup(RzStringGrid1->viewport()->mapToGlobal(pos)); });

    SpeedButton1 = bigButton(this, "SpeedButton1", QStringLiteral("Yeni Form"), QStyle::SP_FileIcon, 612, 6, false);
    SpeedButton2 = bigButton(this, "SpeedButton2", QStringLiteral("Tasarım"), QStyle::SP_FileDialogDetailedView, 612, 85, false);
    SpeedButton3 = bigButton(this, "SpeedButton3", QStringLiteral("FMT Aç"), QStyle::SP_DialogOpenButton, 612, 164, false);
    BitBtn1 = bigButton(this, "BitBtn1", QStringLiteral("Kaydet"), QStyle::SP_DialogSaveButton, 612, 243, true);
    BitBtn2 = bigButton(this, "BitBtn2", QStringLiteral("Kapat"), QStyle::SP_DialogCloseButton, 612, 322, true);
    connect(SpeedButton1, &QToolButton::clicked, this, &TMainFrm::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &TMainFrm::Button1Click);
    connect(SpeedButton3, &QToolButton::clicked, this, &TMainFrm::Button2Click);
    connect(BitBtn1, &QToolButton::clicked, this, &TMainFrm::BitBtn1Click);
    connect(BitBtn2, &QToolButton::clicked, this, &TMainFrm::BitBtn2Click);

    Button1 = new QPushButton(QStringLiteral("Form Tasarla"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->hide();
    connect(Button1, &QPushButton::clicked, this, &TMainFrm::Button1Click);

    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->hide();
    Memo1 = new TLinesMemo(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->hide();

    Memo2->lower();
}

// The dialog's own default suffix, which it adds to a typed name without a
// dot: one that no one types, taken off again by chosenPath. The program
// completes the name itself (TypedFileName), also where it holds a dot; an
// empty suffix would make the dialog take an emptied name for its folder.
static const QString TypedWithoutDot = QStringLiteral("\x01");

static void setTypes(QFileDialog *d, const QList<FileType> &types)
{
    d->setNameFilters(filtersOf(types));
    d->setDefaultSuffix(TypedWithoutDot);
}

// The accepted dialog's name as typed or chosen.
static QString chosenPath(const QFileDialog *d)
{
    QString path = d->selectedFiles().constFirst();
    if (path.endsWith(u'.' + TypedWithoutDot))
        path.chop(TypedWithoutDot.size() + 1);
    return path;
}

// The name in the dialog's edit, as the operator typed or picked it.
static QString shownName(const QFileDialog *d)
{
    const auto *edit = d->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    return edit ? edit->text() : QString();
}

// The dialog reads a name that holds a quote as a list of names ("a" "b")
// and gives another file than the one shown; the name it shows, when it holds
// one, else the file it means, is refused when Windows cannot hold it as a
// file name, and nothing is read or written.
static bool refuseChosenName(const QFileDialog *d, const QString &path)
{
    const QString shown = shownName(d);
    const QString name = shown.contains(u'"') ? shown : QFileInfo(path).fileName();
    const QString problem = InputChecks::FileNameProblem(QStringLiteral("Dosya Adı"), name);
    if (problem.isEmpty())
        return false;
    Dlg::MessageBox(QStringLiteral("Uyarı!"), problem, Dlg::Icon::Warning, Dlg::Ok);
    return true;
}

// Whether a and b name one file. QFileInfo's own comparison takes any two
// files that do not exist for the same (their canonical paths are both
// empty), so a name typed over the proposal of a file deleted meanwhile
// would have written that file again.
static bool sameFile(const QString &a, const QString &b)
{
    const QFileInfo fa(a), fb(b);
    if (fa.exists() && fb.exists())
        return fa == fb;
    return QDir::cleanPath(fa.absoluteFilePath()) == QDir::cleanPath(fb.absoluteFilePath());
}

// What the accepted dialog's name is completed with: the extension of its
// chosen filter.
static TypedFileName::Types typesOf(const QFileDialog *d, const QList<FileType> &types)
{
    const qsizetype chosen = qMax<qsizetype>(0, filtersOf(types).indexOf(d->selectedNameFilter()));
    TypedFileName::Types t;
    t.extension = types.at(chosen).extension;
    t.anyExtension = types.at(chosen).anyExtension;
    for (const FileType &f : types)
        t.extensions << f.extension;
    return t;
}

void TMainFrm::buildDialogs()
{
    OD = new QFileDialog(this);
    OD->setObjectName(QStringLiteral("OD"));
    OD->setOption(QFileDialog::DontUseNativeDialog);
    OD->setAcceptMode(QFileDialog::AcceptOpen);
    OD->setFileMode(QFileDialog::AnyFile);
    setTypes(OD, OpenTypes);

    SD = new QFileDialog(this);
    SD->setObjectName(QStringLiteral("SD"));
    SD->setOption(QFileDialog::DontUseNativeDialog);
    SD->setOption(QFileDialog::DontConfirmOverwrite);
    SD->setAcceptMode(QFileDialog::AcceptSave);
    SD->setFileMode(QFileDialog::AnyFile);
    setTypes(SD, SaveTypes);
}

QString TMainFrm::DefinitionFolder() const
{
    const QString found = AppDirs::DefinitionFolder();
    return found.isEmpty() ? AppDirs::AppDir() + QStringLiteral("fmt") : found;
}

void TMainFrm::FormCreate()
{
    RunCommand([] {
        if (AppDirs::DefinitionFolder().isEmpty()) {
            const QFileInfo app(AppDirs::AppDir());
            throw EAppError(app.isDir() && !app.isWritable() ? QStringLiteral("File access denied")
                                                             : QStringLiteral("I/O error"));
        }
    });
    // The grid is set up also when the folder could not be made.
    RzStringGrid1->setColWidths({ 10, 100, 48, 48, 48, 48, 48, 120, 65, 65 });
    RzStringGrid1->gridModel()->setTitles({ QStringLiteral("•"), QStringLiteral("Alan Adı"), QStringLiteral("B Satır"),
                                            QStringLiteral("S Satır"), QStringLiteral("B Sütun"),
                                            QStringLiteral("S Sütun"), QStringLiteral("Dizilim"), QStringLiteral("Veri"),
                                            QStringLiteral("Başlangıç"), QStringLiteral("Uzunluk") });
    // The grid starts with one empty row.
    Definition.AddEmptyRow();
}

void TMainFrm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        // The design opens over the main window once it stands on the screen.
        QTimer::singleShot(0, this, &TMainFrm::FormShow);
    }
}

void TMainFrm::FormShow()
{
    if (Edit1->text().isEmpty())
        return;
    RunCommand([this] {
        LoadFile(Edit1->text());
        TextToGrid();
        m_currentFile = QFileInfo(Edit1->text()).absoluteFilePath();
        Button1Click();
    });
}

void TMainFrm::LoadFile(const QString &path) { Definition.Open(Ansi::ReadFileBytes(path)); }

void TMainFrm::SaveLines(const QString &path, const QStringList &lines)
{
    SaveFile::Write(path, SaveFile::EncodeLines(lines));
}

HeaderEdits TMainFrm::HeaderEdits() const
{
    DefinitionText::HeaderEdits e;
    e.TMSayi = EdtTMSayi->text();
    e.SutSayi = EdtSutSayi->text();
    e.TMYer = EdtTMYer->currentText();
    e.FormAd = EdtFormAd->text();
    return e;
}

void TMainFrm::setSideText(const QString &text)
{
    const int i = EdtTMYer->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (i >= 0)
        EdtTMYer->setCurrentIndex(i);
    else
        EdtTMYer->setEditText(text);
}

void TMainFrm::SetHeaderEdits(const DefinitionText::HeaderEdits &edits)
{
    EdtFormAd->setText(edits.FormAd);
    EdtTMSayi->setText(edits.TMSayi);
    EdtSutSayi->setText(edits.SutSayi);
    setSideText(edits.TMYer);
}

void TMainFrm::TextToGrid()
{
    SetHeaderEdits(EditsOf(Definition));
    // As the edits hold them, which may be less than the header holds.
    m_shownEdits = HeaderEdits();
    ComputeStarts();
}

void TMainFrm::ComputeStarts() { RzStringGrid1->setRows(GridOf(Definition)); }

void TMainFrm::GridToText()
{
    Definition.SetHeader(HeaderOf(HeaderEdits(), m_shownEdits, Definition));
    m_shownEdits = HeaderEdits();
    Memo2->SetLines(Definition.Lines());
}

void TMainFrm::Button2Click()
{
    OD->setDirectory(DefinitionFolder());
    if (OD->exec() != QDialog::Accepted || OD->selectedFiles().isEmpty())
        return;
    const QString path = TypedFileName::FindToOpen(chosenPath(OD), typesOf(OD, OpenTypes));
    if (refuseChosenName(OD, path))
        return;
    OpenDefinition(path);
}

bool TMainFrm::OpenDefinition(const QString &path)
{
    // A file that cannot be opened or read leaves the definition on screen,
    // and the file it came from, as they were: nothing of it is half read.
    if (!RunCommand([this, path] {
            LoadFile(path);
            TextToGrid();
        }))
        return false;
    m_currentFile = path;
    return true;
}

bool TMainFrm::RefuseHeaderEdits()
{
    using namespace InputChecks;
    // What the file holds unchanged is the reader's to judge, not refused here.
    const ChangedEdits changed = Changed(HeaderEdits(), m_shownEdits, Definition.HasHeader());
    if ((changed.FormAd && RefuseInput(EdtFormAd, FormNameProblem(QStringLiteral("Form Adı"), EdtFormAd->text())))
        || (changed.TMSayi
            && RefuseInput(EdtTMSayi, NumberProblem(QStringLiteral("TM Sayısı"), EdtTMSayi->text(), 1, MaxCount)))
        || (changed.SutSayi
            && RefuseInput(EdtSutSayi, NumberProblem(QStringLiteral("Sütun Sayısı"), EdtSutSayi->text(), 1, MaxCount))))
        return true;
    return false;
}

// Saving what the reader program would read otherwise than shown needs the
// operator's word, with the lines named.
static bool misreadingAccepted(const TDefinitionModel &definition, const QByteArray &bytes)
{
    const QStringList misread = definition.Misreadings(bytes);
    if (misread.isEmpty())
        return true;
    return Dlg::MessageBox(QStringLiteral("Onay Gerekli !"),
                           QStringLiteral("Optik okuyucu programı kaydedilecek dosyayı ekrandakinden başka okur:\r")
                               + misread.join(u'\r') + QStringLiteral("\rYine de kaydedilsin mi?"),
                           Dlg::Icon::Question, Dlg::Yes | Dlg::No)
        == Dlg::Yes;
}

std::optional<QByteArray> TMainFrm::BytesToSave()
{
    // The header's counts and name as the file can hold them, or nothing is done.
    if (RefuseHeaderEdits())
        return std::nullopt;
    GridToText();
    const QByteArray bytes = Definition.FileBytes();
    if (!misreadingAccepted(Definition, bytes))
        return std::nullopt;
    return bytes;
}

void TMainFrm::BitBtn1Click()
{
    const std::optional<QByteArray> toSave = BytesToSave();
    if (!toSave)
        return;
    const QByteArray bytes = *toSave;
    // The file the definition came from is proposed as it stands on disk;
    // a new form proposes its name.
    const QFileInfo current(m_currentFile);
    const bool proposeCurrent = !m_currentFile.isEmpty();
    SD->setDirectory(proposeCurrent ? current.absolutePath() : DefinitionFolder());
    SD->selectNameFilter(SaveTypes.at(0).filter);
    SD->selectFile(proposeCurrent ? current.fileName() : EdtFormAd->text());
    if (SD->exec() != QDialog::Accepted || SD->selectedFiles().isEmpty())
        return;
    const QString selected = chosenPath(SD);
    const QString path = proposeCurrent && sameFile(selected, m_currentFile)
        ? m_currentFile
        : TypedFileName::FindAgain(selected, typesOf(SD, SaveTypes));
    if (refuseChosenName(SD, path))
        return;
    if (RunCommand([path, bytes] { SaveFile::Write(path, bytes); }))
        m_currentFile = path;
}

void TMainFrm::SpeedButton1Click()
{
    Definition.Clear();
    EdtTMSayi->clear();
    m_currentFile.clear();
    Button1Click();
}

void TMainFrm::BitBtn2Click() { close(); }

void TMainFrm::RzStringGrid1RowMoved(int fromIndex, int toIndex) { Definition.MoveRow(fromIndex - 1, toIndex - 1); }

void TMainFrm::SatrEkle1Click() { Definition.AddEmptyRow(); }

void TMainFrm::SatrSil1Click() { Definition.RemoveRow(qMax(1, RzStringGrid1->Row()) - 1); }

void TMainFrm::BilgileriKaydet1Click()
{
    if (RefuseInput(EdtFormAd, InputChecks::SideFileNameProblem(QStringLiteral("Form Adı"), EdtFormAd->text())))
        return;
    SD->setDirectory(DefinitionFolder());
    SD->selectNameFilter(SaveTypes.at(1).filter);
    SD->selectFile(EdtFormAd->text() + QStringLiteral("_sbl"));
    if (SD->exec() != QDialog::Accepted || SD->selectedFiles().isEmpty())
        return;
    const QString path = TypedFileName::FindAgain(chosenPath(SD), typesOf(SD, SaveTypes));
    if (refuseChosenName(SD, path))
        return;
    Memo1->SetLines(SideFileLines(EdtFormAd->text(), GridOf(Definition)));
    RunCommand([this, path] { SaveLines(path, Memo1->Lines()); });
}
