#pragma once

#include "qvLib/TVariantList.h"

#include <QVariant>
#include <functional>

class TNodeKeys;

// The selected node identities of a list, in the order selected, compared by value (composite
// identities element by element). Every node a click, a range or a reload would add or keep is
// first put to the owner's canSelect.
class TNodeSelection {
public:
    using TCanSelect = std::function<bool(const QVariant& nodeID)>;
    // How the operator clicked a row.
    enum class TClick { CheckBox, Ctrl, Shift, OtherButton, Plain };

    TNodeSelection(const TNodeKeys& keys, TCanSelect canSelect);

    const TVariantList& nodes() const { return m_nodes; }
    int count() const { return m_nodes.Count(); }
    bool contains(const QVariant& nodeID) const { return m_nodes.IndexOf(nodeID) >= 0; }
    // The row at a 0-based position of the view is selected.
    bool rowSelected(qint64 position) const;

    void clear() { m_nodes.Clear(); }
    // Adds the node, without asking canSelect (the node the list stands on when it starts).
    void add(const QVariant& nodeID) { m_nodes.Add(nodeID); }
    // Adds an allowed node that is not selected, removes an allowed one that is.
    void toggle(const QVariant& nodeID);
    // The selection becomes exactly the node, when it is allowed; else it stays.
    void selectOnly(const QVariant& nodeID);
    // Adds every allowed row from fromRecNo to toRecNo (1-based, either order) in the view's
    // order, without moving the visible row. Meant for an empty selection: a row's identity names
    // one row, so each is added without looking for it first.
    void selectRange(qint64 fromRecNo, qint64 toRecNo);
    // After a reload: keeps, in their order, the nodes that still name a row and are still
    // allowed; with no open data set or no key fields none.
    void prune();

    // A click on the row recNo, whose identity is nodeID. Any button on the check box, and a
    // left click with Ctrl alone, toggle the row, the latter also making it the anchor of Shift
    // ranges. A Shift click spans from the anchor to the row, which stays the anchor, or, without
    // one, only makes the row the anchor. Another button drops the anchor. A plain click makes
    // the row the anchor and toggles it (plainToggles) or makes it the whole selection. False
    // when the selection stayed as it was.
    bool click(TClick kind, qint64 recNo, const QVariant& nodeID, bool plainToggles);
    // A click on the check-box column's title: the anchor goes; a selection is cleared, an empty
    // one is filled with every allowed row of the rowCount shown.
    void clickTitle(qint64 rowCount);
    void dropAnchor() { m_anchorRecNo = -1; }

private:
    bool allowed(const QVariant& nodeID) const;

    const TNodeKeys& m_keys;
    TCanSelect m_canSelect;
    TVariantList m_nodes;
    // Record number where a Shift range starts; -1 for none.
    qint64 m_anchorRecNo = -1;
};
