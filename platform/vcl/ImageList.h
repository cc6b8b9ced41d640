#pragma once

#include "Component.h"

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

    int Width() const { return width_; }
    void SetWidth(int Value) { width_ = Value; }
    int Height() const { return height_; }
    void SetHeight(int Value) { height_ = Value; }

    int Count() const { return static_cast<int>(icons_.size()); }
    // Appends and returns the new index.
    int Add(const QIcon& Icon);
    // Puts the icon at Index, growing the list with empty icons as needed.
    void SetIcon(int Index, const QIcon& Icon);
    // The icon at Index; a null icon outside the list.
    QIcon Icon(int Index) const;
    // The picture at the list's size.
    QPixmap Picture(int Index) const;
    void Clear() { icons_.clear(); }

private:
    int width_ = 16;
    int height_ = 16;
    std::vector<QIcon> icons_;
};
