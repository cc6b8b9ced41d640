#pragma once

#include "vcl/Component.h"
#include "vcl/ImageList.h"
#include "vcl/ShortCut.h"

#include <QObject>
#include <QPointer>
#include <vector>

class TAction;

// An ordered list of actions. The application refreshes the actions of every list whose window
// is shown when it goes idle (TApplication); a form offers the shortcuts of its lists in their
// order (TForm::ActionLists).
class TActionList : public QObject, public TComponent {
    Q_OBJECT
    VCL_COMPONENT_PROPERTIES

public:
    explicit TActionList(QObject* AOwner = nullptr);
    ~TActionList() override;

    int ActionCount() const { return static_cast<int>(m_actions.size()); }
    TAction* Actions(int Index) const;
    int IndexOf(const TAction* Action) const;

    TImageList* Images() const { return m_images; }
    void SetImages(TImageList* Value) { m_images = Value; }

    // Runs every action's OnUpdate, in list order.
    void UpdateActions();
    // The first action with this shortcut decides: true when it ran (it may be disabled).
    bool IsShortCut(TShortCut ShortCut);

    // Order of creation across lists, so that a form can order the lists it has not seen yet.
    quint64 Serial() const { return m_serial; }

private:
    friend class TAction;
    void AddAction(TAction* Action);
    void RemoveAction(TAction* Action);

    std::vector<TAction*> m_actions;
    QPointer<TImageList> m_images;
    quint64 m_serial;
};
