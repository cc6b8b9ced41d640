#include "Action.h"

#include "ActionList.h"

TAction::TAction(QObject* AOwner)
    : QObject(AOwner)
    , TComponent(this, AOwner) {
    if (auto* list = qobject_cast<TActionList*>(AOwner))
        SetActionList(list);
}

TAction::~TAction() { SetActionList(nullptr); }

void TAction::SetActionList(TActionList* Value) {
    if (actionList_ == Value)
        return;
    if (actionList_)
        actionList_->RemoveAction(this);
    actionList_ = Value;
    if (actionList_)
        actionList_->AddAction(this);
}

int TAction::Index() const { return actionList_ ? actionList_->IndexOf(this) : -1; }

template <class T> void TAction::Assign(T& field, const T& value) {
    if (field == value)
        return;
    field = value;
    emit Changed();
}

void TAction::SetCaption(const QString& Value) { Assign(values_.Caption, Value); }
void TAction::SetHint(const QString& Value) { Assign(values_.Hint, Value); }
void TAction::SetImageIndex(int Value) { Assign(values_.ImageIndex, Value); }
void TAction::SetShortCut(TShortCut Value) { Assign(values_.ShortCut, Value); }
void TAction::SetEnabled(bool Value) { Assign(values_.Enabled, Value); }
void TAction::SetVisible(bool Value) { Assign(values_.Visible, Value); }
void TAction::SetChecked(bool Value) { Assign(values_.Checked, Value); }

bool TAction::Update() {
    if (!OnUpdate)
        return false;
    OnUpdate(this);
    return true;
}

bool TAction::Execute() {
    Update();
    if (!Enabled() || !OnExecute)
        return false;
    OnExecute(this);
    return true;
}
