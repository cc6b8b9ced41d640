#pragma once

// What an operator does in the module's windows, for the host's end-to-end tests.
#include "dataset/ADODataSet.h"
#include "dataset/Field.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QHash>
#include <QTest>

namespace host::test {

// Clicks a button (or tool button) where an operator clicks it.
inline void click(QWidget* button) {
    QTest::mouseClick(button, Qt::LeftButton);
}

// Replaces an edit's text by typing (ASCII: numbers, account numbers).
inline void retype(QWidget* edit, const QString& text) {
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
}

// Chooses an item of a combo box by the arrow keys, as an operator would.
inline bool chooseByKeys(QComboBox* combo, int target) {
    if (target < 0 || target >= combo->count())
        return false;
    combo->setFocus();
    while (combo->currentIndex() != target) {
        const int before = combo->currentIndex();
        QTest::keyClick(combo, before < target ? Qt::Key_Down : Qt::Key_Up);
        if (combo->currentIndex() == before)
            return false;
    }
    return true;
}

// The state of every row a list's data set holds, by setting number.
inline QHash<QString, int> statesOf(TADODataSet& rows) {
    QHash<QString, int> states;
    for (rows.First(); !rows.Eof(); rows.Next())
        states.insert(rows.FieldByName(u"L_BH")->AsString(), rows.FieldByName(u"state")->AsString().toInt());
    return states;
}

} // namespace host::test
