#pragma once

#include "Form.h"

#include <QList>

#include <memory>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

// The windows of the system, one object of each class, created on first use:
//
//   forms().get<frmARR>()->HospNum = hosp;
//   forms().get<frmARR>()->showModal();
//
// A Forms object installs itself as the current registry for its lifetime and
// puts the previous one back when it goes. The application creates one in
// main(); each test creates its own, so every test starts with fresh windows.
// Destroying the registry destroys every window without running unload
// handlers, then the window objects.
//
// main() ends the process when the last window closes:
//
//   QApplication app(argc, argv);
//   Forms registry;
//   Main();                              // start-up: modal login, then the main window
//   return runUntilLastWindowCloses();
//
// The process ends once no window of the system is visible: a hidden window
// does not keep it alive, nor does a modal dialog that closes while no other
// window is open. When nothing is visible to begin with, it returns at once.
class Forms {
public:
    Forms();
    ~Forms();
    Forms(const Forms&) = delete;
    Forms& operator=(const Forms&) = delete;

    template<class T>
    T* get()
    {
        static_assert(std::is_base_of_v<Form, T>, "a window of the system derives from Form");
        if (Form* existing = find(typeid(T)))
            return static_cast<T*>(existing);
        auto created = std::make_unique<T>();
        T* raw = created.get();
        add(typeid(T), std::move(created));
        return raw;
    }

    // Every window object created so far, in the order of creation.
    QList<Form*> all() const;
    QList<Form*> loaded() const;

    static Forms* current();

private:
    Form* find(std::type_index type) const;
    void add(std::type_index type, std::unique_ptr<Form> form);

    std::vector<std::unique_ptr<Form>> forms_;
    std::unordered_map<std::type_index, Form*> byType_;
    Forms* previous_ = nullptr;
};

// The current registry; a program error when there is none.
Forms& forms();

// Runs the event loop until no window of the system is visible; returns the
// exit code (0 at once when no window is visible).
int runUntilLastWindowCloses();
// True while a window of the system (a form, a dialog, a message box) is visible.
bool anyWindowVisible();
