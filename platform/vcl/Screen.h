#pragma once

#include <vector>

class TForm;
class TWinControl;

// Screen cursor values, as the platform numbers them.
using TCursor = int;
inline constexpr TCursor crDefault = 0;
inline constexpr TCursor crNone = -1;
inline constexpr TCursor crArrow = -2;
inline constexpr TCursor crCross = -3;
inline constexpr TCursor crIBeam = -4;
inline constexpr TCursor crSizeNESW = -6;
inline constexpr TCursor crSizeNS = -7;
inline constexpr TCursor crSizeNWSE = -8;
inline constexpr TCursor crSizeWE = -9;
inline constexpr TCursor crUpArrow = -10;
inline constexpr TCursor crHourGlass = -11;
inline constexpr TCursor crNo = -18;
inline constexpr TCursor crAppStart = -19;
inline constexpr TCursor crHandPoint = -21;
inline constexpr TCursor crSizeAll = -22;

// The screen: the application-wide cursor and the forms that exist.
class TScreen {
public:
    // Anything but crDefault overrides every window's cursor until set back to crDefault.
    TCursor Cursor() const { return m_cursor; }
    void SetCursor(TCursor Value);

    int FormCount() const { return static_cast<int>(m_forms.size()); }
    TForm* Forms(int Index) const;
    // The form of the active window; nullptr when none.
    TForm* ActiveForm() const;
    TWinControl* ActiveControl() const;

    static void AddForm(TForm* Form);
    static void RemoveForm(TForm* Form);

private:
    TCursor m_cursor = crDefault;
    std::vector<TForm*> m_forms;
};

extern TScreen* const Screen;
