#pragma once

#include "Action.h"
#include "Component.h"
#include "ShortCut.h"

#include <QObject>
#include <QPointer>

#include <memory>
#include <vector>

class TActionLink;

// One entry of a menu, with the entries of its sub-menu. A caption of "-" makes a separator.
// Sub-items are held in order (Add, Insert, Items, Find); an item frees its sub-items when freed.
class TMenuItem : public QObject, public TComponent {
    Q_OBJECT
    VCL_COMPONENT_PROPERTIES
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(QString Hint READ Hint WRITE SetHint)
    Q_PROPERTY(bool Checked READ Checked WRITE SetChecked)
    Q_PROPERTY(bool Default READ Default WRITE SetDefault)
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
    Q_PROPERTY(TShortCut ShortCut READ ShortCut WRITE SetShortCut)
    Q_PROPERTY(int ImageIndex READ ImageIndex WRITE SetImageIndex)

public:
    explicit TMenuItem(QObject* AOwner = nullptr);
    ~TMenuItem() override;

    QString Caption() const { return values_.Caption; }
    void SetCaption(const QString& Value) { values_.Caption = Value; }
    QString Hint() const { return values_.Hint; }
    void SetHint(const QString& Value) { values_.Hint = Value; }
    bool Checked() const { return values_.Checked; }
    void SetChecked(bool Value) { values_.Checked = Value; }
    // The default item is drawn bold.
    bool Default() const { return default_; }
    void SetDefault(bool Value) { default_ = Value; }
    bool Enabled() const { return values_.Enabled; }
    void SetEnabled(bool Value) { values_.Enabled = Value; }
    bool Visible() const { return values_.Visible; }
    void SetVisible(bool Value) { values_.Visible = Value; }
    TShortCut ShortCut() const { return values_.ShortCut; }
    void SetShortCut(TShortCut Value) { values_.ShortCut = Value; }
    int ImageIndex() const { return values_.ImageIndex; }
    void SetImageIndex(int Value) { values_.ImageIndex = Value; }
    bool IsLine() const { return values_.Caption == QLatin1String("-"); }

    int Count() const { return static_cast<int>(items_.size()); }
    TMenuItem* Items(int Index) const;
    TMenuItem* Parent() const { return parent_; }
    int IndexOf(const TMenuItem* Item) const;
    int MenuIndex() const { return parent_ ? parent_->IndexOf(this) : -1; }
    void Add(TMenuItem* Item);
    // Raises EComponentError for an index outside 0..Count or an item that has a parent already.
    void Insert(int Index, TMenuItem* Item);
    // Takes the item out without freeing it.
    void Delete(int Index);
    void Remove(TMenuItem* Item);
    // Frees every sub-item.
    void Clear();
    // The sub-item with this caption, ignoring case and '&'; nullptr when none.
    TMenuItem* Find(const QString& ACaption) const;
    // The item of this tree, in menu order, whose shortcut is this one; nullptr when none.
    TMenuItem* FindShortCut(TShortCut Value) const;

    TAction* Action() const;
    void SetAction(TAction* Value);
    // Refreshes the actions of this item and of its sub-items.
    void InitiateActions();

    TNotifyEvent OnClick;
    // OnClick when assigned, else the bound action.
    void Click();

private:
    TActionValues values_;
    bool default_ = false;
    TMenuItem* parent_ = nullptr;
    std::vector<TMenuItem*> items_;
    std::unique_ptr<TActionLink> actionLink_;
};
