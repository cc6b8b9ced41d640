#pragma once

#include "support/gui/WaitFor.h"
#include "vcl/Form.h"

#include <QApplication>
#include <QTest>
#include <memory>

// A shown, active window to drive controls in with keys and clicks. Controls are made with the
// window as owner; `Focus` puts the keyboard focus on one and waits until it has it.
class TestWindow {
public:
    TestWindow()
        : m_form(new TForm) {
        m_form->SetBounds(0, 0, 400, 300);
    }

    TForm* Form() const { return m_form.get(); }

    template <class T> T* Add(int top, int width = 150, int height = 24) {
        auto* control = new T(m_form.get());
        control->SetBounds(10, top, width, height);
        return control;
    }

    bool Show() {
        m_form->Show();
        m_form->activateWindow();
        return QTest::qWaitForWindowActive(m_form.get());
    }

    static bool Focus(QWidget* widget) {
        widget->setFocus(Qt::TabFocusReason);
        return WaitFor(
            [widget] { return widget->hasFocus() || widget->isAncestorOf(QApplication::focusWidget()); });
    }

private:
    std::unique_ptr<TForm> m_form;
};
