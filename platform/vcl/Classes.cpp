/*
 * Implements string lists in two layers. TStrings builds its operations on a few virtual ones such
 * as Count, Strings, Insert and Clear, and counts nested update blocks. TStringList stores the
 * items and reports changes through OnChange, holding the report back while an update block is
 * open.
 */
#include "vcl/Classes.h"

TStrings::~TStrings() = default;

int TStrings::Add(const QString& S) {
    // The count before the insertion is the index the new string will have.
    const int index = Count();
    Insert(index, S);
    return index;
}

int TStrings::IndexOf(const QString& S) const {
    for (int i = 0; i < Count(); ++i)
        if (Strings(i).compare(S, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void TStrings::AddStrings(const QStringList& Strings) {
    BeginUpdate();
    for (const QString& S : Strings)
        Add(S);
    EndUpdate();
}

// AddStrings opens a block inside this one, so the count goes 1, 2, 1, 0 and a TStringList reports
// the whole replacement once.
void TStrings::Assign(const QStringList& Strings) {
    BeginUpdate();
    Clear();
    AddStrings(Strings);
    EndUpdate();
}

void TStrings::Assign(const TStrings& Source) {
    // Assigning a list to itself is skipped, which spares a needless clear and change report.
    if (&Source != this)
        Assign(Source.ToStringList());
}

QString TStrings::Text() const {
    QString text;
    for (int i = 0; i < Count(); ++i)
        text += Strings(i) + QLatin1Char('\n');
    return text;
}

void TStrings::SetText(const QString& Value) {
    QString text = Value;
    // The pair is replaced first; otherwise "\r\n" would become two line breaks.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // Text() ends each line with a break, so one is removed here: "a\nb\n" gives two strings, not
    // three.
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    // Splitting an empty text yields one empty string. That is right for "\n", which is a single
    // empty line, but an empty Value has to give an empty list.
    Assign(text.isEmpty() && Value.isEmpty() ? QStringList() : text.split(QLatin1Char('\n')));
}

QStringList TStrings::ToStringList() const {
    QStringList strings;
    strings.reserve(Count());
    for (int i = 0; i < Count(); ++i)
        strings.append(Strings(i));
    return strings;
}

QString TStrings::CommaText() const {
    return ToStringList().join(QLatin1Char(','));
}

void TStrings::SetCommaText(const QString& Value) {
    // An empty value clears the list, where a split would leave one empty string.
    Assign(Value.isEmpty() ? QStringList() : Value.split(QLatin1Char(',')));
}

void TStrings::BeginUpdate() {
    if (m_updateCount++ == 0)
        SetUpdateState(true);
}

void TStrings::EndUpdate() {
    // An unmatched call is ignored, so the count cannot go below zero.
    if (m_updateCount == 0)
        return;
    if (--m_updateCount == 0)
        SetUpdateState(false);
}

// Called only when the outermost block opens or closes; the base class has nothing to do then.
void TStrings::SetUpdateState(bool) {}

// Limit is the first index refused.
void TStrings::CheckIndex(int Index, int Limit) const {
    if (Index < 0 || Index >= Limit)
        throw EStringListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
}

QString TStringList::Strings(int Index) const {
    CheckIndex(Index, Count());
    return m_items[Index];
}

void TStringList::Put(int Index, const QString& S) {
    CheckIndex(Index, Count());
    m_items[Index] = S;
    Changed();
}

void TStringList::Insert(int Index, const QString& S) {
    // One more than the count is allowed so that a string can go at the end: with 3 items, 0 to 3
    // are valid.
    CheckIndex(Index, Count() + 1);
    m_items.insert(Index, S);
    Changed();
}

void TStringList::Delete(int Index) {
    CheckIndex(Index, Count());
    m_items.removeAt(Index);
    Changed();
}

void TStringList::Clear() {
    // Clearing an empty list is no change and raises no OnChange.
    if (m_items.isEmpty())
        return;
    m_items.clear();
    Changed();
}

void TStringList::SetUpdateState(bool Updating) {
    if (Updating || !m_changedInUpdate)
        return;
    // Reset before the handler runs, so an update block opened inside it starts without an old
    // mark.
    m_changedInUpdate = false;
    if (OnChange)
        OnChange(this);
}

void TStringList::Changed() {
    // Inside a block the change is only marked; SetUpdateState reports it once, however many there
    // were.
    if (UpdateCount() > 0) {
        m_changedInUpdate = true;
        return;
    }
    if (OnChange)
        OnChange(this);
}
