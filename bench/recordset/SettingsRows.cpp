/*
 * Generates a record set of made-up settings rows whose content depends only on the row index, so
 * repeated builds of one size hold the same data. build() makes the columns from fields(), then
 * has fillRow() append one row per index. fillRow() draws values from a Random seeded by the index
 * and stores them through a RowWriter, which keeps a running count of raw bytes. Fields are
 * addressed by position throughout, so the column table, the numbers in fillRow() and the
 * constants in the header must change together.
 */
#include "recordset/SettingsRows.h"

#include <QDate>
#include <QStringList>

namespace settingsrows {

namespace {

struct Column {
    const char* name;
    data::FieldType type;
};

// The position of an entry is its field number, 0 to 19. The change flag is appended after these,
// which is why its number is 20; a column added here would shift it.
const Column columns[] = {
    {"L_ZTBH", data::FieldType::Integer},
    {"VC_YH", data::FieldType::WideString},
    {"VC_ZH", data::FieldType::WideString},
    {"VC_JXLB", data::FieldType::WideString},
    {"EN_NLL", data::FieldType::Numeric},
    {"L_JXTS", data::FieldType::Integer},
    {"D_BEGIN", data::FieldType::Date},
    {"D_END", data::FieldType::Date},
    {"VC_DYKMMC", data::FieldType::WideString},
    {"VC_JFKMMC", data::FieldType::WideString},
    {"VC_DFKMMC", data::FieldType::WideString},
    {"VC_LXDZKMMC", data::FieldType::WideString},
    {"VC_LXSDSKMMC", data::FieldType::WideString},
    {"L_JZRQ", data::FieldType::Integer},
    {"L_LLLB", data::FieldType::Integer},
    {"VC_JZLL", data::FieldType::WideString},
    {"VC_LLR", data::FieldType::WideString},
    {"L_BH", data::FieldType::Integer},
    {"state", data::FieldType::Integer},
    {"VC_FHR", data::FieldType::WideString},
};

const QStringList banks = {"中国工商银行", "中国农业银行",     "中国银行", "中国建设银行", "交通银行",
                           "招商银行",     "上海浦东发展银行", "兴业银行", "中信银行",     "中国民生银行"};
const QStringList cities = {"北京", "上海", "深圳", "广州", "杭州", "南京", "成都", "武汉", "西安", "天津"};
const QStringList branches = {"朝阳", "浦东", "福田", "天河", "西湖", "鼓楼", "锦江", "江汉", "雁塔", "和平",
                              "海淀", "徐汇", "南山", "越秀", "滨江", "建邺", "武侯", "洪山", "碑林", "河西"};
const QStringList rates = {"0.3500", "1.1500", "1.3500", "1.5500", "1.7500", "2.2500", "2.7500", "3.0000"};

// splitmix64: a deterministic stream of numbers per row.
struct Random {
    std::uint64_t state;
    std::uint64_t next() {
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Gives 0 to n - 1. n must be positive, since the remainder by zero is undefined.
    int below(int n) { return int(next() % std::uint64_t(n)); }
    // The result refers into the list, so the list must be non-empty and outlive the use.
    const QString& pick(const QStringList& list) { return list[below(int(list.size()))]; }
};

class RowWriter {
public:
    // raw is the total of the rows written before, so the count carries on from row to row.
    RowWriter(data::Recordset& rs, data::Bookmark row, std::int64_t raw)
        : m_rs(rs)
        , m_row(row)
        , m_raw(raw) {}

    void text(int field, const QString& value) {
        m_rs.setText(m_row, field, value);
        m_raw += 2 * value.size();
    }
    void number(int field, std::int64_t value) {
        m_rs.setInt(m_row, field, value);
        m_raw += 8;
    }
    // Passed as text but counted as a number: "1.3500" adds 8 bytes, not 12.
    void decimal(int field, const QString& value) {
        m_rs.setText(m_row, field, value);
        m_raw += 8;
    }
    void date(int field, QDate value) {
        m_rs.setTimestamp(m_row, field, data::Timestamp::fromDate(value));
        m_raw += 8;
    }
    std::int64_t raw() const { return m_raw; }

private:
    data::Recordset& m_rs;
    data::Bookmark m_row;
    std::int64_t m_raw;
};

void fillRow(data::Recordset& rs, std::int64_t index, std::int64_t* raw, bool withChangeFlag) {
    // The factor is odd, so different indexes get different seeds: row 0 starts from 1, row 2 from
    // 15839. An extra draw changes the later values of its own row but no other row.
    Random random{std::uint64_t(index) * 7919 + 1};
    RowWriter row(rs, rs.appendRow(), raw ? *raw : 0);
    const QString& bank = random.pick(banks);
    row.number(0, 1 + random.below(50));
    row.text(1, bank + random.pick(cities) + random.pick(branches) + QStringLiteral("支行"));
    // The sum stays below the 64-bit signed limit of about 9.22e18 and has 19 digits.
    row.text(2, QString::number(6222000000000000000ll + std::int64_t(random.next() % 999999999999ull)));
    row.text(3, QStringLiteral("0%1").arg(1 + random.below(7)));
    row.decimal(4, random.pick(rates));
    row.number(5, random.below(2) ? 360 : 365);
    // The last possible start is 3649 days on, 2024-12-28.
    const QDate begin = QDate(2015, 1, 1).addDays(random.below(3650));
    row.date(6, begin);
    // About three rows in ten skip the write, leaving the field unset and adding nothing to the
    // byte count.
    if (random.below(10) >= 3)
        row.date(7, begin.addDays(30 + random.below(1000)));
    row.text(8, QStringLiteral("银行存款_") + bank + QStringLiteral("_活期存款"));
    row.text(9, QStringLiteral("应收利息_") + bank);
    row.text(10, QStringLiteral("利息收入_银行存款利息收入"));
    row.text(11, QStringLiteral("银行存款_") + bank);
    row.text(12, random.below(10) < 7 ? QString() : QStringLiteral("应交税费_应交利息所得税"));
    row.number(13, random.below(4));
    row.number(14, random.below(2) ? 99 : 12);
    if (random.below(2))
        row.text(15, QString::number(1001 + random.below(10)));
    row.text(16, QString::number(10001 + random.below(40)));
    // Numbers run from 1 without gaps, so each row can be found by its own number.
    row.number(17, index + 1);
    row.number(18, random.below(6));
    if (random.below(10) >= 4)
        row.text(19, QString::number(10001 + random.below(40)));
    // This field exists only if the record set was made with the same flag; build() passes one
    // value to both.
    if (withChangeFlag)
        row.number(changeFlag, 1 + random.below(4));
    if (raw)
        *raw = row.raw();
}

} // namespace

QList<data::FieldDef> fields(bool withChangeFlag) {
    QList<data::FieldDef> result;
    for (const Column& column : columns) {
        data::FieldDef field;
        field.name = QString::fromUtf8(column.name);
        field.type = column.type;
        // Four decimals match the way the entries of rates are written.
        if (column.type == data::FieldType::Numeric) {
            field.precision = 18;
            field.scale = 4;
        }
        result.append(field);
    }
    if (withChangeFlag) {
        data::FieldDef flag;
        flag.name = QStringLiteral("l_xgbz");
        flag.type = data::FieldType::Integer;
        result.append(flag);
    }
    return result;
}

std::unique_ptr<data::Recordset> build(std::int64_t rows, std::int64_t* rawBytes, bool withChangeFlag) {
    auto rs = std::make_unique<data::Recordset>(fields(withChangeFlag));
    // fillRow() adds to this total, so it has to start from zero whatever the caller left in it.
    // With rows at zero or below, the result has columns but no rows.
    if (rawBytes)
        *rawBytes = 0;
    for (std::int64_t i = 0; i < rows; ++i)
        fillRow(*rs, i, rawBytes, withChangeFlag);
    return rs;
}

} // namespace settingsrows
