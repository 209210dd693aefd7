#pragma once

#include <QList>
#include <QString>

// Message and input boxes. Every box goes through one replaceable service, so
// tests answer boxes from a script instead of a person.
//
//   if (MsgBox("Save the record?", Msg::YesNo | Msg::Question, "Save") == Msg::Yes) ...
//   const QString code = InputBox("Enter the case number:", "Case Number");
//
// A box shown without a title of its own carries the application's title.

namespace Msg {
// Buttons, icon and default button, combined with |.
enum Style : int {
    OKOnly = 0,
    OKCancel = 1,
    AbortRetryIgnore = 2,
    YesNoCancel = 3,
    YesNo = 4,
    RetryCancel = 5,
    Critical = 16,
    Question = 32,
    Exclamation = 48,
    Information = 64,
    DefaultButton1 = 0,
    DefaultButton2 = 256,
    DefaultButton3 = 512,
};

// The button chosen.
enum Result : int {
    OK = 1,
    Cancel = 2,
    Abort = 3,
    Retry = 4,
    Ignore = 5,
    Yes = 6,
    No = 7,
};

inline int buttonsOf(int style) { return style & 0x0F; }
inline int iconOf(int style) { return style & 0x70; }
// The results of a style's buttons, in their order on the box.
QList<int> buttonResults(int style);
// The button that Enter chooses.
int defaultResult(int style);
// The button that Escape or the close box chooses; 0 when the box cannot be dismissed that way.
int escapeResult(int style);
// "OK", "Cancel", "Yes", ... (also the object names of the buttons on a real box).
QString resultName(int result);
} // namespace Msg

// The title of boxes that bring none of their own.
QString applicationTitle();

int MsgBox(const QString& prompt, int style = Msg::OKOnly, const QString& title = QString());
// The text typed, or an empty text when the user cancels.
QString InputBox(const QString& prompt, const QString& title = QString(),
                 const QString& defaultText = QString());

// Shows the boxes. The title reaching a service is already resolved.
class MessageService {
public:
    virtual ~MessageService() = default;
    virtual int msgBox(const QString& prompt, int style, const QString& title) = 0;
    // The text typed, or an empty text on Cancel.
    virtual QString inputBox(const QString& prompt, const QString& title,
                             const QString& defaultText) = 0;
};

// Real modal boxes, parented to the active window. The buttons carry their
// result names ("Yes", "No", ...) as object names; the input box has
// "lblPrompt", "txtInput", "cmdOK" and "cmdCancel".
MessageService& qtMessageService();

// The service in use (the real one unless another is installed).
MessageService& messageService();
// Installs a service and returns the one it replaces; nullptr goes back to the real one.
MessageService* installMessageService(MessageService* service);
