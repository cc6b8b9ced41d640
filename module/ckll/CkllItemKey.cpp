/*
 * Converts a rate item's identity between the node array and the typed key whose values go into
 * service parameters.
 */
#include "ckll/CkllItemKey.h"

#include "base/Variants.h"
#include "qvLib/qvDates.h"

namespace {

QVariant Element(const QVariant& NodeID, int Index) {
    const QVariantList elements = NodeID.toList();
    // A too short array gives an invalid QVariant, which toInt turns into 0.
    return Index < elements.size() ? elements[Index] : QVariant();
}

// Whatever type the element has, the text comes from qvDateToStr, so one day has one spelling.
QString DateText(const QVariant& Value) {
    switch (Value.metaType().id()) {
    case QMetaType::QDate:
        return qvDateToStr(Value.toDate());
    case QMetaType::QDateTime:
        return qvDateToStr(Value.toDateTime());
    default:
        return qvDateToStr(qvStrToDateTime(VarToStr(Value)));
    }
}

} // namespace

TCkllItemKey TCkllItemKey::FromNodeID(const QVariant& NodeID) {
    TCkllItemKey key;
    key.Ywlb = Element(NodeID, 0).toInt();
    key.Id = Element(NodeID, 1).toInt();
    key.Ksrq = DateText(Element(NodeID, 2));
    key.Fdxx = VarToStr(Element(NodeID, 3));
    key.Wscl = VarToStr(Element(NodeID, 4)).trimmed().toInt();
    return key;
}

QVariant CkllNodeID(int Ywlb, int Id, const QString& Ksrq, const data::Decimal& Fdxx, int Wscl) {
    return VarArrayOf({Ywlb, Id, Ksrq, QVariant::fromValue(Fdxx), Wscl});
}
