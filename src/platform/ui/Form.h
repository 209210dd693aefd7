#pragma once

#include "ControlIndex.h"
#include "Guard.h"
#include "MessageBox.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <stdexcept>
#include <typeinfo>
#include <utility>

class QAbstractButton;
class QCloseEvent;
class QEventLoop;
class QMdiArea;
class QPushButton;

// A window of the system: one object for the whole run. Its public members keep
// their values when it unloads; its controls exist only between load and unload.
//
//   class frmEmployeeListing : public Form {
//   public:
//       QString WorkerCode;                      // read by the caller after the dialog closed
//   protected:
//       void setupUi(QWidget* window) override   // runs at every load
//       {
//           setCaption("Social Workers");
//           auto* txtName = named<QLineEdit>("txtName");
//           auto* cmdSelect = named<QPushButton>("cmdSelect", "&Select");
//           auto* cmdClose = named<QPushButton>("cmdClose", "&Close");
//           auto* layout = new QVBoxLayout(window);
//           layout->addWidget(txtName); layout->addWidget(cmdSelect); layout->addWidget(cmdClose);
//           on(cmdSelect, &QPushButton::clicked, this, &frmEmployeeListing::cmdSelect_Click);
//           on(cmdClose, &QPushButton::clicked, this, &frmEmployeeListing::cmdClose_Click);
//           setDefaultButton(cmdSelect);         // Enter clicks it
//           setCancelButton(cmdClose);           // Escape clicks it
//       }
//       void Form_Load() override { txtName()->setText("..."); }
//   private:
//       QLineEdit* txtName() { return control<QLineEdit>("txtName"); }
//       void cmdSelect_Click() { WorkerCode = txtName()->text(); unload(); }
//       void cmdClose_Click() { unload(); }
//   };
//
//   auto* picker = forms().get<frmEmployeeListing>();
//   picker->showModal();                         // returns once it has closed
//   use(picker->WorkerCode);
//
// Keep no pointers to controls in members: reach them through control<T>(name),
// which loads the window first as touching a control does. Handlers go through
// the guard (on, onEvent), so a failing handler shows the standard notice.
//
// Escape closes only a window that declares it (a viewer or a picker, where
// nothing typed is lost) or presses its cancel button; every other window keeps
// what was typed and stays open. Closing a window by its close box, by Escape
// or by unload() runs the same road: Form_QueryUnload, the windows inside it
// (MDI children), Form_Unload (either may cancel), then the controls are
// destroyed. Its widgets are deleted once control returns to the event loop,
// and they send no signal after unloading, so a handler may unload its own
// window.
class Form : public QObject {
    Q_OBJECT
public:
    enum UnloadMode {
        FormControlMenu = 0,  // the close box or Escape
        FormCode = 1,         // unload() called by code
        AppWindows = 2,       // the session ends
        FormMdiForm = 4,      // the MDI frame around the window unloads
    };

    Form();
    ~Form() override;

    // Builds the controls (setupUi) and runs Form_Load; nothing when loaded.
    void load();
    // False when Form_QueryUnload or Form_Unload cancelled (the window stays loaded).
    bool unload(UnloadMode mode = FormCode);
    // Modeless; loads first.
    void show();
    // Loads, shows modally and returns once the window has closed (unloaded)
    // or been hidden; a hidden window stays loaded. Stacks on the modal window
    // shown before it.
    void showModal();
    void hide();

    bool isLoaded() const { return !window_.isNull(); }
    bool isVisible() const;
    bool isShownModally() const { return modalLoop_ != nullptr; }

    // The class name, also the object name of the window.
    QString name() const;
    // The last caption when unloaded; never loads.
    QString caption() const;
    // Sets the window's title, loading it first.
    void setCaption(const QString& caption);

    // The widget that holds the controls; loads first.
    QWidget* window();
    // The widget shown and hidden: the window, or the MDI sub-window around it.
    QWidget* frame();

    // A named control; loads the window first. Throws FormError when the window
    // has no such control or it is of another type.
    template<class T>
    T* control(const QString& objectName);
    // A control of a control array: the name "base(index)".
    template<class T>
    T* control(const QString& baseName, int index) { return control<T>(indexedName(baseName, index)); }

    static QString indexedName(const QString& baseName, int index)
    {
        return QStringLiteral("%1(%2)").arg(baseName).arg(index);
    }

signals:
    void unloaded();

protected:
    // Makes the top-level widget. The default is a dialog; override for a
    // QMainWindow (an MDI frame), or return createMdiChild(area) for a window
    // that lives inside an MDI frame.
    virtual QWidget* createWindow();
    // Builds the controls into the window, at every load.
    virtual void setupUi(QWidget* window) = 0;

    virtual void Form_Load() {}
    // The window became the active window.
    virtual void Form_Activate() {}
    virtual void Form_QueryUnload(bool& Cancel, UnloadMode mode) {}
    virtual void Form_Unload(bool& Cancel) {}

    // Enter clicks this button, wherever the focus is (unless the focused
    // control takes Enter itself). Without one Enter clicks nothing but a
    // focused button; Qt's habit of making the first button the default is off.
    void setDefaultButton(QPushButton* button);
    // Escape clicks this button. Without one, Escape does nothing unless
    // setEscapeCloses(true): then it closes the window as its close box does.
    void setCancelButton(QAbstractButton* button);
    void setEscapeCloses(bool closes) { escapeCloses_ = closes; }

    // A window inside the MDI area of a frame; the frame unloads it with itself.
    QWidget* createMdiChild(QMdiArea* area);

private:
    friend class Forms;
    friend class FormDialog;
    friend class FormWatcher;

    QObject* findControl(const QString& objectName);
    [[noreturn]] void wrongControl(const QString& objectName, const char* typeName,
                                   bool exists) const;
    void escapePressed();
    void enterPressed();
    void closeRequested(QCloseEvent* event);
    void frameHidden();
    void activated();
    QList<Form*> formsInside() const;
    // Destroys the widgets without running any handler.
    void destroyWindow(bool immediately);

    QPointer<QWidget> window_;
    QPointer<QWidget> frame_;
    QPointer<QAbstractButton> cancelButton_;
    QPointer<QPushButton> defaultButton_;
    // The window's controls by name, walked once and again only when a name
    // is not found in it (a control built since, or none of that name).
    ControlIndex controls_;
    QString caption_;
    mutable QString name_;
    QEventLoop* modalLoop_ = nullptr;
    bool escapeCloses_ = false;
    bool unloading_ = false;
};

// A form's mistake in naming a control.
class FormError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// Turns every tab and page that holds the widget to the front, so it can be seen
// and take the focus.
void bringIntoView(QWidget* widget);

// Creates a control that carries its name as its object name:
//   auto* cmdSave = named<QPushButton>("cmdSave", "&Save");
template<class T, class... Args>
T* named(const QString& objectName, Args&&... args)
{
    T* control = new T(std::forward<Args>(args)...);
    control->setObjectName(objectName);
    return control;
}

template<class T>
T* Form::control(const QString& objectName)
{
    QObject* found = findControl(objectName);
    if (T* typed = dynamic_cast<T*>(found))
        return typed;
    wrongControl(objectName, typeid(T).name(), found != nullptr);
}
