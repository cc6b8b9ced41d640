#pragma once

#include "vcl/Component.h"

#include <QObject>
#include <exception>
#include <functional>
#include <memory>

class TActionList;
class TForm;
class TKeyDispatcher;

using TExceptionEvent = std::function<void(TObject* Sender, const QString& Message)>;

// The application object the host and every module share (one copy: this library is shared).
// The host makes one after its QApplication and before any form:
//
//     QApplication qt(argc, argv);
//     TApplication app;              // becomes ::Application
//     app.SetHandle(...);            // the number that names the host's shared blocks
//
// While it exists it dispatches keys of forms (shortcuts, key preview, key handlers), raises
// OnEnter/OnExit as the focus moves, and refreshes the actions of shown windows whenever the event
// loop goes idle.
class TApplication : public QObject, public TComponent {
    Q_OBJECT
    VCL_COMPONENT_PROPERTIES
    Q_PROPERTY(int Handle READ Handle WRITE SetHandle)
    Q_PROPERTY(QString Title READ Title WRITE SetTitle)

public:
    TApplication();
    ~TApplication() override;

    int Handle() const { return m_handle; }
    void SetHandle(int Value) { m_handle = Value; }
    QString Title() const;
    void SetTitle(const QString& Value);
    QString ExeName() const;

    TForm* MainForm() const;
    void SetMainForm(TForm* Value);
    // The active MDI child of the main form; nullptr when none.
    TForm* ActiveMDIChild() const;

    // Handles every pending event, then returns.
    void ProcessMessages();
    // Refreshes the actions of the lists whose window is shown (or that belong to no window).
    // Runs by itself whenever the event loop is about to wait; callable on demand.
    void Idle();
    void Terminate();
    bool Terminated() const { return m_terminated; }

    // An exception raised by an event handler (SafeCall.h). OnException, when assigned, gets it;
    // otherwise it is logged and, unless a modal driver runs the dialogs (tests), shown in an
    // error box.
    TExceptionEvent OnException;
    void HandleException(TObject* Sender, std::exception_ptr Exception);

    static void RegisterActionList(TActionList* List);
    static void UnregisterActionList(TActionList* List);

protected:
    bool IsRootComponent() const override { return true; }

private:
    void FocusChanged(QWidget* old, QWidget* now);

    int m_handle = 0;
    bool m_terminated = false;
    bool m_idling = false;
    TForm* m_mainForm = nullptr;
    std::unique_ptr<TKeyDispatcher> m_keys;
};

extern TApplication* Application;
