#pragma once

#include "vcl/Form.h"

#include <QList>
#include <QStringList>
#include <memory>

class QWidget;
class TBevel;
class TBitBtn;
class TImage;
class TLabel;
class TPanel;
namespace data {
class Recordset;
}
namespace Ui {
class TBaseDialogForm;
}

// The base of every dialog of the module: a thin head panel with a one-line description
// (LabelDesc), a foot panel with OK and Cancel, the host's skin and a tab order by position, plus
// services that work on any control through its published properties and its kind: a read-only
// mode, a check of mandatory fields, loading controls from a record set and marking the controls
// whose value differs from one.
//
// A descendant lays its own controls out between head and foot (usually in one client-aligned
// panel) from its own .ui file, set up on the same form after the base layout. Construct with
// TForm::Create<TMyDialog>(owner) so that OnCreate (FormCreate) runs after the constructor; a
// descendant with a creation or show handler of its own rebinds OnCreate/OnShow and calls
// FormCreate/FormShow from it where it wants them.
class TBaseDialogForm : public TForm {
    Q_OBJECT

public:
    explicit TBaseDialogForm(QObject* AOwner = nullptr);
    ~TBaseDialogForm() override;

    // Frame set-up: the tools picture, tab order by position, the host's skin.
    void FormCreate(TObject* Sender);
    // Hides the title parts (LabelTitle, ImageTool, Bevel1, Bevel2) and redraws the frame.
    void FormShow(TObject* Sender);
    // The base key rule, for a descendant to bind to OnKeyPress (with KeyPreview): Enter moves to
    // the next control, XML's five special characters are swallowed in plain edits.
    void FormKeyPress(TObject* Sender, QChar& Key);

    // Makes one control read-only (tab stop off, ReadOnly, grey, buttons disabled) or editable.
    void SetControlReadOnly(QWidget* Control, bool ReadOnly);
    // Makes every control of the dialog read-only except what the head and foot hold.
    void SetAllReadOnly();
    // False after reporting the first empty, active one of the mandatory controls, which then has
    // the focus ("请输入『<its label>』").
    bool CheckRequired(const QList<QWidget*>& Controls);
    // Copies field Fields[i] of the record set's current row into Controls[i].
    void LoadFromRecordset(const data::Recordset& Recordset, const QList<QWidget*>& Controls,
                           const QStringList& Fields);
    // Paints red every control (and its label) whose value differs from its field.
    void MarkChanges(const data::Recordset& Recordset, const QList<QWidget*>& Controls,
                     const QStringList& Fields);
    // Blanks a date picker whose box is cleared and shows its date again when it is ticked.
    void DatePickerChange(TObject* Sender);

    TPanel* PanelFoot = nullptr;
    TBitBtn* BBtnOK = nullptr;
    TBitBtn* BBtnCancel = nullptr;
    TPanel* PanelHead = nullptr;
    TImage* ImageTool = nullptr;
    TLabel* LabelTitle = nullptr;
    TLabel* LabelDesc = nullptr;
    TImage* imgbg = nullptr;
    TBevel* Bevel1 = nullptr;
    TBevel* Bevel2 = nullptr;
    TLabel* lblSubTitleBottomLine = nullptr;

private:
    void SetReadOnlyTree(QWidget* Control);
    void SortTabOrderByPosition();

    std::unique_ptr<Ui::TBaseDialogForm> ui;
};

// Background of read-only controls and the red of changed values ($00BBGGRR).
inline constexpr TColor clReadOnlyBackground = 0xF0F0F0;
inline constexpr TColor clChangedValue = 0x0000FF;

// The label that names a control: of its parent's labels left of it that overlap it vertically,
// the nearest (the first in child order on equal left); nullptr when none.
TLabel* NearestLabel(const QWidget* Control);
// The name a mandatory-field message gives a control: its label's caption, else its hint,
// trimmed and without the full-width asterisks that mark mandatory captions.
QString PromptName(const QWidget* Control);
