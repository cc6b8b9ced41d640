#pragma once

class TForm;

// The seam through which tests answer modal dialogs. With a driver installed, TForm::ShowModal
// shows the form without blocking and calls Run, which acts on it as an operator would (clicks,
// keys; a dialog opened meanwhile comes back through Run, nested). When Run returns, ShowModal
// closes the form if its ModalResult is set and returns it; a driver that left no result gets
// mrNone.
class ModalDriver {
public:
    virtual ~ModalDriver() = default;
    virtual void Run(TForm& Form) = 0;
};

// Installs a driver (nullptr removes it) and returns the one installed before.
ModalDriver* InstallModalDriver(ModalDriver* Driver);
ModalDriver* InstalledModalDriver();
