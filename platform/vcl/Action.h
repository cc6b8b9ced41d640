#pragma once

#include "ActionList.h"
#include "Component.h"
#include "ShortCut.h"

#include <QObject>
#include <QPointer>

// What a control or menu item bound to an action shows of it.
struct TActionValues {
    QString Caption;
    QString Hint;
    bool Enabled = true;
    bool Visible = true;
    bool Checked = false;
    int ImageIndex = -1;
    TShortCut ShortCut = scNone;
};

// A command shared by buttons, menu items and shortcuts. Clients bound to it follow its
// caption, hint, image, shortcut and states; running it goes through Execute, which refreshes
// the states first and runs OnExecute only while the action is enabled.
class TAction : public QObject, public TComponent {
    Q_OBJECT
    VCL_COMPONENT_PROPERTIES
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(QString Hint READ Hint WRITE SetHint)
    Q_PROPERTY(int ImageIndex READ ImageIndex WRITE SetImageIndex)
    Q_PROPERTY(TShortCut ShortCut READ ShortCut WRITE SetShortCut)
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
    Q_PROPERTY(bool Checked READ Checked WRITE SetChecked)

public:
    // An action made with an action list as owner joins that list.
    explicit TAction(QObject* AOwner = nullptr);
    ~TAction() override;

    TActionList* ActionList() const { return actionList_; }
    void SetActionList(TActionList* Value);
    int Index() const;

    QString Caption() const { return values_.Caption; }
    void SetCaption(const QString& Value);
    QString Hint() const { return values_.Hint; }
    void SetHint(const QString& Value);
    int ImageIndex() const { return values_.ImageIndex; }
    void SetImageIndex(int Value);
    TShortCut ShortCut() const { return values_.ShortCut; }
    void SetShortCut(TShortCut Value);
    bool Enabled() const { return values_.Enabled; }
    void SetEnabled(bool Value);
    bool Visible() const { return values_.Visible; }
    void SetVisible(bool Value);
    bool Checked() const { return values_.Checked; }
    void SetChecked(bool Value);
    const TActionValues& Values() const { return values_; }

    TNotifyEvent OnExecute;
    TNotifyEvent OnUpdate;

    // Runs OnUpdate; false when there is none.
    bool Update();
    // Refreshes the states, then runs OnExecute when enabled; true when it ran.
    bool Execute();

signals:
    void Changed();

private:
    template <class T> void Assign(T& field, const T& value);

    QPointer<TActionList> actionList_;
    TActionValues values_;
};
