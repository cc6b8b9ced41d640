#pragma once

#include "dataset/ADODataSet.h"
#include "vcl/Screen.h"

#include <QPointer>

// While a list loads: the hour-glass cursor, and the data set's controls disabled while it is
// open; both are restored when the scope ends, also by an exception.
class TLoadScope {
public:
    explicit TLoadScope(TADODataSet* dataSet)
        : m_dataSet(dataSet && dataSet->Active() ? dataSet : nullptr)
        , m_cursor(Screen->Cursor()) {
        if (m_dataSet)
            m_dataSet->DisableControls();
        Screen->SetCursor(crHourGlass);
    }
    ~TLoadScope() {
        if (m_dataSet)
            m_dataSet->EnableControls();
        Screen->SetCursor(m_cursor);
    }
    TLoadScope(const TLoadScope&) = delete;
    TLoadScope& operator=(const TLoadScope&) = delete;

private:
    QPointer<TADODataSet> m_dataSet;
    TCursor m_cursor;
};
