/*
 * Stands in for the blocking modal loop: each form shown modally is matched by its meta-object
 * class name to a queue of handlers, and the oldest one runs on it. Drivers nest like a stack,
 * each restoring the one it replaced, so destroy them in reverse order.
 */
#include "support/gui/TestModalDriver.h"

#include <QDir>
#include <QPixmap>
#include <gtest/gtest.h>

TestModalDriver::TestModalDriver() {
    m_previous = InstallModalDriver(this);
}

TestModalDriver::~TestModalDriver() {
    InstallModalDriver(m_previous);
    for (auto queue = m_handlers.cbegin(); queue != m_handlers.cend(); ++queue)
        if (!queue->empty())
            ADD_FAILURE() << queue->size() << " expected " << queue.key().toStdString()
                          << " dialog(s) never shown";
}

void TestModalDriver::Expect(const QString& formClass, Handler handler) {
    m_handlers[formClass].push_back(std::move(handler));
}

// Sums the waiting handlers of every class; queues already emptied stay in the table and add 0.
int TestModalDriver::Pending() const {
    int pending = 0;
    for (const auto& queue : m_handlers)
        pending += static_cast<int>(queue.size());
    return pending;
}

void TestModalDriver::Run(TForm& Form) {
    const QString formClass = QString::fromLatin1(Form.metaObject()->className());
    m_shown.append(formClass);
    auto queue = m_handlers.find(formClass);
    if (queue == m_handlers.end() || queue->empty()) {
        ADD_FAILURE() << "unexpected dialog " << formClass.toStdString() << " \""
                      << Form.Caption().toStdString() << '"';
        Form.SetModalResult(mrCancel);
        return;
    }
    // Taken off the queue before it runs, because the handler may open another dialog and re-enter
    // Run, which must find the next handler and may change the table.
    const Handler handler = std::move(queue->front());
    queue->pop_front();
    EXPECT_TRUE(Form.isVisible()) << "a driven dialog is shown: " << formClass.toStdString();
    handler(Form);
    SaveShot(Form, formClass);
}

void TestModalDriver::SaveShot(TForm& form, const QString& formClass) {
    const QString folder = qEnvironmentVariable("YHCKJX_SHOT_DIR");
    if (folder.isEmpty())
        return;
    const QDir dir(folder);
    // Creates the folder itself, with its parents, if absent.
    if (!dir.mkpath(QStringLiteral(".")))
        return;
    // Run has already logged this form, so the first of a class counts 1.
    const int count = static_cast<int>(m_shown.count(formClass));
    const QString name = count == 1 ? formClass : QStringLiteral("%1-%2").arg(formClass).arg(count);
    const QString path = dir.filePath(name + QStringLiteral(".png"));
    if (!form.grab().save(path))
        ADD_FAILURE() << "could not save " << path.toStdString();
}
