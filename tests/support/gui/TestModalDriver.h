#pragma once

#include "vcl/Form.h"
#include "vcl/ModalDriver.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>

// Answers the modal dialogs of a test as an operator would. Handlers are queued per form class
// and each runs once, on the next form of its class that is shown modally (for real, without
// blocking); it clicks and types with QTest and usually ends with OK or Cancel, whose
// ModalResult ShowModal then returns. A dialog opened by a handler comes back here, nested.
//
//   TestModalDriver driver;
//   driver.Expect<TCkllSetForm>([](TCkllSetForm& form) {
//       QTest::keyClicks(form.edtLL, "2.5");
//       QTest::mouseClick(form.BBtnOK, Qt::LeftButton);
//   });
//
// A dialog that no handler expects fails the test (and is cancelled); so does a handler that is
// still waiting when the driver goes. When the environment variable YHCKJX_SHOT_DIR names a
// folder, every form handled is saved there after its handler ran, as <class>.png (a second form
// of a class as <class>-2.png...).
class TestModalDriver : public ModalDriver {
public:
    using Handler = std::function<void(TForm&)>;

    TestModalDriver();
    ~TestModalDriver() override;
    TestModalDriver(const TestModalDriver&) = delete;
    TestModalDriver& operator=(const TestModalDriver&) = delete;

    void Expect(const QString& formClass, Handler handler);
    template <class FormClass, class Function> void Expect(Function handler) {
        Expect(QString::fromLatin1(FormClass::staticMetaObject.className()),
               [handler](TForm& form) { handler(static_cast<FormClass&>(form)); });
    }

    // Class names of the forms handled so far, in the order they were shown.
    const QStringList& Shown() const { return m_shown; }
    int Pending() const;

    void Run(TForm& Form) override;

private:
    void SaveShot(TForm& form, const QString& formClass);

    ModalDriver* m_previous = nullptr;
    QHash<QString, std::deque<Handler>> m_handlers;
    QStringList m_shown;
};
