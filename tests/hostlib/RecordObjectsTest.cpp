/*
 * Checks the builder of XML parameters and the record set wrapper with keyed lookup. TXMLOperator
 * parses a starting document, changes attributes of its root and gives the text back. TpsADOData
 * takes a record set, built here by Settings from rowset XML; SetIndexFields names the key fields,
 * Locate moves to the matching row and GetFieldValue reads from it. The index therefore has to be
 * set before Locate, and a Locate that finds nothing leaves the current row where it was.
 */
#include "qvacLib/TXMLOperator.h"
#include "qvacLib/TpsADOData.h"
#include "qvacLib/XmlToRecordSet.h"
#include "support/gui/QtPrinters.h"
#include "support/host/TestRowset.h"

#include <gtest/gtest.h>

namespace {

TEST(XmlOperator, SetsRootAttributesInOrderReplacingInPlaceAndEscaping) {
    TXMLOperator document(QStringLiteral("<Params/>"));
    document.SetAttribute(QStringLiteral("verify"), QStringLiteral("1"));
    document.SetAttribute(QStringLiteral("bh"), 12);
    document.SetAttribute(QStringLiteral("ztbh"), QStringLiteral("3"));
    EXPECT_EQ(document.XML(), QStringLiteral("<Params verify=\"1\" bh=\"12\" ztbh=\"3\"/>"));

    // Setting an existing attribute keeps its place: bh stays second when it turns from 12 into
    // 13, so one document can serve a whole batch.
    document.SetAttribute(QStringLiteral("bh"), 13); // the next record of a batch
    document.SetAttribute(QStringLiteral("ztbh"), QStringLiteral("A&B \"<x>\""));
    // The characters &, " and < are escaped; > stays as it is, which XML allows in an attribute
    // value. GetAttribute gives back the unescaped text.
    EXPECT_EQ(document.XML(),
              QStringLiteral("<Params verify=\"1\" bh=\"13\" ztbh=\"A&amp;B &quot;&lt;x>&quot;\"/>"));
    EXPECT_EQ(document.GetAttribute(QStringLiteral("ztbh")), QStringLiteral("A&B \"<x>\""));
    EXPECT_EQ(document.GetAttribute(QStringLiteral("Action"), QStringLiteral("none")),
              QStringLiteral("none"));
}

TEST(XmlOperator, RefusesTextThatIsNoDocumentAndNamesThatAreNoAttributeNames) {
    // The first text has an unclosed root and the second is empty; the constructor throws for
    // both, so no object exists without a document.
    EXPECT_THROW(TXMLOperator{QStringLiteral("<Params>")}, EXMLOperatorError);
    EXPECT_THROW(TXMLOperator{QString()}, EXMLOperatorError);
    TXMLOperator document(QStringLiteral("<param/>"));
    // A blank cannot be part of an XML name. The document is the same after the exception.
    EXPECT_THROW(document.SetAttribute(QStringLiteral("two words"), QStringLiteral("x")), EXMLOperatorError);
    EXPECT_EQ(document.XML(), QStringLiteral("<param/>"));
}

// Settings rows keyed by [L_BH, L_ZTBH]; bh 2 appears under two fund account sets.
std::shared_ptr<data::Recordset> Settings() {
    const QString xml =
        TestRowset({{QStringLiteral("L_BH"), QStringLiteral("i4")},
                    {QStringLiteral("L_ZTBH"), QStringLiteral("i4")},
                    {QStringLiteral("state"), QStringLiteral("i4")},
                    {QStringLiteral("VC_LLR")}})
            .Row({QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("1"), QStringLiteral("7")})
            .Row({QStringLiteral("2"), QStringLiteral("10"), QStringLiteral("3"), QStringLiteral("8")})
            .Row({QStringLiteral("2"), QStringLiteral("20"), QStringLiteral("2"), std::nullopt})
            .Row({QStringLiteral("3"), QStringLiteral("20"), QStringLiteral("5"), QStringLiteral("7")})
            .Xml();
    return XmlToRecordSet(xml);
}

TEST(RecordSetObject, LocatesCompositeKeysAndReadsFieldValues) {
    TpsADOData data(Settings());
    // The first name differs in case from the column L_BH and still finds it, while IndexFields
    // returns the spelling that was given.
    data.SetIndexFields(QStringLiteral("l_bh,L_ZTBH"));
    EXPECT_EQ(data.IndexFields(), (QStringList{QStringLiteral("l_bh"), QStringLiteral("L_ZTBH")}));

    ASSERT_TRUE(data.Locate(QVariantList{2, 20}));
    EXPECT_EQ(data.GetFieldValue(QStringLiteral("state")).toInt(), 2);
    // A known field without a value gives a null value, an unknown field an invalid one. isNull is
    // true for an invalid QVariant as well, so only isValid tells the two apart.
    EXPECT_TRUE(data.GetFieldValue(QStringLiteral("VC_LLR")).isNull());
    EXPECT_FALSE(data.GetFieldValue(QStringLiteral("no_such_field")).isValid());

    ASSERT_TRUE(data.Locate(QVariantList{QStringLiteral("2"), 10.0})); // values compare by value
    EXPECT_EQ(data.GetFieldValue(QStringLiteral("VC_LLR")).toString(), QStringLiteral("8"));

    // Both numbers occur in the rows, but 3 only together with 20: the fields must match in one
    // and the same row.
    EXPECT_FALSE(data.Locate(QVariantList{3, 10}));
    EXPECT_FALSE(data.Locate(2)); // a single value for two index fields
    EXPECT_EQ(data.GetFieldValue(QStringLiteral("VC_LLR")).toString(), QStringLiteral("8")); // did not move
}

TEST(RecordSetObject, OneIndexFieldTakesTheValueAndFindsTheFirstRowInViewOrder) {
    TpsADOData data(Settings());
    data.SetIndexFields(QStringLiteral("L_BH"));
    // Two rows have number 2; the first in the current order wins, here the one under 10.
    ASSERT_TRUE(data.Locate(2));
    EXPECT_EQ(data.GetFieldValue(QStringLiteral("L_ZTBH")).toInt(), 10);
    ASSERT_TRUE(data.Locate(QVariantList{3}));
    EXPECT_EQ(data.GetFieldValue(QStringLiteral("state")).toInt(), 5);

    ASSERT_TRUE(data.Recordset().SetSort(QStringLiteral("L_ZTBH DESC"))); // the index stays good
    // Sorted downwards, the rows under 20 come first, so the same key now finds the other row.
    ASSERT_TRUE(data.Locate(2));
    EXPECT_EQ(data.GetFieldValue(QStringLiteral("L_ZTBH")).toInt(), 20);

    ASSERT_TRUE(data.Recordset().SetFilter(QStringLiteral("L_ZTBH=10"))); // and is rebuilt for a filter
    ASSERT_TRUE(data.Locate(2));
    EXPECT_EQ(data.GetFieldValue(QStringLiteral("L_ZTBH")).toInt(), 10);
    // Number 3 exists only under 20 and the filter hides it, so hidden rows cannot be located.
    EXPECT_FALSE(data.Locate(3));
}

TEST(RecordSetObject, AnUnknownIndexFieldRaisesAndKeepsThePreviousIndex) {
    TpsADOData data(Settings());
    data.SetIndexFields(QStringLiteral("L_BH"));
    // One unknown name rejects the whole list, although L_BH in it is good. The earlier index
    // stays in use, as the Locate below shows.
    EXPECT_THROW(data.SetIndexFields(QStringLiteral("L_BH;L_NONE")), EpsADODataError);
    EXPECT_EQ(data.IndexFields(), QStringList{QStringLiteral("L_BH")});
    EXPECT_TRUE(data.Locate(3));
}

} // namespace
