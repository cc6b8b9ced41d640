#pragma once

#include "vcl/ShortCut.h"
#include "vcl/WinControl.h"

#include <QPointer>
#include <QWidget>
#include <utility>
#include <vector>

class QEventLoop;
class QMdiArea;
class TActionList;
class TButton;

// A window of the application: a main window, a dialog shown modally, or an MDI child inside the
// main form. A form owns the components designed in it.
//
// Construct forms with TForm::Create<TMyForm>(owner, ...) so that OnCreate runs once the whole
// constructor has run, as on the platform (a form made with plain `new` runs it when first shown).
//
// ShowModal hands the form to the installed ModalDriver (ModalDriver.h) when there is one: the
// form is shown without blocking, the driver acts on it and ShowModal returns ModalResult.
// Without a driver it runs a modal event loop. Either way a non-zero ModalResult closes the form
// once the event that set it has been handled (OnCloseQuery and OnClose may refuse), so a click
// handler can still reset it to mrNone to keep the dialog open.
class TForm : public QWidget, public TWinControl {
    Q_OBJECT
    VCL_WINCONTROL_PROPERTIES
    VCL_PUBLISH_COLOR
    VCL_PUBLISH_FONT
    VCL_PUBLISH_CAPTION
    Q_PROPERTY(int ClientWidth READ ClientWidth WRITE SetClientWidth)
    Q_PROPERTY(int ClientHeight READ ClientHeight WRITE SetClientHeight)
    Q_PROPERTY(Vcl::TPosition Position READ Position WRITE SetPosition)
    Q_PROPERTY(Vcl::TFormBorderStyle BorderStyle READ BorderStyle WRITE SetBorderStyle)
    Q_PROPERTY(Vcl::TFormStyle FormStyle READ FormStyle WRITE SetFormStyle)
    Q_PROPERTY(bool KeyPreview READ KeyPreview WRITE SetKeyPreview)
    Q_PROPERTY(int ModalResult READ ModalResult WRITE SetModalResult)

public:
    explicit TForm(QObject* AOwner = nullptr);
    ~TForm() override;

    template <class TFormClass, class... Args> static TFormClass* Create(Args&&... args) {
        auto* form = new TFormClass(std::forward<Args>(args)...);
        form->AfterConstruction();
        return form;
    }
    // Runs OnCreate, once.
    void AfterConstruction();

    QString Caption() const override;
    void SetCaption(const QString& Value) override;
    bool Visible() const override;
    void SetVisible(bool Value) override;
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;

    TPosition Position() const { return m_position; }
    void SetPosition(TPosition Value) { m_position = Value; }
    TFormBorderStyle BorderStyle() const { return m_borderStyle; }
    void SetBorderStyle(TFormBorderStyle Value);
    TFormStyle FormStyle() const { return m_formStyle; }
    void SetFormStyle(TFormStyle Value);
    // The form sees keys (OnKeyDown, OnKeyPress) before the focused control.
    bool KeyPreview() const { return m_keyPreview; }
    void SetKeyPreview(bool Value) { m_keyPreview = Value; }

    TModalResult ModalResult() const { return m_modalResult; }
    void SetModalResult(TModalResult Value);
    // Raises EInvalidOperation for a form that is shown, disabled, modal already or an MDI child.
    TModalResult ShowModal();
    bool Modal() const { return m_modal; }
    // Modal: sets ModalResult to mrCancel. Otherwise asks OnCloseQuery, then OnClose, and hides,
    // frees or minimises the form as the close action says; closing the main form ends the
    // application.
    void Close();
    bool CloseQuery();
    // Frees the form once the current event has been handled.
    void Release();

    // The focused control of the form; nullptr when none.
    TWinControl* ActiveControl() const;
    void SetActiveControl(TWinControl* Value);
    // Moves the focus to the next (or previous) control in tab order, from CurControl.
    void SelectNext(TWinControl* CurControl, bool GoForward, bool CheckTabStop);

    // The MDI client area of an fsMDIForm, where fsMDIChild forms are shown; nullptr otherwise.
    QMdiArea* ClientArea() const;
    TForm* ActiveMDIChild() const;
    int MDIChildCount() const;
    TForm* MDIChildren(int Index) const;

    // The action lists of the form and of the frames on it, in the order their shortcuts are
    // tried: lists already seen keep their places, new ones join at the end in creation order.
    int ActionListCount();
    TActionList* ActionLists(int Index);
    void SetActionListIndex(TActionList* List, int Index);
    // Tries the shortcut on the action lists in order; true when an action ran.
    bool IsShortCut(TShortCut ShortCut);

    TNotifyEvent OnCreate;
    TNotifyEvent OnShow;
    TCloseEvent OnClose;
    TCloseQueryEvent OnCloseQuery;

protected:
    bool IsRootComponent() const override { return true; }
    void DefaultHandler(TMessage& Message) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    const std::vector<QPointer<TActionList>>& SyncActionLists();
    // What showing runs: OnCreate if due, position, focus, OnShow.
    void Shown();
    void ApplyWindowFlags();
    void ApplyPosition();
    bool IsFixedSize() const;
    void PlaceAsMdiChild();
    void CheckModalEnd();
    bool CloseModal();
    void EndModal();
    // Keeps this window above another one (the window the modal dialog was opened from).
    void StayAbove(QWidget* window);
    TButton* DialogButton(bool cancel) const;

    TPosition m_position = poDesigned;
    TFormBorderStyle m_borderStyle = bsSizeable;
    TFormStyle m_formStyle = fsNormal;
    bool m_keyPreview = false;
    bool m_created = false;
    bool m_showing = false;
    bool m_showPending = false;
    bool m_modal = false;
    bool m_modalEnded = false;
    bool m_freeAfterModal = false;
    TModalResult m_modalResult = mrNone;
    QEventLoop* m_modalLoop = nullptr;
    QPointer<QWidget> m_pendingActive;
    QMdiArea* m_clientArea = nullptr;
    std::vector<QPointer<TActionList>> m_actionLists;
};
