/*
 * Splits the input into a filter and a sort text and tries both on one clone of a record set that
 * is parsed once. The filter goes first, so the sort works on whatever rows the filter left. Both
 * checks take the view's bookmarks before the call and compare them afterwards, which shows lost,
 * added and moved rows alike. The filter is judged by running Find over fresh clones, the sort by
 * an order worked out here from the cell values. Bookmarks from different clones are compared
 * directly, so a row must keep its bookmark across clones.
 */
#include "harness/Finding.h"
#include "harness/Harnesses.h"
#include "recordset/SortOrder.h"
#include "recordset/TextCompare.h"
#include "rowsetxml/RowsetXml.h"

#include <QByteArray>
#include <QString>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

// Bytes -> a filter text (the first line) and a sort text (the rest), applied to a small fixed record
// set with a column of every type. A refused text must say why and leave the view as it was; a filter
// must keep exactly the rows Find finds, forward and backward; a sort must order the same rows by its
// keys, ties in storage order.

namespace fuzz {

namespace {

using data::Bookmark;
using data::Recordset;
using data::StorageClass;

// One column of every type, rows with NULLs and the edges of each type's range.
constexpr const char* fixedRecordset = R"(<xml xmlns:s='uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882'
	xmlns:dt='uuid:C2F41010-65B3-11d1-A29F-00AA00C14882'
	xmlns:rs='urn:schemas-microsoft-com:rowset' xmlns:z='#RowsetSchema'>
<s:Schema id='RowsetSchema'>
	<s:ElementType name='row' content='eltOnly'>
		<s:AttributeType name='I1' rs:nullable='true'><s:datatype dt:type='i1'/></s:AttributeType>
		<s:AttributeType name='UI1' rs:nullable='true'><s:datatype dt:type='ui1'/></s:AttributeType>
		<s:AttributeType name='I2' rs:nullable='true'><s:datatype dt:type='i2'/></s:AttributeType>
		<s:AttributeType name='UI2' rs:nullable='true'><s:datatype dt:type='ui2'/></s:AttributeType>
		<s:AttributeType name='I' rs:nullable='true'><s:datatype dt:type='int'/></s:AttributeType>
		<s:AttributeType name='UI4' rs:nullable='true'><s:datatype dt:type='ui4'/></s:AttributeType>
		<s:AttributeType name='I8' rs:nullable='true'><s:datatype dt:type='i8'/></s:AttributeType>
		<s:AttributeType name='UI8' rs:nullable='true'><s:datatype dt:type='ui8'/></s:AttributeType>
		<s:AttributeType name='R4' rs:nullable='true'><s:datatype dt:type='r4'/></s:AttributeType>
		<s:AttributeType name='R8' rs:nullable='true'><s:datatype dt:type='float'/></s:AttributeType>
		<s:AttributeType name='C' rs:nullable='true'><s:datatype dt:type='number' rs:dbtype='currency'/></s:AttributeType>
		<s:AttributeType name='N' rs:nullable='true'><s:datatype dt:type='number' rs:dbtype='numeric' rs:precision='38' rs:scale='10'/></s:AttributeType>
		<s:AttributeType name='V' rs:nullable='true'><s:datatype dt:type='number'/></s:AttributeType>
		<s:AttributeType name='D' rs:nullable='true'><s:datatype dt:type='date'/></s:AttributeType>
		<s:AttributeType name='T' rs:nullable='true'><s:datatype dt:type='time'/></s:AttributeType>
		<s:AttributeType name='DT' rs:nullable='true'><s:datatype dt:type='dateTime' rs:dbtype='timestamp'/></s:AttributeType>
		<s:AttributeType name='S' rs:nullable='true'><s:datatype dt:type='string' rs:dbtype='str'/></s:AttributeType>
		<s:AttributeType name='c17' rs:name='W S' rs:nullable='true'><s:datatype dt:type='string'/></s:AttributeType>
		<s:AttributeType name='B' rs:nullable='true'><s:datatype dt:type='boolean'/></s:AttributeType>
		<s:AttributeType name='X' rs:nullable='true'><s:datatype dt:type='bin.hex'/></s:AttributeType>
		<s:AttributeType name='G' rs:nullable='true'><s:datatype dt:type='uuid'/></s:AttributeType>
		<s:extends type='rs:rowbase'/>
	</s:ElementType>
</s:Schema>
<rs:data>
	<z:row I1='-128' UI1='0' I2='-32768' UI2='0' I='-2147483648' UI4='0' I8='-9223372036854775808' UI8='0' R4='-3.4028235E+38' R8='-INF' C='-922337203685477.5808' N='-9999999999999999999999999999.9999999999' V='-.5' D='0001-01-01' T='00:00:00' DT='1899-12-30T00:00:00' S='' c17='' B='False' X='' G='{00000000-0000-0000-0000-000000000000}'/>
	<z:row I1='127' UI1='255' I2='32767' UI2='65535' I='2147483647' UI4='4294967295' I8='9223372036854775807' UI8='18446744073709551615' R4='3.4028235E+38' R8='INF' C='922337203685477.5807' N='9999999999999999999999999999.9999999999' V='99999999999999999999999999999999999999' D='9999-12-31' T='23:59:59.999999999' DT='9999-12-31T23:59:59.999999999' S='zzz' c17='中国银行' B='True' X='ff' G='{FFFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF}'/>
	<z:row/>
	<z:row I1='0' UI1='1' I2='0' UI2='1' I='0' UI4='1' I8='0' UI8='1' R4='0' R8='NaN' C='0' N='0' V='.99999999999999999999999999999999999999' D='2024-02-29' T='12:00:00' DT='2024-02-29T12:00:00.5' S='a' c17='A' B='True' X='00' G='{12345678-1234-1234-1234-123456789ABC}'/>
	<z:row I1='1' I='1' I8='1' R4='1.5' R8='-0' C='1.5' N='1.5' V='1.50' D='2024-02-29' DT='2024-02-29T00:00:00' S='a%b' c17="a'b" B='False' X='0a0b'/>
	<z:row I1='-1' I='-1' I8='-1' R4='1E-45' R8='4.9406564584124654E-324' C='-1.5' N='-1.5' V='-1.5' D='1899-12-30' T='00:00:00.000000001' DT='1899-12-29T06:00:00' S='A' c17='农业银行' B='True'/>
	<z:row I='1' R8='1' S='a' c17=' a '/>
</rs:data>
</xml>)";

// Parsed on the first call and kept for the life of the process, so later inputs skip the parse.
// Callers filter, sort and search clones, never this object, or one input would change the result
// of the next.
const Recordset& fixed() {
    static const std::unique_ptr<Recordset> recordset = [] {
        data::RowsetXml::ReadResult read = data::RowsetXml::read(QByteArray(fixedRecordset));
        // Also guards the dereference below, since check does not return when the condition fails.
        check(read.recordset != nullptr, "the fixed record set does not read: " + read.error.toStdString());
        return std::move(read.recordset);
    }();
    return *recordset;
}

// The bookmarks come in view order, so comparing two of these lists compares both which rows are
// shown and their sequence.
std::vector<Bookmark> rowsOf(const Recordset& view) {
    std::vector<Bookmark> rows;
    for (std::int64_t position = 0; position < view.RecordCount(); ++position)
        rows.push_back(view.rowAt(position));
    return rows;
}

// What Find visits from one end to the other, in visiting order.
std::vector<Bookmark> found(const QString& criteria, bool backward) {
    // A fresh clone carries no filter from the view under test, so Find has to pick the rows out
    // of the full set by itself.
    const std::unique_ptr<Recordset> view = fixed().Clone();
    std::vector<Bookmark> rows;
    backward ? view->MoveLast() : view->MoveFirst();
    while (view->Find(criteria, backward)) {
        rows.push_back(view->Bookmark());
        // Find is called straight after MoveFirst or MoveLast and must be able to match that very
        // row, so the search includes the current one. Without this step off the match the same
        // row would be found again without end.
        backward ? view->MovePrevious() : view->MoveNext();
    }
    // Find returns false both when no row is left and when it refuses the text; only the error
    // message tells the two apart.
    check(view->lastError().isEmpty(),
          "Find refused a filter the view took: " + view->lastError().toStdString());
    return rows;
}

// Expects a view with no filter yet: the blank-text case compares against the rows seen on entry
// and calls them every row. An accepted filter stays in force when this returns.
void checkFilter(Recordset& view, const QString& criteria) {
    const std::vector<Bookmark> before = rowsOf(view);
    const QString previous = view.Filter();
    if (!view.SetFilter(criteria)) {
        check(!view.lastError().isEmpty(), "a filter refused without a message");
        check(view.Filter() == previous && rowsOf(view) == before, "a refused filter changed the view");
        // The filter and Find must agree on which texts are valid. A separate clone keeps this
        // error message apart from the one the view has just reported.
        const std::unique_ptr<Recordset> other = fixed().Clone();
        check(!other->Find(criteria) && !other->lastError().isEmpty(), "Find took a filter the view refused");
        return;
    }
    const std::vector<Bookmark> kept = rowsOf(view);
    // A blank text means no filter, so there is no condition to hand to Find and the comparison
    // ends here.
    if (criteria.trimmed().isEmpty()) {
        check(kept == before, "an empty filter did not show every row");
        return;
    }
    check(found(criteria, false) == kept, "the filter and Find disagree on which rows meet it");
    // The backward search meets the same rows from the other end: if the filter keeps 1, 4, 6, it
    // visits 6, 4, 1, and the reversed copy must equal the kept list.
    std::vector<Bookmark> backward = found(criteria, true);
    check(std::vector<Bookmark>(backward.rbegin(), backward.rend()) == kept,
          "Find backward and forward disagree on which rows meet it");
}

// Gives -1, 0 or 1: for 2 and 5 it is 0 - 1 = -1, for 5 and 2 it is 1 - 0 = 1. A NaN would come
// out equal to everything, so doubles are tested for it before they get here.
template <class T> int threeWay(const T& a, const T& b) {
    return (a > b) - (a < b);
}

// The sort order, computed here from the typed accessors: NULL first, NaN after every number,
// texts folded.
int compareCells(const Recordset& view, int field, Bookmark a, Bookmark b) {
    // The arguments are swapped on purpose so that NULL sorts first: with a NULL and b set, this
    // is threeWay(false, true) = -1. Two NULLs give 0 and leave the decision to the next key.
    if (view.isNull(a, field) || view.isNull(b, field))
        return threeWay(view.isNull(b, field), view.isNull(a, field));
    // The storage class decides which typed accessor may be used; several field types can share
    // one class.
    switch (data::storageOf(view.field(field).type)) {
    case StorageClass::Int64:
        return threeWay(view.intAt(a, field), view.intAt(b, field));
    case StorageClass::UInt64:
        return threeWay(view.uintAt(a, field), view.uintAt(b, field));
    case StorageClass::Double: {
        const double x = view.doubleAt(a, field);
        const double y = view.doubleAt(b, field);
        // Not swapped, unlike the NULL case, so NaN lands after the numbers: NaN against 3 gives
        // threeWay(true, false) = 1, and two NaNs tie.
        if (std::isnan(x) || std::isnan(y))
            return threeWay(std::isnan(x), std::isnan(y));
        return threeWay(x, y);
    }
    case StorageClass::Decimal:
        return threeWay(view.decimalAt(a, field), view.decimalAt(b, field));
    case StorageClass::DateTime:
        return threeWay(view.timestampAt(a, field), view.timestampAt(b, field));
    case StorageClass::Text:
        // Only the sign of the folded comparison counts, so it is reduced to -1, 0 or 1.
        return threeWay(data::compareFolded(view.textAt(a, field), view.textAt(b, field)), 0);
    case StorageClass::Boolean:
        return threeWay(view.boolAt(a, field), view.boolAt(b, field));
    case StorageClass::Bytes:
        return threeWay(view.bytesAt(a, field).compare(view.bytesAt(b, field)), 0);
    }
    return 0;
}

// The first key on which the rows differ decides, and later keys matter only on a tie. A
// descending key flips the whole result, so NULL comes last there: for values 1 and 0 the order is
// 1, which is right only when descending. The final tie-break by bookmark is not flipped.
bool inOrder(const Recordset& view, const std::vector<data::SortKey>& keys, Bookmark a, Bookmark b) {
    for (const data::SortKey& key : keys)
        if (const int order = compareCells(view, key.field, a, b); order != 0)
            return key.descending ? order > 0 : order < 0;
    return a < b; // stable: ties keep the storage order
}

// Works on the view as the filter check left it, so the rows to be kept are those seen on entry
// and not the full record set.
void checkSort(Recordset& view, const QString& sortText) {
    const std::vector<Bookmark> before = rowsOf(view);
    const QString previous = view.Sort();
    if (!view.SetSort(sortText)) {
        check(!view.lastError().isEmpty(), "a sort refused without a message");
        check(view.Sort() == previous && rowsOf(view) == before, "a refused sort changed the view");
        return;
    }
    const std::vector<Bookmark> sorted = rowsOf(view);
    // Both copies are put in bookmark order, which removes the effect of the sort and leaves a
    // plain comparison of the rows. A dropped or doubled row still shows as a difference.
    std::vector<Bookmark> a = before;
    std::vector<Bookmark> b = sorted;
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    check(a == b, "the sort changed which rows the view shows");
    std::vector<data::SortKey> keys; // none for an empty text: the storage order
    if (!sortText.trimmed().isEmpty()) {
        // The text is parsed again here to get the keys for the expected order. Since the view has
        // already accepted it, the parser must accept it too.
        const data::ParsedSort parsed = data::parseSort(sortText, view.storage());
        check(parsed.error.isEmpty(), "the view took a sort text its parser refuses");
        keys = parsed.keys;
    }
    // Checking neighbours is enough, because the order is transitive. Starting at 1 also covers a
    // view of no rows or one row, where there is no pair to check.
    for (std::size_t i = 1; i < sorted.size(); ++i)
        check(inOrder(view, keys, sorted[i - 1], sorted[i]), "rows " + std::to_string(sorted[i - 1]) +
                                                                 " and " + std::to_string(sorted[i]) +
                                                                 " are out of order");
}

} // namespace

// With "I > 0\nS DESC" the line break is at index 5, so the filter is "I > 0" and the sort text "S
// DESC". Without a line break the whole input is the filter and the sort text is empty. Bytes that
// are not valid UTF-8 become replacement characters, so every input yields some text.
void fuzzCriteria(const std::uint8_t* data, std::size_t size) {
    const QString input = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype lineEnd = input.indexOf(u'\n');
    const QString criteria = lineEnd < 0 ? input : input.left(lineEnd);
    // Further line breaks stay inside the sort text.
    const QString sortText = lineEnd < 0 ? QString() : input.mid(lineEnd + 1);
    const std::unique_ptr<Recordset> view = fixed().Clone();
    checkFilter(*view, criteria);
    checkSort(*view, sortText);
}

} // namespace fuzz
