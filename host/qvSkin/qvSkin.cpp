// The host's skinning library, reached by name: "SkinDialogForm" gives a dialog the host's look.
#include "qvSkin/HostLook.h"

#include <QLayout>
#include <QWidget>

// Gives the dialog the host's icon and palette; a dialog laid out by Qt also gets the host's
// font, margins and spacing (the module's dialogs keep their designed font and geometry).
// `reserved` is 0 from every caller and not used.
extern "C" void SkinDialogForm(QWidget* form, int reserved) {
    (void)reserved;
    if (!form)
        return;
    form->setWindowIcon(hostlook::icon());
    form->setPalette(hostlook::palette(form->palette()));
    if (QLayout* layout = form->layout()) {
        form->setFont(hostlook::dialogFont());
        layout->setContentsMargins(hostlook::kDialogMargin, hostlook::kDialogMargin, hostlook::kDialogMargin,
                                   hostlook::kDialogMargin);
        layout->setSpacing(hostlook::kDialogSpacing);
    }
}
