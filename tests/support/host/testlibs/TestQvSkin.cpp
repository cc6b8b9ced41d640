// Test build of the host's skinning library: SkinDialogForm marks the form it was given with the
// dynamic property "skinnedWith" holding the second argument, so tests see that (and how) the
// module called it.
#include <QVariant>
#include <QWidget>

extern "C" void SkinDialogForm(QWidget* form, int reserved) {
    form->setProperty("skinnedWith", reserved);
}
