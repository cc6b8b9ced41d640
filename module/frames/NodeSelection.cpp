/*
 * Keeps the list's selected keys and changes them in answer to clicks, ranges and reloads. click()
 * sorts out the kind of click and passes it to toggle, selectOnly or selectRange, while the anchor
 * record number carries over from one click to the next for Shift ranges. Row keys come from the
 * TNodeKeys object, held by reference, which must outlive the selection.
 */
#include "frames/NodeSelection.h"

#include "base/Variants.h"
#include "dataset/ADODataSet.h"
#include "frames/NodeKeys.h"

#include <memory>
#include <vector>

TNodeSelection::TNodeSelection(const TNodeKeys& keys, TCanSelect canSelect)
    : m_keys(keys)
    , m_canSelect(std::move(canSelect)) {}

bool TNodeSelection::allowed(const QVariant& nodeID) const {
    return !m_canSelect || m_canSelect(nodeID);
}

bool TNodeSelection::rowSelected(qint64 position) const {
    // With nothing selected the row's key need not be read at all.
    if (m_nodes.Count() == 0)
        return false;
    const QVariant id = m_keys.atPosition(position);
    return !VarIsClear(id) && contains(id);
}

void TNodeSelection::toggle(const QVariant& nodeID) {
    // The check comes before both branches, so a node that is not allowed can be neither added nor
    // removed here.
    if (VarIsClear(nodeID) || !allowed(nodeID))
        return;
    if (const int index = m_nodes.IndexOf(nodeID); index >= 0)
        m_nodes.Delete(index);
    else
        m_nodes.Add(nodeID);
}

void TNodeSelection::selectOnly(const QVariant& nodeID) {
    if (VarIsClear(nodeID) || !allowed(nodeID))
        return;
    m_nodes.Clear();
    m_nodes.Add(nodeID);
}

void TNodeSelection::selectRange(qint64 fromRecNo, qint64 toRecNo) {
    // The range size is an upper limit, since rows that are not allowed are skipped.
    m_nodes.Reserve(m_nodes.Count() + int(m_keys.rangeSize(fromRecNo, toRecNo)));
    m_keys.forEachInRange(fromRecNo, toRecNo, [this](const QVariant& id) {
        if (allowed(id))
            m_nodes.Add(id);
    });
}

// A plain click on row 4 followed by Shift on row 7 selects 4 to 7; Shift on row 2 then selects 2
// to 4, because the anchor stays at 4. True means a selection step ran, even if canSelect refused
// the node.
bool TNodeSelection::click(TClick kind, qint64 recNo, const QVariant& nodeID, bool plainToggles) {
    switch (kind) {
    case TClick::CheckBox:
        toggle(nodeID);
        break;
    case TClick::Ctrl:
        m_anchorRecNo = recNo;
        toggle(nodeID);
        break;
    case TClick::Shift:
        if (m_anchorRecNo == -1) {
            m_anchorRecNo = recNo;
            return false;
        }
        // Cleared first because selectRange adds without looking for duplicates.
        m_nodes.Clear();
        selectRange(m_anchorRecNo, recNo);
        break;
    case TClick::OtherButton:
        m_anchorRecNo = -1;
        return false;
    case TClick::Plain:
        m_anchorRecNo = recNo;
        if (plainToggles)
            toggle(nodeID);
        else
            selectOnly(nodeID);
        break;
    }
    return true;
}

void TNodeSelection::clickTitle(qint64 rowCount) {
    m_anchorRecNo = -1;
    if (m_nodes.Count() > 0)
        m_nodes.Clear();
    else if (rowCount > 0)
        selectRange(1, rowCount);
}

void TNodeSelection::prune() {
    if (!m_keys.present()) {
        m_nodes.Clear();
        return;
    }
    // Located in a data set of its own, so the visible row stays; an identity of another shape
    // than the keys names no row and goes.
    const std::unique_ptr<TADODataSet> walker = m_keys.lookupSet();
    std::vector<QVariant> kept;
    // Walking backwards collects the survivors in reverse: from A, B, C with B gone, kept holds C,
    // A. The reverse loop at the end adds A, C again.
    for (int i = m_nodes.Count() - 1; i >= 0; --i) {
        const QVariant& id = m_nodes.Items(i);
        if (m_keys.locate(*walker, id) && allowed(id))
            kept.push_back(id);
    }
    // Equal counts mean every node survived, so the list can stay untouched.
    if (int(kept.size()) == m_nodes.Count())
        return;
    m_nodes.Clear();
    for (auto it = kept.rbegin(); it != kept.rend(); ++it)
        m_nodes.Add(*it);
}
