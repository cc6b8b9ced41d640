#pragma once

#include <QString>
#include <QVariant>

class QWidget;
class TForm;
class TFrame;
class TWinControl;

// The parameter provider of a settings list: an object method function(var AParam): Boolean,
// handed over as its code and its object. The list calls it with an empty AParam before every
// load, add and export; false stops that operation, true leaves the XML parameter text in AParam
// (root attributes "ztbh", "begindate", "enddate" as YYYYMMDD, "verify").
using TGetParamCode = bool (*)(void* AData, QString& AParam);

struct TGetParamEvent {
    TGetParamCode Code = nullptr;
    void* Data = nullptr;
    bool Assigned() const { return Code != nullptr; }
    bool operator()(QString& AParam) const { return Code(Data, AParam); }
};

// The entry points the host calls (exported unmangled).
extern "C" {
// A new settings window owned by the application object, not shown; *AResult (when given) is 0.
TForm* Show_YHCKJX(const QString& AParam, int AReserved, int* AResult);
// A settings list filling AParent (its owner and parent), asking AGetParamCode/AGetParamData for
// its query parameters; AId is ignored.
TFrame* SHOW_YHCKJXSZ(TWinControl* AParent, int AId, TGetParamCode AGetParamCode, void* AGetParamData);
}
