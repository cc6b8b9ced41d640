#pragma once

#include "recordset/Decimal.h"

#include <QString>
#include <QVariant>

// The identity of a rate item: business category, setting id, start date, tier lower bound and
// tail digits. As a node identity of the rate item list it is the array [L_YWLB, L_ID, VC_KSRQ,
// EN_FDXX, L_WSCL] (indexes 0 to 4); the item read, the change and the delete address an item by
// these values, written as the parameter texts need them.
struct TCkllItemKey {
    int Ywlb = 0;
    int Id = 0;
    QString Ksrq; // host date text
    QString Fdxx; // every digit of the bound
    int Wscl = 0;

    // Elements 0 and 1 as integers, 2 taken as a date, 3 as text, 4 as text converted to an
    // integer (0 when it is not a number).
    static TCkllItemKey FromNodeID(const QVariant& NodeID);
};

// The node identity of a rate item.
QVariant CkllNodeID(int Ywlb, int Id, const QString& Ksrq, const data::Decimal& Fdxx, int Wscl);

// Every item this module makes has this business category.
inline constexpr int CkllItemYwlb = 2000;
