#pragma once
// Runs the real reader main window in a folder of its own, talking over a
// pseudo-terminal to the reader simulator. Message boxes are recorded and
// answered by script.
#include "appdir.h"
#include "application.h"
#include "dialogs.h"
#include "programfolder.h"
#include "omrokufrm.h"
#include "readersimulator.h"
#include "recordedmessages.h"
#include "sheetbuilder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <deque>
#include <functional>
#include <memory>

struct OmrFixture : ProgramFolder, ScriptedMessages {
    ReaderSimulator sim;
    std::unique_ptr<TOmrOkuFrm> form;

    OmrFixture()
    {
        // The program's own font, which the windows' pixel sizes are made for.
        QApplication::setFont(WindowFont());
        // As the program's main does.
        SurviveFileSizeLimit();
        recordMessages();
        AppDirs::SetAppDirForTesting(dir.path());
        QCoreApplication::setApplicationName(QStringLiteral("Selvora OMR"));
    }

    // Lets every reply to the commands sent so far arrive and be handled.
    void settle(int ms = 150) { QTest::qWait(ms); }

    ~OmrFixture()
    {
        form.reset();
        sim.Stop();
        Dlg::SetInterceptor(nullptr);
        AppDirs::SetAppDirForTesting(QString());
    }


    // Starts the simulator, points Port.txt at it and creates the window.
    bool start(bool withSimulator = true)
    {
        if (withSimulator) {
            if (!sim.Start())
                return false;
            writeFile(QStringLiteral("Port.txt"), sim.SlavePath().toLatin1() + "\r\n");
        }
        form = std::make_unique<TOmrOkuFrm>();
        form->show();
        return true;
    }

    // Chooses a definition of the list the way the operator does.
    void choose(const QString &name)
    {
        const int i = form->ComboBox1->findText(name);
        QVERIFY2(i >= 0, qPrintable(name));
        form->ComboBox1->setCurrentIndex(i);
        form->ComboBox1CloseUp();
    }

    QColor lamp() const { return form->Baglanled->property("color").value<QColor>(); }

    // Opens the port and lets the connection check pass; the recorded bytes start afresh.
    bool connectReader()
    {
        form->OptikOkuyucuyaBaglan1Click();
        if (!QTest::qWaitFor([&] { return lamp() == QColor(Qt::green); }, 3000))
            return false;
        settle(50);
        sim.ClearReceived();
        return form->driver()->Connected();
    }

    // Brings the service tab up past its lock (the lock has tests of its own).
    void showServiceTab()
    {
        form->PageControl1->blockSignals(true);
        form->PageControl1->setCurrentWidget(form->TabSheet2);
        form->PageControl1->blockSignals(false);
        form->TabSheet2Show();
    }
};

// Lets the real message boxes come up while it lives, as the operator sees
// them: each is recorded by its shown text and closed with its first button.
class RealMessageBoxes {
public:
    explicit RealMessageBoxes(OmrFixture &fx)
        : m_fx(fx)
    {
        Dlg::SetInterceptor(nullptr);
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || box == m_last || !box->isVisible())
                return;
            m_last = box;
            texts << box->property("rawText").toString();
            if (!box->buttons().isEmpty())
                box->buttons().constFirst()->click();
        });
        m_timer.start();
    }
    ~RealMessageBoxes() { m_fx.recordMessages(); }
    QStringList texts;

private:
    OmrFixture &m_fx;
    QTimer m_timer;
    QPointer<QMessageBox> m_last;
};

// Runs an action once, the first time ready() holds while messages are
// handled (also inside the pumps of a batch sheet being decoded).
class OnceWhen {
public:
    OnceWhen(std::function<bool()> ready, std::function<void()> action)
    {
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this, ready, action] {
            if (!m_done && ready()) {
                m_done = true;
                m_timer.stop();
                action();
            }
        });
        m_timer.start();
    }
    bool done() const { return m_done; }

private:
    QTimer m_timer;
    bool m_done = false;
};

// A definition with two vertical fields and one horizontal field, 10 rows.
inline QByteArray sampleDefinition()
{
    return QByteArray("10=20=3=D=DENEME\r\n"
                      "01=10=01=03=H=D=0123456789=X=[NO]\r\n"
                      "01=04=05=05=H=Y=ABCD=X=[CEVAP]\r\n"
                      "01=02=06=06=H=D=EK=X=[CINS]\r\n");
}

// Runs open(), which shows a modal dialog of type T, and hands that dialog to
// act once it is up. Other modal windows met meanwhile are closed, and so is
// the dialog when act leaves it open: a test never hangs on a modal window.
// Returns whether the dialog was seen.
template <class T>
inline bool RunWithModal(const std::function<void()> &open, const std::function<void(T *)> &act = {})
{
    bool seen = false;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget *w = QApplication::activeModalWidget();
        if (!w)
            return;
        if (auto *d = qobject_cast<T *>(w); d && !seen) {
            seen = true;
            poll.stop();
            if (act)
                act(d);
        }
        if (!w->isVisible())
            return;
        if (auto *dlg = qobject_cast<QDialog *>(w))
            dlg->done(QDialog::Rejected);
        else
            w->close();
    });
    poll.start();
    open();
    poll.stop();
    return seen;
}
