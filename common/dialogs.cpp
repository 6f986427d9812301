/*
 * Wraps the message, input, file and colour dialogs behind one Request description, so a test can
 * install an interceptor that answers them all without showing a window. Each function fills a
 * Request and either hands it to the interceptor or builds the matching Qt dialog, parented to the
 * active modal widget or else the active window. Answers come back as Dlg button values rather
 * than Qt ones, and a cancelled input, file or colour dialog gives an empty string or an invalid
 * colour.
 */
#include "dialogs.h"
#include "strutils.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace Dlg {

// While set, every dialog function takes its answer from it; setting an empty one brings the real
// dialogs back.
static Interceptor g_interceptor;

void SetInterceptor(Interceptor interceptor) { g_interceptor = std::move(interceptor); }

QString AppTitle() { return QCoreApplication::applicationName(); }

QString DisplayText(const QString &text)
{
    QString t = text;
    // CRLF must go first, or each CRLF would become two line breaks: "a\r\nb\rc" becomes
    // "a\nb\nc".
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(u'\r', u'\n');
    return t;
}

static QWidget *parentWindow()
{
    // An open modal dialog comes first, so a box raised from within it is parented to it.
    if (QWidget *w = QApplication::activeModalWidget())
        return w;
    return QApplication::activeWindow();
}

static QMessageBox::Icon toQt(Icon icon)
{
    switch (icon) {
    case Icon::Information: return QMessageBox::Information;
    case Icon::Warning: return QMessageBox::Warning;
    case Icon::Error: return QMessageBox::Critical;
    case Icon::Question: return QMessageBox::Question;
    case Icon::None: break;
    }
    return QMessageBox::NoIcon;
}

static int runBox(const Request &r, const QString &yesText = QString(), const QString &noText = QString())
{
    // The interceptor sees only the Request; the custom Yes and No captions apply only to the real
    // box.
    if (g_interceptor)
        return g_interceptor(r).button;
    QMessageBox box(toQt(r.icon), r.caption, DisplayText(r.text), QMessageBox::NoButton, parentWindow());
    box.setObjectName(QStringLiteral("MessageBox"));
    box.setTextFormat(Qt::PlainText);
    // The unaltered text is kept beside the displayed one, whose line breaks were changed.
    box.setProperty("rawText", r.text);
    struct Pair { int ours; QMessageBox::StandardButton qt; };
    // Maps each Dlg flag to a Qt standard button; buttons are added in this order.
    const Pair pairs[] = { { Yes, QMessageBox::Yes }, { No, QMessageBox::No }, { Ok, QMessageBox::Ok }, { Cancel, QMessageBox::Cancel } };
    for (const Pair &p : pairs) {
        if (r.buttons & p.ours) {
            QPushButton *b = box.addButton(p.qt);
            if (p.ours == Yes && !yesText.isEmpty())
                b->setText(yesText);
            if (p.ours == No && !noText.isEmpty())
                b->setText(noText);
        }
    }
    box.exec();
    QAbstractButton *clicked = box.clickedButton();
    // A clicked button is mapped back through the same table to the Dlg value.
    for (const Pair &p : pairs)
        if (clicked && clicked == box.button(p.qt))
            return p.ours;
    // Closed without a button: the cancelling answer.
    if (r.buttons & Cancel)
        return Cancel;
    // With Yes|No and no Cancel, closing the box gives No; a box with Ok alone gives Ok.
    if (r.buttons & No)
        return No;
    return Ok;
}

int MessageBox(const QString &caption, const QString &text, Icon icon, int buttons)
{
    Request r;
    r.kind = Kind::MessageBox;
    r.caption = caption;
    r.text = text;
    r.icon = icon;
    r.buttons = buttons;
    return runBox(r);
}

void ShowMessage(const QString &text)
{
    Request r;
    r.kind = Kind::Message;
    r.caption = AppTitle();
    r.text = text;
    r.icon = Icon::None;
    r.buttons = Ok;
    runBox(r);
}

void ErrorBox(const QString &text)
{
    Request r;
    r.kind = Kind::ErrorBox;
    r.caption = AppTitle();
    // The full-stop form is what both the real box and an interceptor receive.
    r.text = StrUtils::WithFullStop(text);
    r.icon = Icon::Error;
    r.buttons = Ok;
    runBox(r);
}

int WarningDialog(const QString &text)
{
    Request r;
    r.kind = Kind::WarningDialog;
    r.caption = QStringLiteral("Warning");
    r.text = text;
    r.icon = Icon::Warning;
    r.buttons = Yes | No;
    return runBox(r, QStringLiteral("&Yes"), QStringLiteral("&No"));
}

QString InputBox(const QString &caption, const QString &prompt, bool masked)
{
    Request r;
    r.kind = Kind::InputQuery;
    r.caption = caption;
    r.text = prompt;
    r.buttons = Ok | Cancel;
    r.masked = masked;
    if (g_interceptor) {
        const Answer a = g_interceptor(r);
        // The interceptor's text counts only with Ok; any other button gives an empty string, as a
        // cancelled real dialog does, so an empty entry and a cancel look the same.
        return a.button == Ok ? a.text : QString();
    }
    QInputDialog dlg(parentWindow());
    dlg.setObjectName(QStringLiteral("InputBox"));
    dlg.setWindowTitle(caption);
    dlg.setLabelText(DisplayText(prompt));
    dlg.setTextEchoMode(masked ? QLineEdit::Password : QLineEdit::Normal);
    dlg.setOkButtonText(QStringLiteral("OK"));
    dlg.setCancelButtonText(QStringLiteral("Cancel"));
    if (dlg.exec() != QDialog::Accepted)
        return QString();
    return dlg.textValue();
}

QString OpenFileName(const QString &startFolder)
{
    Request r;
    r.kind = Kind::OpenFile;
    r.startFolder = startFolder;
    r.buttons = Ok | Cancel;
    if (g_interceptor) {
        const Answer a = g_interceptor(r);
        return a.button == Ok ? a.text : QString();
    }
    QFileDialog dlg(parentWindow(), QString(), startFolder);
    dlg.setObjectName(QStringLiteral("OpenDlg"));
    dlg.setFileMode(QFileDialog::ExistingFile);
    dlg.setOption(QFileDialog::DontUseNativeDialog, false);
    // Accepted with no file selected also counts as cancelled.
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return QString();
    return dlg.selectedFiles().constFirst();
}

QColor ChooseColor(const QColor &initial)
{
    Request r;
    r.kind = Kind::Color;
    r.buttons = Ok | Cancel;
    if (g_interceptor) {
        const Answer a = g_interceptor(r);
        // Cancel gives an invalid QColor, which callers can tell apart with isValid().
        return a.button == Ok ? a.color : QColor();
    }
    QColorDialog dlg(initial, parentWindow());
    dlg.setObjectName(QStringLiteral("Color"));
    if (dlg.exec() != QDialog::Accepted)
        return QColor();
    return dlg.selectedColor();
}

} // namespace Dlg
