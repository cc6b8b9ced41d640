#pragma once

#include "vcl/Application.h"
#include "vcl/Form.h"
#include "vcl/ModalDriver.h"

#include <QApplication>
#include <QRect>
#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>

// One Qt application and one TApplication for the whole test program (offscreen platform),
// made by the first test that needs them and freed when all tests have run (VclTestApp.cpp).
TApplication& TestApplication();

// Answers modal dialogs from a queue of steps, one per dialog in the order they open; a dialog
// that no step expects fails the test. Installed for the lifetime of the object.
class ScriptedDriver : public ModalDriver {
public:
    ScriptedDriver()
        : m_previous(InstallModalDriver(this)) {}
    ~ScriptedDriver() override { InstallModalDriver(m_previous); }

    void Expect(std::function<void(TForm&)> step) { m_steps.push_back(std::move(step)); }
    bool Done() const { return m_steps.empty(); }

    void Run(TForm& Form) override {
        ASSERT_FALSE(m_steps.empty()) << "unexpected dialog " << Form.Caption().toStdString();
        auto step = std::move(m_steps.front());
        m_steps.pop_front();
        EXPECT_TRUE(Form.isVisible()) << "a driven dialog is shown";
        step(Form);
    }

private:
    ModalDriver* m_previous;
    std::deque<std::function<void(TForm&)>> m_steps;
};

inline void PrintTo(const QRect& rect, std::ostream* os) {
    *os << "(" << rect.x() << "," << rect.y() << " " << rect.width() << "x" << rect.height() << ")";
}
