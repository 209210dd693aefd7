/*
 * Turns the Msg style bits into Qt message boxes and a small input dialog, behind a MessageService
 * that can be replaced. MsgBox and InputBox swap an empty title for the application title and pass
 * the call to messageService(). That is the installed service when there is one, else the single
 * static Qt service. The Qt service works out the buttons, the default button and the escape
 * button from the style through the Msg helpers, and answers with a Msg result.
 * installMessageService returns the service it replaces, so the caller can put it back.
 */
#include "MessageBox.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace Msg {

// The buttons a style shows, in their order on the box. An unknown button set falls back to OK
// alone.
QList<int> buttonResults(int style)
{
    switch (buttonsOf(style)) {
    case OKCancel: return {OK, Cancel};
    case AbortRetryIgnore: return {Abort, Retry, Ignore};
    case YesNoCancel: return {Yes, No, Cancel};
    case YesNo: return {Yes, No};
    case RetryCancel: return {Retry, Cancel};
    default: return {OK};
    }
}

int defaultResult(int style)
{
    const QList<int> results = buttonResults(style);
    // DefaultButton3 wins over DefaultButton2. For example, YesNo with DefaultButton3 asks for
    // index 2, which value() turns into the first result, Yes.
    const int index = (style & DefaultButton3) ? 2 : (style & DefaultButton2) ? 1 : 0;
    return results.value(index, results.first());
}

// Escape answers Cancel when the box shows it, and a lone button answers itself. Otherwise it
// gives 0, meaning there is no escape answer: YesNo and AbortRetryIgnore give 0.
int escapeResult(int style)
{
    const QList<int> results = buttonResults(style);
    if (results.contains(Cancel))
        return Cancel;
    return results.size() == 1 ? results.first() : 0;
}

QString resultName(int result)
{
    switch (result) {
    case OK: return QStringLiteral("OK");
    case Cancel: return QStringLiteral("Cancel");
    case Abort: return QStringLiteral("Abort");
    case Retry: return QStringLiteral("Retry");
    case Ignore: return QStringLiteral("Ignore");
    case Yes: return QStringLiteral("Yes");
    case No: return QStringLiteral("No");
    // A result with no name is written as digits, so every button still gets an object name.
    default: return QString::number(result);
    }
}

} // namespace Msg

QString applicationTitle()
{
    return QStringLiteral("Quelcare");
}

namespace {

MessageService* installed = nullptr;

// An open modal window, such as a form shown modally or another box, parents the box ahead of the
// active window.
QWidget* activeParent()
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

QMessageBox::StandardButton standardButton(int result)
{
    switch (result) {
    case Msg::OK: return QMessageBox::Ok;
    case Msg::Cancel: return QMessageBox::Cancel;
    case Msg::Abort: return QMessageBox::Abort;
    case Msg::Retry: return QMessageBox::Retry;
    case Msg::Ignore: return QMessageBox::Ignore;
    case Msg::Yes: return QMessageBox::Yes;
    case Msg::No: return QMessageBox::No;
    default: return QMessageBox::NoButton;
    }
}

QMessageBox::Icon boxIcon(int style)
{
    switch (Msg::iconOf(style)) {
    case Msg::Critical: return QMessageBox::Critical;
    case Msg::Question: return QMessageBox::Question;
    case Msg::Exclamation: return QMessageBox::Warning;
    case Msg::Information: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

// A box without a Cancel button (Yes/No, Abort/Retry/Ignore) wants an answer:
// Escape and the close box do nothing there.
class RequireAnswer : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Both events are consumed here, so the box never closes through its close box or through
        // Escape.
        if (event->type() == QEvent::Close) {
            event->ignore();
            return true;
        }
        if (event->type() == QEvent::KeyPress
            && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
            return true;
        return QObject::eventFilter(watched, event);
    }
};

class QtMessageService : public MessageService {
public:
    int msgBox(const QString& prompt, int style, const QString& title) override
    {
        QMessageBox box(boxIcon(style), title, prompt, QMessageBox::NoButton, activeParent());
        QHash<QAbstractButton*, int> results;
        for (int result : Msg::buttonResults(style)) {
            QPushButton* button = box.addButton(standardButton(result));
            button->setObjectName(Msg::resultName(result));
            results.insert(button, result);
            if (result == Msg::defaultResult(style))
                box.setDefaultButton(button);
            if (result == Msg::escapeResult(style))
                box.setEscapeButton(button);
        }
        RequireAnswer requireAnswer;
        // Only a style with no escape answer blocks Escape and the close box. The filter object
        // lives on the stack next to the box and outlasts exec().
        if (Msg::escapeResult(style) == 0)
            box.installEventFilter(&requireAnswer);
        box.exec();
        // When no button of the map was clicked, the result is 0. The escape answer is used then,
        // or else the default one, so the caller never gets 0.
        const int chosen = results.value(box.clickedButton(), 0);
        if (chosen != 0)
            return chosen;
        const int escape = Msg::escapeResult(style);
        return escape != 0 ? escape : Msg::defaultResult(style);
    }

    QString inputBox(const QString& prompt, const QString& title,
                     const QString& defaultText) override
    {
        QDialog dialog(activeParent());
        dialog.setWindowTitle(title);
        auto* lblPrompt = new QLabel(prompt);
        lblPrompt->setObjectName(QStringLiteral("lblPrompt"));
        lblPrompt->setWordWrap(true);
        auto* txtInput = new QLineEdit(defaultText);
        txtInput->setObjectName(QStringLiteral("txtInput"));
        // With the default text selected, the first key typed replaces it.
        txtInput->selectAll();
        auto* cmdOK = new QPushButton(QStringLiteral("OK"));
        cmdOK->setObjectName(QStringLiteral("cmdOK"));
        cmdOK->setDefault(true);
        auto* cmdCancel = new QPushButton(QStringLiteral("Cancel"));
        cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
        // Cancel does not become the default when it has the focus, so Enter keeps clicking OK.
        cmdCancel->setAutoDefault(false);
        QObject::connect(cmdOK, &QPushButton::clicked, &dialog, &QDialog::accept);
        QObject::connect(cmdCancel, &QPushButton::clicked, &dialog, &QDialog::reject);

        auto* buttons = new QVBoxLayout;
        buttons->addWidget(cmdOK);
        buttons->addWidget(cmdCancel);
        buttons->addStretch();
        auto* grid = new QGridLayout(&dialog);
        grid->addWidget(lblPrompt, 0, 0);
        grid->addLayout(buttons, 0, 1);
        grid->addWidget(txtInput, 1, 0, 1, 2);
        txtInput->setFocus();

        // Cancel, Escape and the close box all give an empty string, as an accepted empty box
        // does.
        if (dialog.exec() != QDialog::Accepted)
            return QString();
        return txtInput->text();
    }
};

} // namespace

MessageService& qtMessageService()
{
    // Built on first use and kept until the program ends.
    static QtMessageService service;
    return service;
}

MessageService& messageService()
{
    return installed ? *installed : qtMessageService();
}

MessageService* installMessageService(MessageService* service)
{
    // Passing null goes back to the Qt service.
    MessageService* previous = installed;
    installed = service;
    return previous;
}

int MsgBox(const QString& prompt, int style, const QString& title)
{
    return messageService().msgBox(prompt, style, title.isEmpty() ? applicationTitle() : title);
}

QString InputBox(const QString& prompt, const QString& title, const QString& defaultText)
{
    return messageService().inputBox(prompt, title.isEmpty() ? applicationTitle() : title,
                                     defaultText);
}
