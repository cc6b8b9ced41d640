#pragma once

#include <QString>

// The host's wait notice: a small window over the active one with a line of text, shown at once
// (painted before the call returns) without taking the focus. Showing it again changes the text;
// CloseWaitForm closes it (nothing happens when none is shown). One notice for the application.
void ShowWaitForm(const QString& Text);
void CloseWaitForm();

// What the notice shows now; the empty text when none is shown.
QString WaitFormText();
