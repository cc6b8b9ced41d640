/*
 * Keeps a command's values in one place and announces changes to them. The setters go through
 * Assign, which emits Changed, while SetActionList keeps the action and its list agreed on
 * membership. Update and Execute call the assigned handlers.
 */
#include "vcl/Action.h"

#include "vcl/ActionList.h"

TAction::TAction(QObject* AOwner)
    : QObject(AOwner)
    , TComponent(this, AOwner) {
    if (auto* list = qobject_cast<TActionList*>(AOwner))
        SetActionList(list);
}

TAction::~TAction() {
    SetActionList(nullptr);
}

// Leaves the old list before joining the new one, so an action is in one list at most; null just
// leaves.
void TAction::SetActionList(TActionList* Value) {
    if (m_actionList == Value)
        return;
    if (m_actionList)
        m_actionList->RemoveAction(this);
    m_actionList = Value;
    if (m_actionList)
        m_actionList->AddAction(this);
}

int TAction::Index() const {
    return m_actionList ? m_actionList->IndexOf(this) : -1;
}

template <class T> void TAction::Assign(T& field, const T& value) {
    // Setting an equal value emits nothing, so writing back a current value starts no further
    // round.
    if (field == value)
        return;
    field = value;
    emit Changed();
}

void TAction::SetCaption(const QString& Value) {
    Assign(m_values.Caption, Value);
}
void TAction::SetHint(const QString& Value) {
    Assign(m_values.Hint, Value);
}
void TAction::SetImageIndex(int Value) {
    Assign(m_values.ImageIndex, Value);
}
void TAction::SetShortCut(TShortCut Value) {
    Assign(m_values.ShortCut, Value);
}
void TAction::SetEnabled(bool Value) {
    Assign(m_values.Enabled, Value);
}
void TAction::SetVisible(bool Value) {
    Assign(m_values.Visible, Value);
}
void TAction::SetChecked(bool Value) {
    Assign(m_values.Checked, Value);
}

bool TAction::Update() {
    if (!OnUpdate)
        return false;
    OnUpdate(this);
    return true;
}

bool TAction::Execute() {
    // OnUpdate may change Enabled, so it has to run before the test below.
    Update();
    if (!Enabled() || !OnExecute)
        return false;
    OnExecute(this);
    return true;
}
