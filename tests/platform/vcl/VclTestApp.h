#pragma once

#include "Application.h"
#include "Form.h"
#include "ModalDriver.h"

#include <QApplication>
#include <QRect>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <ostream>

// One Qt application and one TApplication for the whole test program (offscreen platform),
// made by the first test that needs them and freed when all tests have run (VclTestApp.cpp).
TApplication& TestApplication();

// Answers modal dialogs from a queue of steps, one per dialog in the order they open; a dialog
// that no step expects fails the test. Installed for the lifetime of the object.
class ScriptedDriver : public ModalDriver {
public:
    ScriptedDriver() : previous_(InstallModalDriver(this)) {}
    ~ScriptedDriver() override { InstallModalDriver(previous_); }

    void Expect(std::function<void(TForm&)> step) { steps_.push_back(std::move(step)); }
    bool Done() const { return steps_.empty(); }

    void Run(TForm& Form) override {
        ASSERT_FALSE(steps_.empty()) << "unexpected dialog " << Form.Caption().toStdString();
        auto step = std::move(steps_.front());
        steps_.pop_front();
        EXPECT_TRUE(Form.isVisible()) << "a driven dialog is shown";
        step(Form);
    }

private:
    ModalDriver* previous_;
    std::deque<std::function<void(TForm&)>> steps_;
};

inline void PrintTo(const QRect& rect, std::ostream* os) {
    *os << "(" << rect.x() << "," << rect.y() << " " << rect.width() << "x" << rect.height() << ")";
}
