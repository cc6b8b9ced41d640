// The library's start, called by the host's loader after it loads the library (see
// hostlib/ModuleLibrary.h), and the entry points the host calls (qvYhckjx.h). Its stop is the
// appearance block's release when the library unloads.
#include "qvYhckjx/qvYhckjx.h"

#include "qvYhckjx/GlobalMemory.h"
#include "vcl/Application.h"
#include "yhckjx/qvYhckjxList.h"
#include "yhckjx/qvYhckjxList_Edit.h"
#include "yhckjx/qvYhckjxSet.h"

#include <QVariant>
#include <stdexcept>

// Opens the shared appearance block of the host's application window; raises the system error
// (std::system_error) when the block cannot be had, which makes the load fail.
extern "C" void InitializeModule() {
    if (!Application)
        throw std::logic_error("qvYhckjx: the host has no application object");
    OpenGlobalMemory(Application->Handle());
}

// Opens one pending setting, ARecord = [bh, ztbh], in the verify dialog for the host's list of
// pending tasks; true when the operator verified it. The reserved arguments are ignored.
extern "C" bool dbsx(int AReserved1, QVariant ARecord, int AReserved2, int AReserved3) {
    Q_UNUSED(AReserved1);
    Q_UNUSED(AReserved2);
    Q_UNUSED(AReserved3);
    return ShowVerifySetting(ARecord);
}

TForm* Show_YHCKJX(const QString& AParam, int AReserved, int* AResult) {
    Q_UNUSED(AParam);
    Q_UNUSED(AReserved);
    if (AResult)
        *AResult = 0;
    return TForm::Create<TFrmYhckjxSet>(Application);
}

TFrame* SHOW_YHCKJXSZ(TWinControl* AParent, int AId, TGetParamCode AGetParamCode, void* AGetParamData) {
    Q_UNUSED(AId);
    auto* frame = new TFramYhckjxList(AParent ? AParent->Widget() : nullptr);
    frame->SetName(QString()); // several lists may live under one owner
    frame->SetGetParam({AGetParamCode, AGetParamData});
    frame->SetAlign(alClient);
    return frame;
}
