#pragma once

#include "vcl/ActionList.h"
#include "vcl/Component.h"
#include "vcl/ShortCut.h"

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

    TActionList* ActionList() const { return m_actionList; }
    void SetActionList(TActionList* Value);
    int Index() const;

    QString Caption() const { return m_values.Caption; }
    void SetCaption(const QString& Value);
    QString Hint() const { return m_values.Hint; }
    void SetHint(const QString& Value);
    int ImageIndex() const { return m_values.ImageIndex; }
    void SetImageIndex(int Value);
    TShortCut ShortCut() const { return m_values.ShortCut; }
    void SetShortCut(TShortCut Value);
    bool Enabled() const { return m_values.Enabled; }
    void SetEnabled(bool Value);
    bool Visible() const { return m_values.Visible; }
    void SetVisible(bool Value);
    bool Checked() const { return m_values.Checked; }
    void SetChecked(bool Value);
    const TActionValues& Values() const { return m_values; }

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

    QPointer<TActionList> m_actionList;
    TActionValues m_values;
};
