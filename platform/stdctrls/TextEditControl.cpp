/*
 * Maps a scroll style onto Qt's two scroll bar policies, so a bar is either permanently shown or
 * permanently hidden, however long the text is.
 */
#include "stdctrls/TextEditControl.h"

#include <QAbstractScrollArea>

void ApplyScrollBars(QAbstractScrollArea* Area, TScrollStyle Style) {
    const bool horizontal = Style == ssHorizontal || Style == ssBoth;
    const bool vertical = Style == ssVertical || Style == ssBoth;
    Area->setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    Area->setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}
