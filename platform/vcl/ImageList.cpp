/*
 * Keeps icons in a vector whose positions are the indexes callers use, and renders an icon at the
 * list's Width and Height only when a picture is asked for.
 */
#include "vcl/ImageList.h"

TImageList::TImageList(QObject* AOwner)
    : QObject(AOwner)
    , TComponent(this, AOwner) {}

int TImageList::Add(const QIcon& Icon) {
    m_icons.push_back(Icon);
    return Count() - 1;
}

void TImageList::SetIcon(int Index, const QIcon& Icon) {
    if (Index < 0)
        return;
    // On an empty list, Index 2 resizes to 3 entries and leaves 0 and 1 as null icons.
    if (Index >= Count())
        m_icons.resize(static_cast<std::size_t>(Index) + 1);
    m_icons[static_cast<std::size_t>(Index)] = Icon;
}

QIcon TImageList::Icon(int Index) const {
    if (Index < 0 || Index >= Count())
        return {};
    return m_icons[static_cast<std::size_t>(Index)];
}

QPixmap TImageList::Picture(int Index) const {
    return Icon(Index).pixmap(QSize(m_width, m_height));
}
