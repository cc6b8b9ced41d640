#pragma once

#include "vcl/Component.h"

#include <QIcon>
#include <QObject>
#include <vector>

// Pictures by index, for actions, menu items and tool buttons. Pictures are registered per
// index (SetIcon) or appended (Add): Qt's standard icons, files, or icons drawn by the caller.
class TImageList : public QObject, public TComponent {
    Q_OBJECT
    VCL_COMPONENT_PROPERTIES
    Q_PROPERTY(int Width READ Width WRITE SetWidth)
    Q_PROPERTY(int Height READ Height WRITE SetHeight)
    Q_PROPERTY(int Count READ Count)

public:
    explicit TImageList(QObject* AOwner = nullptr);

    int Width() const { return m_width; }
    void SetWidth(int Value) { m_width = Value; }
    int Height() const { return m_height; }
    void SetHeight(int Value) { m_height = Value; }

    int Count() const { return static_cast<int>(m_icons.size()); }
    // Appends and returns the new index.
    int Add(const QIcon& Icon);
    // Puts the icon at Index, growing the list with empty icons as needed.
    void SetIcon(int Index, const QIcon& Icon);
    // The icon at Index; a null icon outside the list.
    QIcon Icon(int Index) const;
    // The picture at the list's size.
    QPixmap Picture(int Index) const;
    void Clear() { m_icons.clear(); }

private:
    int m_width = 16;
    int m_height = 16;
    std::vector<QIcon> m_icons;
};
