#pragma once

#include "vcl/Action.h"
#include "vcl/Component.h"
#include "vcl/ShortCut.h"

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

    QString Caption() const { return m_values.Caption; }
    void SetCaption(const QString& Value) { m_values.Caption = Value; }
    QString Hint() const { return m_values.Hint; }
    void SetHint(const QString& Value) { m_values.Hint = Value; }
    bool Checked() const { return m_values.Checked; }
    void SetChecked(bool Value) { m_values.Checked = Value; }
    // The default item is drawn bold.
    bool Default() const { return m_default; }
    void SetDefault(bool Value) { m_default = Value; }
    bool Enabled() const { return m_values.Enabled; }
    void SetEnabled(bool Value) { m_values.Enabled = Value; }
    bool Visible() const { return m_values.Visible; }
    void SetVisible(bool Value) { m_values.Visible = Value; }
    TShortCut ShortCut() const { return m_values.ShortCut; }
    void SetShortCut(TShortCut Value) { m_values.ShortCut = Value; }
    int ImageIndex() const { return m_values.ImageIndex; }
    void SetImageIndex(int Value) { m_values.ImageIndex = Value; }
    bool IsLine() const { return m_values.Caption == QLatin1String("-"); }

    int Count() const { return static_cast<int>(m_items.size()); }
    TMenuItem* Items(int Index) const;
    TMenuItem* Parent() const { return m_parent; }
    int IndexOf(const TMenuItem* Item) const;
    int MenuIndex() const { return m_parent ? m_parent->IndexOf(this) : -1; }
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
    TActionValues m_values;
    bool m_default = false;
    TMenuItem* m_parent = nullptr;
    std::vector<TMenuItem*> m_items;
    std::unique_ptr<TActionLink> m_actionLink;
};
