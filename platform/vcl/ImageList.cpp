#include "ImageList.h"

TImageList::TImageList(QObject* AOwner)
    : QObject(AOwner)
    , TComponent(this, AOwner) {}

int TImageList::Add(const QIcon& Icon) {
    icons_.push_back(Icon);
    return Count() - 1;
}

void TImageList::SetIcon(int Index, const QIcon& Icon) {
    if (Index < 0)
        return;
    if (Index >= Count())
        icons_.resize(static_cast<std::size_t>(Index) + 1);
    icons_[static_cast<std::size_t>(Index)] = Icon;
}

QIcon TImageList::Icon(int Index) const {
    if (Index < 0 || Index >= Count())
        return {};
    return icons_[static_cast<std::size_t>(Index)];
}

QPixmap TImageList::Picture(int Index) const { return Icon(Index).pixmap(QSize(width_, height_)); }
