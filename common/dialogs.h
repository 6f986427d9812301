#pragma once
// The one layer through which both programs ask and tell the operator.
// Texts are always shown as plain text. Tests may install an interceptor that
// records each request and answers it instead of showing a window.
#include <QColor>
#include <QString>
#include <functional>

class QWidget;

namespace Dlg {

enum class Icon { None, Information, Warning, Error, Question };

enum Button { Ok = 1, Cancel = 2, Yes = 4, No = 8 };

enum class Kind { MessageBox, Message, ErrorBox, WarningDialog, InputQuery, OpenFile, Color };

struct Request {
    Kind kind = Kind::MessageBox;
    QString caption;
    QString text;   // exactly as given (CR and LF kept)
    Icon icon = Icon::None;
    int buttons = Ok;
    bool masked = false;   // input query
    QString startFolder;   // open file
};

struct Answer {
    int button = Ok;  // the button pressed (Cancel/No when closed otherwise)
    QString text;     // input query: the entry; open file: the chosen path (empty: cancelled)
    QColor color;     // colour: the chosen colour (invalid: cancelled)
};

using Interceptor = std::function<Answer(const Request &)>;
void SetInterceptor(Interceptor interceptor);

// Application title used as caption of plain messages and error boxes.
QString AppTitle();

// A message box with the caption, text, icon and buttons given; returns the button pressed.
int MessageBox(const QString &caption, const QString &text, Icon icon, int buttons);

// The plain message window: the application's title as caption, no icon, OK.
void ShowMessage(const QString &text);

// The default error box: text with a full stop added, title caption, error icon, OK.
void ErrorBox(const QString &text);

// The platform's warning dialog: caption "Warning", buttons "&Yes" and "&No".
int WarningDialog(const QString &text);

// Input box with OK and Cancel; Cancel gives an empty text.
QString InputBox(const QString &caption, const QString &prompt, bool masked);

// Open-file dialog starting in startFolder; empty when cancelled.
QString OpenFileName(const QString &startFolder);

// Colour dialog; returns an invalid colour when cancelled.
QColor ChooseColor(const QColor &initial);

// Shown texts use \n for the system's CR, CR LF and LF.
QString DisplayText(const QString &text);

} // namespace Dlg
