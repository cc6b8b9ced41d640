#include "recordset/TextCompare.h"

namespace data {

namespace {

bool isWildcard(QChar c) {
    return c == u'%' || c == u'*';
}

} // namespace

bool likeMatch(QStringView text, QStringView pattern) {
    // Greedy match with one backtrack point: the last wildcard seen. Linear for the usual patterns
    // ('ab%', '%ab%'), at worst text length times pattern length.
    qsizetype t = 0;
    qsizetype p = 0;
    qsizetype starPattern = -1;
    qsizetype starText = 0;
    while (t < text.size()) {
        if (p < pattern.size() && isWildcard(pattern[p])) {
            starPattern = ++p;
            starText = t;
        } else if (p < pattern.size() && foldCase(pattern[p].unicode()) == foldCase(text[t].unicode())) {
            ++p;
            ++t;
        } else if (starPattern >= 0) {
            p = starPattern;
            t = ++starText;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && isWildcard(pattern[p]))
        ++p;
    return p == pattern.size();
}

} // namespace data
