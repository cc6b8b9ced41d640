/*
 * Checks the XML document class by loading small texts, editing them through element handles and
 * comparing the serialized result. A document gives out its root, and elements give attributes,
 * children and siblings; an absent element is a null handle that can still be asked. The tests
 * also pin down attribute order, escaping, refused names, the position given in parse errors, and
 * what becomes of handles when a document is moved.
 */
#include "xml/XmlDocument.h"

#include <gtest/gtest.h>

using xml::XmlDocument;
using xml::XmlElement;

namespace {

// A failed load is recorded with the parser's message but does not stop the test, since a fatal
// gtest assertion cannot be used in a function that returns a value.
XmlDocument loaded(const QString& text) {
    XmlDocument document;
    EXPECT_TRUE(document.loadXml(text)) << document.errorText().toStdString();
    return document;
}

} // namespace

TEST(XmlDocument, RootAttributesKeepTheOrderSetAndASecondSetReplacesInPlace) {
    XmlDocument document = loaded(QStringLiteral("<Params/>"));
    XmlElement root = document.root();
    EXPECT_TRUE(root.setAttribute(QStringLiteral("verify"), QStringLiteral("1")));
    root.setAttribute(QStringLiteral("bh"), QStringLiteral("10"));
    root.setAttribute(QStringLiteral("ztbh"), QStringLiteral("2"));
    EXPECT_EQ(document.xml(), QStringLiteral(R"(<Params verify="1" bh="10" ztbh="2"/>)"));

    // Setting an existing name changes the value where it stands; removing and adding it again
    // would have moved bh behind ztbh.
    root.setAttribute(QStringLiteral("bh"), QStringLiteral("11"));
    root.setAttribute(QStringLiteral("ztbh"), QStringLiteral("3"));
    EXPECT_EQ(document.xml(), QStringLiteral(R"(<Params verify="1" bh="11" ztbh="3"/>)"));
    EXPECT_EQ(root.attributeNames(), QStringList({"verify", "bh", "ztbh"}));
}

TEST(XmlDocument, ReadsAttributesOfALoadedText) {
    // The text mixes spaces around the equals sign, single quotes and non-ASCII characters, all of
    // which are legal in XML.
    XmlDocument document = loaded(QStringLiteral(R"(<param FundID="7" YWLB = "2000" mc='银行'/>)"));
    const XmlElement root = document.root();
    EXPECT_EQ(root.name(), QStringLiteral("param"));
    EXPECT_EQ(root.attribute(QStringLiteral("YWLB")), QStringLiteral("2000"));
    EXPECT_EQ(root.attribute(QStringLiteral("mc")), QStringLiteral("银行"));
    EXPECT_TRUE(root.hasAttribute(QStringLiteral("FundID")));
    EXPECT_FALSE(root.hasAttribute(QStringLiteral("fundid"))); // names are case-sensitive
    EXPECT_EQ(root.attribute(QStringLiteral("missing"), QStringLiteral("dflt")), QStringLiteral("dflt"));
}

TEST(XmlDocument, ValuesAreEscapedAndReadBackUnchanged) {
    // Tabs and line breaks are the delicate ones: an XML parser turns them into spaces when they
    // stand raw in an attribute, so they only survive if written as character references. The
    // value that already looks escaped must come back as typed, not decoded once too often.
    const QStringList values = {
        QStringLiteral("a&b"),           QStringLiteral("<tag>"),
        QStringLiteral("say \"hi\""),    QStringLiteral("it's"),
        QStringLiteral("tab\there"),     QStringLiteral("cr\rlf\n"),
        QStringLiteral("  two  spaces"), QStringLiteral("存款账户名称"),
        QStringLiteral("&amp; literal"), QString(),
    };
    for (const QString& value : values) {
        XmlDocument document = loaded(QStringLiteral("<Param/>"));
        document.root().setAttribute(QStringLiteral("v"), value);
        const QString text = document.xml();
        // Reading goes through a second document, so the value has to survive in the text itself.
        XmlDocument again = loaded(text);
        EXPECT_EQ(again.root().attribute(QStringLiteral("v")), value) << text.toStdString();
    }
    // The less-than sign, the ampersand and the double quote are escaped. The greater-than sign
    // stays as it is, which XML allows inside an attribute value.
    XmlDocument document = loaded(QStringLiteral("<Param/>"));
    document.root().setAttribute(QStringLiteral("v"), QStringLiteral("<&\">"));
    EXPECT_EQ(document.xml(), QStringLiteral(R"(<Param v="&lt;&amp;&quot;>"/>)"));
}

TEST(XmlDocument, ChildElementsWithAttributes) {
    XmlDocument document = loaded(QStringLiteral("<Param />"));
    XmlElement root = document.root();
    root.setAttribute(QStringLiteral("fromid"), QStringLiteral("5"));
    for (const char* code : {"1002", "1003"}) {
        XmlElement child = root.appendChild(QStringLiteral("array"));
        // Checked fatally, because setting an attribute on a null element would fail without a
        // trace.
        ASSERT_FALSE(child.isNull());
        child.setAttribute(QStringLiteral("dykm"), QString::fromLatin1(code));
    }
    root.appendChild(QStringLiteral("ZtLst")).setAttribute(QStringLiteral("toztbh"), QStringLiteral("9"));
    EXPECT_EQ(
        document.xml(),
        QStringLiteral(
            R"(<Param fromid="5"><array dykm="1002"/><array dykm="1003"/><ZtLst toztbh="9"/></Param>)"));

    // Asking by name returns just the two arrays; without a name the third child is included.
    const QList<XmlElement> arrays = root.children(QStringLiteral("array"));
    ASSERT_EQ(arrays.size(), 2);
    EXPECT_EQ(arrays[1].attribute(QStringLiteral("dykm")), QStringLiteral("1003"));
    EXPECT_EQ(root.children().size(), 3);
    EXPECT_EQ(root.firstChild(), arrays[0]);
    EXPECT_EQ(arrays[0].nextSibling(), arrays[1]);
    // The search by name skips the second array and stops at the first sibling that matches.
    EXPECT_EQ(arrays[0].nextSibling(QStringLiteral("ZtLst")).attribute(QStringLiteral("toztbh")),
              QStringLiteral("9"));
    // Another sibling follows, but it has a different name, so the answer is a null element.
    EXPECT_TRUE(arrays[1].nextSibling(QStringLiteral("array")).isNull());
    EXPECT_TRUE(root.firstChild(QStringLiteral("none")).isNull());
}

TEST(XmlDocument, NamesThatAreNoXmlNamesChangeNothing) {
    XmlDocument document = loaded(QStringLiteral("<Param/>"));
    XmlElement root = document.root();
    // An empty name, an inner space, a leading digit, a quote and markup characters. Written out
    // unchecked, such names would break the document's syntax, so both calls refuse them and the
    // text stays as it was.
    for (const QString& name : {QString(), QStringLiteral("a b"), QStringLiteral("1x"),
                                QStringLiteral("a\"b"), QStringLiteral("x/>")}) {
        EXPECT_FALSE(root.setAttribute(name, QStringLiteral("v"))) << name.toStdString();
        EXPECT_TRUE(root.appendChild(name).isNull()) << name.toStdString();
    }
    EXPECT_EQ(document.xml(), QStringLiteral("<Param/>"));
    // Digits, dots and hyphens are fine after the first character, and an underscore may come
    // first.
    EXPECT_TRUE(root.setAttribute(QStringLiteral("_a.b-1"), QStringLiteral("v")));
}

TEST(XmlDocument, BadTextIsRefusedWithWhereAndLeavesTheDocumentEmpty) {
    struct Case {
        const char* text;
        const char* where;
    };
    // The expected place is matched as a part of the message, and several rows give the line
    // alone. Content after the root is reported right behind it: the root takes four characters,
    // hence column 5, even where the stray text stands on the next line.
    const Case cases[] = {
        {"", "line 1, column 1"},
        {"not xml", "line 1"},
        {"  \n ", "line 2, column 2"},
        {"<Params bh=\"1\">", "line 1"},
        {"<a>\n<b></c></a>", "line 2"},
        {"<a x=1/>", "line 1"},
        {"<a/><b/>", "line 1, column 5"},
        {"<a/>\ntext", "line 1, column 5"},
        {"<a>\n <b x='1' x='2'/></a>", "line 2"},
    };
    for (const Case& c : cases) {
        // Valid content is loaded first, so the empty root and text afterwards show that a failed
        // load also discards the old document.
        XmlDocument document = loaded(QStringLiteral("<Old a=\"1\"/>"));
        EXPECT_FALSE(document.loadXml(QString::fromUtf8(c.text))) << c.text;
        EXPECT_TRUE(document.errorText().contains(QLatin1String(c.where)))
            << c.text << " -> " << document.errorText().toStdString();
        EXPECT_TRUE(document.root().isNull());
        EXPECT_TRUE(document.xml().isEmpty());
    }
}

TEST(XmlDocument, NullElementsAnswerEmpty) {
    // A document that has loaded nothing has no root. Calls on the null element return false,
    // empty or null again, so lookups can be chained without a check at each step.
    XmlDocument document;
    XmlElement root = document.root();
    EXPECT_TRUE(root.isNull());
    EXPECT_FALSE(root.setAttribute(QStringLiteral("a"), QStringLiteral("1")));
    EXPECT_TRUE(root.attribute(QStringLiteral("a")).isEmpty());
    EXPECT_TRUE(root.appendChild(QStringLiteral("x")).isNull());
    EXPECT_TRUE(root.children().isEmpty());
    EXPECT_TRUE(document.xml().isEmpty());
}

TEST(XmlDocument, ElementsStayValidWhenTheDocumentIsMoved) {
    XmlDocument document = loaded(QStringLiteral("<Params/>"));
    XmlElement root = document.root();
    XmlDocument moved = std::move(document);
    // The handle was taken from the first document, yet its change shows up in the second: handles
    // follow the content and are not tied to the document object they came from.
    root.setAttribute(QStringLiteral("bh"), QStringLiteral("1"));
    EXPECT_EQ(moved.xml(), QStringLiteral(R"(<Params bh="1"/>)"));
    EXPECT_TRUE(document.root().isNull()); // the moved-from document is empty and usable
    EXPECT_TRUE(document.loadXml(QStringLiteral("<Param/>")));
    EXPECT_EQ(document.xml(), QStringLiteral("<Param/>"));
}
