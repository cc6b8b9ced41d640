/*
 * Checks two text parsers straight from tables, with no form or grid involved: one turns a
 * column's spec text into a set of optional settings, the other splits a key text into field
 * names. A spec item that cannot be read leaves its setting unset and does not spoil its
 * neighbours, so a table row states both what is read and what is left out. Failure messages carry
 * the input text, which points at the row.
 */
#include "frames/ColumnSpec.h"

#include "frames/NodeKeys.h"

#include <gtest/gtest.h>

namespace {

// What each spec text sets on a grid of 5 columns; unset fields stay unset.
TEST(ColumnSpec, ReadsTheItemsItCanAndLeavesTheRest) {
    struct Case {
        const char* spec;
        TColumnSpec parsed;
    };
    // With 5 columns the positions run from 0 to 4, which is why index=4 is taken and index=5 is
    // dropped.
    const Case cases[] = {
        {"Width=30;Title=序号;Index=0", {.width = 30, .title = QStringLiteral("序号"), .index = 0}},
        {"width=abc;title=name", {.title = QStringLiteral("NAME")}}, // titles in capitals
        {"width=10;width=x", {.width = 10}},                         // the last readable value counts
        {"index=4", {.index = 4}},
        {"index=5", {}}, // no such position
        {"index=-1", {}},
        {"align=right", {.alignment = taRightJustify}},
        {"ALIGNMENT=taCenter", {.alignment = taCenter}},
        {"alignment=LeftOrRight", {.alignment = taLeftJustify}}, // LEFT is looked for first
        {"align=middle", {}},
        {"width=40,title=t,wordwrap=1", {.width = 40, .title = QStringLiteral("T"), .wordWrap = true}},
        {"title=a,b;width=5", {.width = 5, .title = QStringLiteral("A,B")}}, // ";" first, then ","
        {"width=41 checkbox=true autowidth=2.5", {.width = 41, .checkboxes = true, .autoWidth = true}},
        {"checkboxs=false;wordwrap=0", {.wordWrap = false, .checkboxes = false}},
        {"title=a b", {.title = QStringLiteral("A")}}, // a blank splits the item
        {"\"title=a b\"", {.title = QStringLiteral("A B")}},
        {"width=;title;=5;index=1", {.index = 1}},
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseColumnSpec(QString::fromUtf8(c.spec), 5), c.parsed) << c.spec;
}

TEST(ColumnSpec, BooleansAreTrueFalseOrPlainDecimalNumbers) {
    struct Case {
        const char* value;
        std::optional<bool> on;
    };
    // Zero is false and other finite numbers are true, so -0.5 switches on. Qt's own number
    // parsing would accept nan and inf, yet here they must leave the setting unset.
    const Case cases[] = {
        {"true", true}, {"FALSE", false}, {"1", true},  {"0", false}, {"-0.5", true}, {"0.0", false},
        {"nan", {}},    {"INF", {}},      {"-inf", {}}, {"yes", {}},  {"1x", {}},
    };
    for (const Case& c : cases) {
        const QString value = QString::fromLatin1(c.value);
        // The three switches share one set of rules, so a value has to read the same under each
        // key.
        EXPECT_EQ(parseColumnSpec(QStringLiteral("wordwrap=") + value, 1).wordWrap, c.on) << c.value;
        EXPECT_EQ(parseColumnSpec(QStringLiteral("checkbox=") + value, 1).checkboxes, c.on) << c.value;
        EXPECT_EQ(parseColumnSpec(QStringLiteral("autowidth=") + value, 1).autoWidth, c.on) << c.value;
    }
}

// Comma, semicolon and bar separate names; blanks around a name and empty parts are dropped, so "
// ;L_BH|L_ZTBH; " gives two names, not four.
TEST(ColumnSpec, LookFieldTextsNameTheirKeyFieldsInOrder) {
    struct Case {
        const char* text;
        QStringList fields;
    };
    const Case cases[] = {
        {"L_BH,L_ZTBH|", {"L_BH", "L_ZTBH"}},
        {" ;L_BH|L_ZTBH; ", {"L_BH", "L_ZTBH"}},
        {"L_BH", {"L_BH"}},
        {"a ; b", {"a", "b"}},
        {"  ", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TNodeKeys::parseLookField(QString::fromLatin1(c.text)), c.fields) << c.text;
}

} // namespace
