/*
 * Shows a date or time in a Qt edit, translating the toolkit's format patterns into Qt's and
 * adding an optional check box. Each setter stores its value and then refreshes what depends on
 * it: the display format, the calendar popup, or the editable state and colours. A flag raised
 * around the program's own value changes keeps them from reaching OnChange, so only operator edits
 * and box toggles do. A format that shows nothing leaves the date in place and hides the text by
 * colour alone.
 */
#include "stdctrls/DateTimePicker.h"

#include "format/FormatSettings.h"
#include "vcl/SafeCall.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

namespace {

// Appends literal text in Qt's quoting.
void AppendLiteral(QString& out, const QString& text) {
    // Without this an empty literal would come out as two quotes, which Qt reads as one quote
    // character to display.
    if (text.isEmpty())
        return;
    QString quoted = text;
    // Inside a quoted literal Qt reads a doubled quote as one, so o'clock becomes 'o''clock'.
    quoted.replace(u'\'', QStringLiteral("''"));
    out += u'\'' + quoted + u'\'';
}

// The FormatDateTime language of the system patterns ("yyyy-mm-dd", "hh:nn:ss") in Qt's terms.
QString SystemPatternToQt(const QString& pattern) {
    const TFormatSettings& settings = FormatSettings();
    QString out;
    // An m run means months unless the last letter run was h. In "yyyy-mm-dd" mm becomes MM; in
    // "hh:mm" the colon is no letter, so the hour is still remembered and mm stays minutes.
    bool afterHour = false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i].toLower();
        qsizetype run = 1;
        while (i + run < pattern.size() && pattern[i + run].toLower() == c)
            ++run;
        if (c == u'\'' || c == u'"') {
            // The literal ends at the same kind of quote that opened it, so a double-quoted text
            // may hold single quotes. An unclosed one takes the rest of the pattern.
            const qsizetype end = pattern.indexOf(pattern[i], i + 1);
            const qsizetype stop = end < 0 ? pattern.size() : end;
            AppendLiteral(out, pattern.mid(i + 1, stop - i - 1));
            i = stop;
            continue;
        }
        // A single y is widened to yy, since Qt has no one-letter year.
        if (c == u'y' || c == u'd' || c == u's')
            out += QString(run <= 2 && c == u'y' ? 2 : run, c);
        else if (c == u'm')
            out += QString(run, afterHour ? u'm' : u'M');
        else if (c == u'n')
            out += QString(run, u'm');
        else if (c == u'h')
            out += QString(run, u'H');
        else if (c == u'/')
            AppendLiteral(out, QString(settings.DateSeparator));
        else if (c == u':')
            AppendLiteral(out, QString(settings.TimeSeparator));
        else
            AppendLiteral(out, pattern.mid(i, run));
        if (c.isLetter())
            afterHour = c == u'h';
        // The loop's own ++i steps over the last character of the run.
        i += run - 1;
    }
    return out;
}

// The picker's own format in Qt's terms: the same letters, except the AM/PM marks.
QString PickerPatternToQt(const QString& pattern) {
    QString out;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == u'\'') {
            const qsizetype end = pattern.indexOf(u'\'', i + 1);
            // An unclosed quote runs to the end: what follows is literal text, possibly none.
            const qsizetype stop = end < 0 ? pattern.size() : end;
            AppendLiteral(out, pattern.mid(i + 1, stop - i - 1));
            i = stop;
        } else if (c == u't') {
            // Both t and tt end up as Qt's AM/PM mark, so "hh:mm tt" gives hh':'mm' 'AP.
            const bool two = i + 1 < pattern.size() && pattern[i + 1] == u't';
            out += two ? QStringLiteral("AP") : QStringLiteral("A");
            i += two ? 1 : 0;
        } else if (QStringLiteral("dMyhHms").contains(c)) {
            out += c;
        } else {
            AppendLiteral(out, QString(c));
        }
    }
    return out;
}

} // namespace

// A format of the picker's own wins over Kind and DateFormat; without one, DateFormat matters only
// for dates, as dtkTime takes the long time pattern.
QString PickerDisplayFormat(const QString& Format, TDateTimeKind Kind, TDTDateFormat DateFormat) {
    if (!Format.isEmpty())
        return PickerPatternToQt(Format);
    const TFormatSettings& settings = FormatSettings();
    if (Kind == dtkTime)
        return SystemPatternToQt(settings.LongTimeFormat);
    return SystemPatternToQt(DateFormat == dfLong ? settings.LongDateFormat : settings.ShortDateFormat);
}

TDateTimePicker::TDateTimePicker(QObject* AOwner)
    : QDateTimeEdit(QDateTime::currentDateTime(), ParentWidgetOf(AOwner))
    , TWinControl(this, AOwner, clWindow)
    , m_checkBox(new QCheckBox(this)) {
    // Without focus of its own the box leaves Space to the picker, which toggles it in
    // keyPressEvent.
    m_checkBox->setFocusPolicy(Qt::NoFocus);
    m_checkBox->setChecked(true);
    m_checkBox->hide();
    // Qt emits clicked for the operator's clicks but not for setChecked, so SetChecked can update
    // the box without coming back here. Click runs last, so OnClick sees the new state.
    connect(m_checkBox, &QCheckBox::clicked, this, [this](bool checked) {
        SafeCall(this, [this, checked] {
            CheckedByOperator(checked);
            Click();
        });
    });
    connect(this, &QDateTimeEdit::dateTimeChanged, this, [this] {
        if (!m_programChange)
            SafeCall(this, [this] { Change(); });
    });
    lineEdit()->installEventFilter(this);
    // The popup must be on before calendarWidget() is asked for, because Qt returns null while it
    // is off.
    setCalendarPopup(true);
    calendarWidget()->installEventFilter(this);
    ApplyFormat();
}

// A date picker drops the time to midnight, while a time picker keeps the time it has.
void TDateTimePicker::SetDate(const QDate& Value) {
    SetDateTime(QDateTime(Value, m_kind == dtkDate ? QTime(0, 0) : Time()));
}

void TDateTimePicker::SetTime(const QTime& Value) {
    SetDateTime(QDateTime(Date(), Value));
}

void TDateTimePicker::SetDateTime(const QDateTime& Value) {
    // Qt emits dateTimeChanged from inside setDateTime, so the flag has to be up before the call
    // and down only after it.
    m_programChange = true;
    setDateTime(Value);
    m_programChange = false;
}

void TDateTimePicker::SetFormat(const QString& Value) {
    m_format = Value;
    ApplyFormat();
}

void TDateTimePicker::SetKind(TDateTimeKind Value) {
    m_kind = Value;
    // Sets the same mode again because the calendar popup depends on the kind too: dmComboBox
    // drops a calendar only for dtkDate.
    SetDateMode(m_dateMode);
    ApplyFormat();
}

void TDateTimePicker::SetDateFormat(TDTDateFormat Value) {
    m_dateFormat = Value;
    ApplyFormat();
}

void TDateTimePicker::SetDateMode(TDTDateMode Value) {
    m_dateMode = Value;
    setCalendarPopup(m_kind == dtkDate && Value == dmComboBox);
}

// The date stays whatever the format shows; only the text changes. Qt edits need a date or time
// part in their format, so a format without one keeps the last format and hides the text.
void TDateTimePicker::ApplyFormat() {
    // The value is taken before the format changes and written back afterwards, both under the
    // flag, so a format change neither loses the date or time nor runs OnChange.
    const QDateTime kept = dateTime();
    const QString format = PickerDisplayFormat(m_format, m_kind, m_dateFormat);
    m_programChange = true;
    setDisplayFormat(format);
    // Qt refuses a format without sections and keeps the old one, so a mismatch reveals the blank
    // case. A lone quote translates to an empty string, which is refused, and m_blank becomes
    // true.
    m_blank = displayFormat() != format || sectionCount() == 0;
    if (m_blank && sectionCount() == 0)
        setDisplayFormat(PickerDisplayFormat(QString(), m_kind, m_dateFormat));
    setDateTime(kept);
    m_programChange = false;
    // Comes last because it reads the m_blank just worked out.
    ApplyEditable();
}

QString TDateTimePicker::DisplayText() const {
    // The line edit still holds text in the blank case, merely painted transparent, so it can't be
    // asked.
    return m_blank ? QString() : lineEdit()->text();
}

void TDateTimePicker::SetShowCheckbox(bool Value) {
    m_showCheckbox = Value;
    m_checkBox->setVisible(Value);
    PlaceCheckBox();
    ApplyEditable();
}

void TDateTimePicker::SetChecked(bool Value) {
    m_checked = Value;
    m_checkBox->setChecked(Value);
    ApplyEditable();
}

// Common path of a box click and the Space key. A click has already flipped the box on screen, so
// a read-only picker puts it back to m_checked. The test uses m_readOnly and not Qt's
// isReadOnly(), which is also true while the box is clear and would stop the operator from ticking
// it again.
void TDateTimePicker::CheckedByOperator(bool Value) {
    if (m_readOnly) {
        m_checkBox->setChecked(m_checked);
        return;
    }
    SetChecked(Value);
    Change();
}

void TDateTimePicker::SetReadOnly(bool Value) {
    m_readOnly = Value;
    ApplyEditable();
}

// A clear box leaves the date to be seen, greyed, but not edited; a blank field shows no text and
// has nothing to edit.
void TDateTimePicker::ApplyEditable() {
    const bool unchecked = m_showCheckbox && !m_checked;
    setReadOnly(m_readOnly || unchecked || m_blank);
    // Starts from the picker's own palette each time, so colours set for an earlier state don't
    // linger in the line edit.
    QPalette palette = this->palette();
    if (m_blank) {
        palette.setColor(QPalette::Text, Qt::transparent);
        palette.setColor(QPalette::HighlightedText, Qt::transparent);
        // A selection would otherwise show as a coloured bar in a field meant to look empty.
        palette.setColor(QPalette::Highlight, palette.color(QPalette::Base));
    } else if (unchecked) {
        palette.setColor(QPalette::Text, palette.color(QPalette::Disabled, QPalette::Text));
    }
    lineEdit()->setPalette(palette);
}

// Centres the box vertically and moves the text clear of it. With a box hint of 13 by 13 in a
// picker 25 high, the box sits at (3, 6) and the text margin is 15; the margin is 0 while no box
// is shown.
void TDateTimePicker::PlaceCheckBox() {
    const int size = m_checkBox->sizeHint().width();
    m_checkBox->setGeometry(3, (height() - m_checkBox->sizeHint().height()) / 2, size,
                            m_checkBox->sizeHint().height());
    lineEdit()->setTextMargins(m_showCheckbox ? size + 2 : 0, 0, 0, 0);
}

void TDateTimePicker::resizeEvent(QResizeEvent* event) {
    QDateTimeEdit::resizeEvent(event);
    PlaceCheckBox();
}

void TDateTimePicker::keyPressEvent(QKeyEvent* event) {
    // Only a plain Space toggles, and it stops here; with a modifier, or without the box, the key
    // goes on to Qt.
    if (m_showCheckbox && event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier) {
        SafeCall(this, [this] { CheckedByOperator(!m_checked); });
        event->accept();
        return;
    }
    QDateTimeEdit::keyPressEvent(event);
}

// Only watches: the events still go on to the base class, whose result is returned. Showing and
// hiding the calendar runs OnDropDown and OnCloseUp, and a left release over the text counts as a
// click.
bool TDateTimePicker::eventFilter(QObject* watched, QEvent* event) {
    if (watched == calendarWidget() && (event->type() == QEvent::Show || event->type() == QEvent::Hide)) {
        const TNotifyEvent& handler = event->type() == QEvent::Show ? OnDropDown : OnCloseUp;
        if (handler)
            SafeCall(this, [this, &handler] { handler(this); });
    }
    if (watched == lineEdit() && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
        SafeCall(this, [this] { Click(); });
    return QDateTimeEdit::eventFilter(watched, event);
}

void TDateTimePicker::Change() {
    if (OnChange)
        OnChange(this);
}
