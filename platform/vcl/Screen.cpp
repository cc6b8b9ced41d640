/*
 * Keeps one application-wide cursor override and a list of the existing forms, both in a single
 * static object that Screen points to. AddForm and RemoveForm are static and change that object's
 * list, which FormCount and Forms then read. The active form and control are not stored but looked
 * up from Qt's active window and focus widget at each call.
 */
#include "vcl/Screen.h"

#include "vcl/Form.h"

#include <QApplication>
#include <algorithm>

namespace {

TScreen screen;

// Values without a case of their own, crDefault and crArrow among them, give the arrow.
Qt::CursorShape ShapeOf(TCursor cursor) {
    switch (cursor) {
    case crNone:
        return Qt::BlankCursor;
    case crCross:
        return Qt::CrossCursor;
    case crIBeam:
        return Qt::IBeamCursor;
    case crSizeNESW:
        return Qt::SizeBDiagCursor;
    case crSizeNS:
        return Qt::SizeVerCursor;
    case crSizeNWSE:
        return Qt::SizeFDiagCursor;
    case crSizeWE:
        return Qt::SizeHorCursor;
    case crUpArrow:
        return Qt::UpArrowCursor;
    case crHourGlass:
        return Qt::WaitCursor;
    case crNo:
        return Qt::ForbiddenCursor;
    case crAppStart:
        return Qt::BusyCursor;
    case crHandPoint:
        return Qt::PointingHandCursor;
    case crSizeAll:
        return Qt::SizeAllCursor;
    default:
        return Qt::ArrowCursor;
    }
}

} // namespace

TScreen* const Screen = &screen;

void TScreen::SetCursor(TCursor Value) {
    // Without an application object the request is dropped and m_cursor stays as it was, so the
    // same value can be set again later.
    if (Value == m_cursor || !qApp)
        return;
    // Qt stacks override cursors, so the old one is popped before a new one is pushed. Going from
    // crHourGlass to crNo pops once and pushes once, leaving one entry; going back to crDefault
    // only pops.
    if (m_cursor != crDefault)
        QGuiApplication::restoreOverrideCursor();
    if (Value != crDefault)
        QGuiApplication::setOverrideCursor(QCursor(ShapeOf(Value)));
    m_cursor = Value;
}

TForm* TScreen::Forms(int Index) const {
    if (Index < 0 || Index >= FormCount())
        throw EComponentError(QStringLiteral("Form index out of bounds (%1)").arg(Index));
    return m_forms[static_cast<std::size_t>(Index)];
}

TForm* TScreen::ActiveForm() const {
    return GetParentForm(QApplication::activeWindow());
}

TWinControl* TScreen::ActiveControl() const {
    return FindWinControl(QApplication::focusWidget());
}

void TScreen::AddForm(TForm* Form) {
    screen.m_forms.push_back(Form);
}

void TScreen::RemoveForm(TForm* Form) {
    auto& forms = screen.m_forms;
    // A form that is not in the list leaves it unchanged.
    forms.erase(std::remove(forms.begin(), forms.end(), Form), forms.end());
}
