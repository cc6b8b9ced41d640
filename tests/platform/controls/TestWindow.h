#pragma once

#include "Form.h"

#include <QApplication>
#include <QTest>

#include <memory>

// A shown, active window to drive controls in with keys and clicks. Controls are made with the
// window as owner; `Focus` puts the keyboard focus on one and waits until it has it.
class TestWindow {
public:
    TestWindow()
        : form_(new TForm) {
        form_->SetBounds(0, 0, 400, 300);
    }

    TForm* Form() const { return form_.get(); }

    template <class T> T* Add(int top, int width = 150, int height = 24) {
        auto* control = new T(form_.get());
        control->SetBounds(10, top, width, height);
        return control;
    }

    bool Show() {
        form_->Show();
        form_->activateWindow();
        return QTest::qWaitForWindowActive(form_.get());
    }

    static bool Focus(QWidget* widget) {
        widget->setFocus(Qt::TabFocusReason);
        return QTest::qWaitFor([widget] { return widget->hasFocus() || widget->isAncestorOf(QApplication::focusWidget()); });
    }

private:
    std::unique_ptr<TForm> form_;
};
