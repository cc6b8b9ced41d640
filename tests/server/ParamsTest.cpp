// Reading parameter texts: values exactly as written (the five named references and character
// references decoded, raw white space normalised as XML does), names without regard to case,
// children in order, and the limits at their edges.
#include "methods/Params.h"

#include "methods/MethodError.h"
#include "methods/ParamReader.h"
#include "methods/UnicodeText.h"

#include <gtest/gtest.h>

namespace server {
namespace {

// Builds depth levels of elements, the innermost one closing itself: nested(3) is <a><a><a
// x="deep"/></a></a>. The depth must be at least 1, since repeated gives an empty text for smaller
// counts and nested(0) would equal nested(1).
QString nested(int depth) {
    return QStringLiteral("<a>").repeated(depth - 1) + QStringLiteral("<a x=\"deep\"/>") +
           QStringLiteral("</a>").repeated(depth - 1);
}

// The message of the refusal reading the text gives; empty when it is read.
QString refusalOf(const QString& text) {
    try {
        Params::parse(text);
        return {};
    } catch (const MethodError& error) {
        // Checking the code here covers each refusal that passes through this helper. An exception
        // of another type is not caught and fails the test that called it.
        EXPECT_EQ(error.code(), ErrorCode::BadParameter);
        return error.message();
    }
}

TEST(ParamsTest, ValuesAreWhatTheCallerWrote) {
    // The numeric references mix decimal and hexadecimal, and &#x1F600; lies above U+FFFF, so it
    // must become a surrogate pair of two QChars. A tab written as &#9; stays a tab, while a raw
    // one becomes a space.
    const struct {
        QString xml;
        QString value;
    } cases[] = {
        {QStringLiteral(R"(<P v="a &amp; b &lt;c&gt; &quot;d&quot; &apos;e&apos;"/>)"),
         QStringLiteral("a & b <c> \"d\" 'e'")},
        {QStringLiteral(R"(<P v="&#20013;&#x6587;&#x1F600;"/>)"), QStringLiteral("中文😀")},
        {QStringLiteral(R"(<P v="中文 直接"/>)"), QStringLiteral("中文 直接")},
        {QStringLiteral("<P v=\"a\tb\nc\"/>"), QStringLiteral("a b c")}, // raw white space: spaces
        {QStringLiteral(R"(<P v="a&#9;b&#10;c"/>)"), QStringLiteral("a\tb\nc")},
        {QStringLiteral(R"(<P v=""/>)"), QString()},
        {QStringLiteral(R"(<P v='单引号'/>)"), QStringLiteral("单引号")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xml.toStdString());
        // Both entry points, QString and UTF-8 bytes, must give the same value for the same
        // document.
        EXPECT_EQ(Params::parse(c.xml).text(QStringLiteral("v")), c.value);
        EXPECT_EQ(Params::parseUtf8(c.xml.toUtf8()).text(QStringLiteral("v")), c.value);
    }
}

TEST(ParamsTest, NamesIgnoreCaseAndChildrenKeepTheirOrder) {
    // arg replaces both %1 marks with the same number, so the last of the forty attributes is
    // Attr39="39". Looking up the first and the last shows that none is lost in a long list.
    QString many = QStringLiteral("<Param");
    for (int i = 0; i < 40; ++i)
        many += QStringLiteral(" Attr%1=\"%1\"").arg(i);
    const Params params =
        Params::parse(many + QStringLiteral("><ZtLst toztbh=\"3\"/><other/><ztlst TOZTBH=\"1\"/></Param>"));
    EXPECT_EQ(params.int32(QStringLiteral("attr0")), 0);
    EXPECT_EQ(params.int32(QStringLiteral("ATTR39")), 39);
    EXPECT_FALSE(params.has(QStringLiteral("attr40")));
    // The two spellings ZtLst and ztlst are one name, and the element between them is left out
    // without disturbing their order.
    const QList<Params> targets = params.children(QStringLiteral("ZtLst"));
    // This must stop the test on failure, because the lines below index the list and would read
    // past its end.
    ASSERT_EQ(targets.size(), 2);
    EXPECT_EQ(targets[0].int32(QStringLiteral("toztbh")), 3);
    EXPECT_EQ(targets[1].int32(QStringLiteral("toztbh")), 1);
    // A text of nothing but white space is read as parameters without attributes. A text holding
    // only a comment is refused for its missing root, as the next test shows.
    EXPECT_FALSE(Params::parse(QStringLiteral("  \n")).has(QStringLiteral("x")));
}

TEST(ParamsTest, TextsThatCannotBeReadExactlyAreRefused) {
    // The twenty-digit reference does not fit in 64 bits, so it must be refused and not wrap round
    // to some valid character. bh and BH are different names in XML, but here names ignore case,
    // so the pair counts as a duplicate.
    const struct {
        QString xml;
        const char* refusal;
    } cases[] = {
        {QStringLiteral(R"(<P v="AB&#0;CD"/>)"), "字符引用“&#0;”无效"},
        {QStringLiteral(R"(<P v="&#x0000;"/>)"), "字符引用“&#x0000;”无效"},
        {QStringLiteral(R"(<P v="&#xD800;"/>)"), "字符引用“&#xD800;”无效"},
        {QStringLiteral(R"(<P v="&#xDC00;&#xD800;"/>)"), "字符引用“&#xDC00;”无效"},
        {QStringLiteral(R"(<P v="&#x110000;"/>)"), "字符引用“&#x110000;”无效"},
        {QStringLiteral(R"(<P v="&#99999999999999999999;"/>)"), "无效"},
        {QStringLiteral(R"(<P v="&nbsp;"/>)"), "字符引用“&nbsp;”无效"},
        {QStringLiteral(R"(<P v="a & b"/>)"), "字符引用“&”无效"},
        {QStringLiteral(R"(<P v="&#x41"/>)"), "字符引用“&#x41”无效"},
        {QStringLiteral("<P v=\"a") + QChar(0xD800) + QStringLiteral("b\"/>"), "不成对的代理项"},
        {QStringLiteral("<P v=\"a") + QChar(0xDC00) + QStringLiteral("\"/>"), "不成对的代理项"},
        {QStringLiteral("<P v=\"a") + QChar(0) + QStringLiteral("b\"/>"), "空字符"},
        {QStringLiteral(R"(<P bh="1" BH="2"/>)"), "属性“BH”重复"},
        {QStringLiteral(R"(<P bh="1")"), "不是有效的XML"},
        {QStringLiteral(R"(<P/><Q/>)"), "只能有一个根元素"},
        {QStringLiteral(R"(<!-- only a comment -->)"), "没有根元素"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xml.toStdString());
        const QString refusal = refusalOf(c.xml);
        // A text that was wrongly read gives an empty refusal, which contains none of the expected
        // pieces, so acceptance fails here too.
        EXPECT_TRUE(refusal.contains(QString::fromUtf8(c.refusal))) << refusal.toStdString();
    }
    try {
        // The literal is split because a hexadecimal escape takes in each hex digit that follows:
        // joined, \xfeCD would be read as one oversized escape instead of a byte and two letters.
        Params::parseUtf8(QByteArray("<P v=\"AB\xff\xfe"
                                     "CD\"/>"));
        ADD_FAILURE() << "invalid UTF-8 was read";
    } catch (const MethodError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("参数文本不是有效的UTF-8编码"));
    }
}

TEST(ParamsTest, Utf8IsCheckedStrictly) {
    const struct {
        QByteArray bytes;
        bool valid;
    } cases[] = {
        {QByteArray("plain ASCII, longer than eight bytes"), true},
        {QByteArray("\xc2\xa9 \xe4\xb8\xad \xf0\x9f\x98\x80 \xf4\x8f\xbf\xbf"),
         true},                                  // 2, 3, 4 bytes, U+10FFFF
        {QByteArray("\xc0\xaf"), false},         // overlong '/'
        {QByteArray("\xe0\x80\xaf"), false},     // overlong, 3 bytes
        {QByteArray("\xf0\x80\x80\xaf"), false}, // overlong, 4 bytes
        {QByteArray("\xed\xa0\x80"), false},     // U+D800
        {QByteArray("\xf4\x90\x80\x80"), false}, // beyond U+10FFFF
        {QByteArray("abcdefgh\xe4\xb8"), false}, // cut short
        {QByteArray("\x80"), false},             // continuation alone
        {QByteArray("\xe4\x41\xad"), false},     // not a continuation
        {QByteArray("\xff"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes.toHex().toStdString());
        EXPECT_EQ(UnicodeText::isValidUtf8(c.bytes), c.valid);
        // Qt's own validator serves as a second opinion, so a wrong expectation in the table shows
        // up as well.
        EXPECT_EQ(UnicodeText::isValidUtf8(c.bytes), QByteArrayView(c.bytes).isValidUtf8());
    }
}

TEST(ParamsTest, LimitsHoldAtTheirEdges) {
    // The inputs are built from the constants, but the expected messages spell the numbers out, so
    // changing a limit means changing these texts.
    EXPECT_EQ(refusalOf(nested(ParamReader::kMaxDepth)), QString());
    EXPECT_EQ(refusalOf(nested(ParamReader::kMaxDepth + 1)), QStringLiteral("参数嵌套过深：超过16层"));

    const auto children = [](int count) {
        return QStringLiteral("<P>") + QStringLiteral("<c/>").repeated(count) + QStringLiteral("</P>");
    };
    // The root counts as an element: 9999 children and P make exactly 10000, and one more child is
    // refused.
    EXPECT_EQ(refusalOf(children(ParamReader::kMaxElements - 1)), QString());
    EXPECT_EQ(refusalOf(children(ParamReader::kMaxElements)),
              QStringLiteral("参数中的元素过多：超过10000个"));

    // Gives each child one attribute, so 9999 children fill the element limit exactly while
    // staying below the attribute limit.
    const auto attributes = [](int count) {
        QString text = QStringLiteral("<P>");
        for (int i = 0; i < count; ++i)
            text += QStringLiteral("<c a=\"1\"/>");
        return text + QStringLiteral("</P>");
    };
    EXPECT_EQ(refusalOf(attributes(9'999)), QString());
    QString tooMany = QStringLiteral("<P");
    // Running to <= makes one attribute too many. The names are numbered because repeated ones
    // would be refused as duplicates first.
    for (int i = 0; i <= ParamReader::kMaxAttributes; ++i)
        tooMany += QStringLiteral(" a%1=\"\"").arg(i);
    EXPECT_EQ(refusalOf(tooMany + QStringLiteral("/>")), QStringLiteral("参数中的属性过多：超过20000个"));

    // The empty frame takes 9 bytes, so 1048567 letters fill the limit exactly and one trailing
    // space exceeds it. In the last case 349525 characters of three bytes make 1048575, and the
    // frame pushes that over, though the character count is far below the limit.
    const QString frame = QStringLiteral("<P v=\"\"/>");
    const QString fits =
        QStringLiteral("<P v=\"%1\"/>").arg(QString(ParamReader::kMaxBytes - frame.size(), u'x'));
    EXPECT_EQ(refusalOf(fits), QString());
    EXPECT_EQ(refusalOf(fits + u' '), QStringLiteral("参数文本过长：超过1048576字节"));
    // The limit counts UTF-8 bytes: three for each of these characters.
    EXPECT_EQ(refusalOf(QStringLiteral("<P v=\"%1\"/>").arg(QString(ParamReader::kMaxBytes / 3, u'中'))),
              QStringLiteral("参数文本过长：超过1048576字节"));
}

TEST(ParamsTest, ListsOfNumbers) {
    const Params params = Params::parse(QStringLiteral(R"(<P ztbh=" 3, 1,,3 ,2 "/>)"));
    // Blanks around a number are ignored, the empty piece between two commas is skipped, and a
    // repeated number keeps its first place: 3, 1, nothing, 3, 2 gives 3, 1, 2.
    EXPECT_EQ(params.int32List(QStringLiteral("ztbh")), (QList<int>{3, 1, 2}));
    // The list holds a single distinct number but is still refused, so the limit applies before
    // repeats are dropped. Ten thousand times "1," splits into 10001 pieces, the last one empty.
    const QString tooLong =
        QStringLiteral("<P ztbh=\"%1\"/>").arg(QStringLiteral("1,").repeated(Params::kMaxListItems));
    try {
        Params::parse(tooLong).int32List(QStringLiteral("ztbh"));
        ADD_FAILURE() << "a list beyond the limit was read";
    } catch (const MethodError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("参数“ztbh”中的编号过多：超过10000个"));
    }
}

} // namespace
} // namespace server
