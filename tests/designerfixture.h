#pragma once
// Runs the real designer main window in a program folder of its own. Message
// boxes are recorded and answered; file dialogs are driven as an operator
// drives them, by typing into them.
#include "appdir.h"
#include "application.h"
#include "ansi.h"
#include "dialogs.h"
#include "programfolder.h"
#include "recordedmessages.h"
#include "frmyazdiru.h"
#include "mainfrmu.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <deque>
#include <functional>
#include <memory>

// The refusal of a form name or a typed file name that Windows cannot hold
// as a file; what names the edit ("Form Adı", "Dosya Adı").
inline QString FileNameRefusal(const QString &what)
{
    return what
        + QStringLiteral(" içinde \"/\", \"\\\", \":\", \"*\", \"?\", \"<\", \">\", \"|\" ve çift tırnak (\") karakterleri "
                         "kullanılamaz; ad nokta ya da boşlukla bitemez, yalnız noktalardan oluşamaz ve CON, PRN, AUX, "
                         "NUL, COM1-COM9, LPT1-LPT9 (uzantılı da olsa) olamaz: Windows bu adla dosya tutamaz.");
}

// Keys through the window system, so they reach the focused control (and its shortcuts).
inline void TypeText(QWindow *w, const QString &text)
{
    for (const QChar c : text) {
        const QString t(c);
        Qt::Key key = Qt::Key_unknown;
        if (c.unicode() < 128 && c.isLetterOrNumber())
            key = Qt::Key(c.toUpper().unicode());
        QTest::sendKeyEvent(QTest::Press, w, key, t, Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, w, key, t, Qt::NoModifier);
    }
}

// A paste with Ctrl+V into the focused control, the clipboard holding text:
// how line ends and other control characters reach an edit.
inline void PasteText(QWindow *w, const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(w, Qt::Key_V, Qt::ControlModifier);
}

// Keys for what can be typed, a paste for a text with a control character.
inline void EnterText(QWindow *w, const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x20) {
            PasteText(w, text);
            return;
        }
    }
    for (const QChar c : text) // one by one: keyClicks cannot send Turkish letters
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Runs action on the modal widget of the given objectName once it is shown;
// gives up after timeoutMs, or when owner (if any) ends first.
inline void WhenModal(const QString &name, std::function<void(QWidget *)> action, int timeoutMs = 4000,
                      QObject *owner = nullptr)
{
    auto *t = new QTimer(owner);
    auto left = std::make_shared<int>(timeoutMs / 20);
    QObject::connect(t, &QTimer::timeout, t, [t, name, action, left] {
        QWidget *m = QApplication::activeModalWidget();
        if (m && m->objectName() == name && m->isVisible()) {
            t->stop();
            t->deleteLater();
            action(m);
        } else if (--*left <= 0) {
            t->stop();
            t->deleteLater();
            QWidget *m2 = QApplication::activeModalWidget();
            qWarning("no modal window %s appeared (modal: %s)", qPrintable(name), m2 ? qPrintable(m2->objectName()) : "none");
        }
    });
    t->start(20);
}

// While it lives, every modal window that match picks is closed as soon as
// it shows, and counted: for the checks that a command opens none.
class ModalCloser : public QObject {
public:
    explicit ModalCloser(std::function<bool(QWidget *)> match)
        : m_match(std::move(match))
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            QWidget *m = QApplication::activeModalWidget();
            if (m && m->isVisible() && m_match(m)) {
                ++closed;
                m->close();
            }
        });
        m_timer.start(20);
    }
    static bool FileDialog(QWidget *w) { return qobject_cast<QFileDialog *>(w) != nullptr; }
    static bool Surface(QWidget *w) { return w->objectName() == QLatin1String("FrmDesign"); }
    int closed = 0;

private:
    std::function<bool(QWidget *)> m_match;
    QTimer m_timer;
};

struct DesignerFixture : ProgramFolder, ScriptedMessages {
    std::unique_ptr<TMainFrm> form;
    std::unique_ptr<TFrmYazdir> printForm;

    DesignerFixture()
    {
        // As the program's main does.
        SurviveFileSizeLimit();
        recordMessages();
        AppDirs::SetAppDirForTesting(dir.path());
    }

    ~DesignerFixture()
    {
        form.reset();
        printForm.reset();
        Dlg::SetInterceptor(nullptr);
        AppDirs::SetAppDirForTesting(QString());
    }

    // The one message shown so far: its kind, caption, icon, OK alone and
    // text. A caller that goes on checks QTest::currentTestFailed() first.
    void verifyOnlyMessage(Dlg::Kind kind, const QString &caption, Dlg::Icon icon, const QString &text) const
    {
        QCOMPARE(requests.size(), 1);
        const Dlg::Request r = requests.at(0);
        QCOMPARE(r.kind, kind);
        QCOMPARE(r.caption, caption);
        QCOMPARE(r.icon, icon);
        QCOMPARE(r.buttons, int(Dlg::Ok));
        QCOMPARE(r.text, text);
    }
    // The one message is the refusal of typed input.
    void verifyOnlyRefusal(const QString &text) const
    {
        verifyOnlyMessage(Dlg::Kind::MessageBox, QStringLiteral("Uyarı!"), Dlg::Icon::Warning, text);
    }

    // Lines as Windows-1254 bytes, each ended by CR LF.
    static QByteArray fileBytes(const QStringList &lines)
    {
        QByteArray b;
        for (const QString &l : lines)
            b += Ansi::encode(l) + "\r\n";
        return b;
    }

    // Creates and shows the main window as the program does, with an
    // optional command-line argument.
    bool start(const QString &argument = QString())
    {
        form = std::make_unique<TMainFrm>();
        printForm = std::make_unique<TFrmYazdir>();
        form->Edit1->setText(argument);
        form->show();
        return QTest::qWaitForWindowExposed(form.get());
    }

    QWindow *window() const { return form->windowHandle(); }

    // A click of the left button through the window, at the middle of w.
    static void click(QWidget *w, QPoint at = QPoint(-1, -1))
    {
        if (at.x() < 0)
            at = w->rect().center();
        QWidget *top = w->window();
        const QPoint p = w->mapTo(top, at);
        QTest::mouseMove(top->windowHandle(), p);
        QTest::mouseClick(top->windowHandle(), Qt::LeftButton, Qt::NoModifier, p);
    }

    // Clicks a button that opens a file dialog, types the name and presses
    // Enter (or Escape when name is null); inspect sees the dialog first.
    void useFileDialog(QWidget *button, const QString &dialogName, const QString &name,
                       std::function<void(QFileDialog *)> inspect = nullptr)
    {
        useFileDialog([button] { click(button); }, dialogName, name, inspect);
    }

    // The same for the dialog that opens() brings up; a name equal to the
    // proposed one is taken as proposed, with Enter alone.
    void useFileDialog(std::function<void()> opens, const QString &dialogName, const QString &name,
                       std::function<void(QFileDialog *)> inspect = nullptr)
    {
        bool seen = false;
        WhenModal(dialogName, [&](QWidget *m) {
            seen = true;
            auto *d = qobject_cast<QFileDialog *>(m);
            if (inspect)
                inspect(d);
            QWindow *w = d->windowHandle();
            if (name.isNull()) {
                QTest::keyClick(w, Qt::Key_Escape);
                return;
            }
            auto *edit = d->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            if (edit->text() == name) {
                QTest::keyClick(w, Qt::Key_Return);
                return;
            }
            // Typed as a person types: into the edit that has the focus.
            focus(edit);
            edit->selectAll();
            QTest::keyClick(w, Qt::Key_Backspace);
            TypeText(w, name);
            // The name completion's list, shown while typing, is closed first.
            if (QWidget *popup = QApplication::activePopupWidget())
                QTest::keyClick(popup->windowHandle(), Qt::Key_Escape);
            QTest::keyClick(w, Qt::Key_Return);
        });
        opens();
        QTRY_VERIFY(seen);
        QTRY_VERIFY(!QApplication::activeModalWidget());
    }

    // Gives w the keyboard focus in its active window, as a click or Tab would.
    static void focus(QWidget *w)
    {
        QWidget *top = w->window();
        top->activateWindow();
        QApplication::setActiveWindow(top);
        QVERIFY(QTest::qWaitForWindowActive(top));
        w->setFocus(Qt::OtherFocusReason);
        QTRY_VERIFY(w->hasFocus());
    }

    QList<Dlg::Request> errorBoxes() const
    {
        QList<Dlg::Request> out;
        for (const Dlg::Request &r : requests)
            if (r.kind == Dlg::Kind::ErrorBox)
                out << r;
        return out;
    }

    // Saves a picture of w for a person to look at, when OMR_SCREENSHOT_DIR is set.
    static void screenshot(QWidget *w, const QString &name)
    {
        const QString d = qEnvironmentVariable("OMR_SCREENSHOT_DIR");
        if (d.isEmpty())
            return;
        QDir().mkpath(d);
        w->grab().save(d + u'/' + name + QStringLiteral(".png"));
    }
};

// Designer tests run under the designer's application object.
#define DESIGNER_TEST_MAIN(TestObject)                                          \
    int main(int argc, char **argv)                                             \
    {                                                                           \
        TApplication app(argc, argv, QStringLiteral("Selvora FMT"));            \
        TestObject tc;                                                          \
        return QTest::qExec(&tc, argc, argv);                                   \
    }
