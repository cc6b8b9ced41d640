#pragma once

#include "vcl/VclTypes.h"

#include <QChar>
#include <QString>
#include <QStringList>
#include <optional>

// What a column spec text ("Width=30;Title=序号;Index=0") sets on a grid column; an item that is
// absent or unreadable leaves its setting as it is.
struct TColumnSpec {
    std::optional<int> width = std::nullopt;
    std::optional<QString> title = std::nullopt;
    std::optional<TAlignment> alignment = std::nullopt;
    std::optional<bool> wordWrap = std::nullopt;
    std::optional<bool> checkboxes = std::nullopt;
    std::optional<bool> autoWidth = std::nullopt;
    std::optional<int> index = std::nullopt; // only a position among the grid's columns

    bool operator==(const TColumnSpec&) const = default;
};

// Reads a column spec text for a grid of columnCount columns. The text is upper-cased (ASCII
// letters only: keys and values are case-insensitive, titles show in capitals) and split into
// items at ";", or at "," when it has no ";", and at blanks (an item holding a blank is quoted).
// An item is key=value; one without "=" or with an empty value is ignored, and of repeated keys
// the last readable one counts. Keys: WIDTH and INDEX take integers, TITLE a text, ALIGNMENT or
// ALIGN the first of LEFT, RIGHT, CENTER the value contains, WORDWRAP, CHECKBOX or CHECKBOXS and
// AUTOWIDTH a Boolean (TRUE, FALSE or a plain decimal number, true when not zero).
TColumnSpec parseColumnSpec(const QString& spec, int columnCount);

// Splits as a delimited string list does: at the delimiter and at blanks (control characters
// too), a part that starts with a double quote running to the closing quote ("" is one quote).
QStringList splitDelimited(const QString& text, QChar delimiter);
