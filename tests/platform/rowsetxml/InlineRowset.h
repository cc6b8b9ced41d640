#pragma once

#include <QByteArray>
#include <string>

// Small record sets written inline as ADO writes them: one column a line, one row a line.
inline std::string adoColumn(const std::string& name, const std::string& datatype,
                             const std::string& extra = {}) {
    return "\t\t<s:AttributeType name='" + name + "' rs:nullable='true'" + extra + ">\n\t\t\t<s:datatype " +
           datatype + "/>\n\t\t</s:AttributeType>\n";
}

inline std::string adoRowset(const std::string& columns, const std::string& data) {
    return "<xml xmlns:s='uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882'\n"
           "\txmlns:dt='uuid:C2F41010-65B3-11d1-A29F-00AA00C14882'\n"
           "\txmlns:rs='urn:schemas-microsoft-com:rowset'\n"
           "\txmlns:z='#RowsetSchema'>\n"
           "<s:Schema id='RowsetSchema'>\n"
           "\t<s:ElementType name='row' content='eltOnly'>\n" +
           columns +
           "\t\t<s:extends type='rs:rowbase'/>\n"
           "\t</s:ElementType>\n"
           "</s:Schema>\n"
           "<rs:data>\n" +
           data + "</rs:data>\n</xml>";
}

inline QByteArray bytesOf(const std::string& text) {
    return QByteArray(text.data(), qsizetype(text.size()));
}

// Where a text stands, as the reader reports it: "line L, column C" (columns in characters).
// An empty answer when the marker is not in the text.
inline std::string positionOf(const std::string& text, const std::string& marker) {
    const std::size_t offset = text.find(marker);
    if (offset == std::string::npos)
        return {};
    int line = 1;
    int column = 1;
    for (std::size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++line, column = 1;
        } else if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}
