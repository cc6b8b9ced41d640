#pragma once

#include "frames/Base_DlgForm.h"

#include <memory>

class TBitBtn;
class TPanel;
class TRichEdit;
namespace Ui {
class Tintroduction_ll;
}

// Explains how the tier bounds of rate items are read: the lower bound is excluded, the upper
// bound included, and no upper bound means no limit. Read only; its one button closes it.
class Tintroduction_ll : public TBaseDialogForm {
    Q_OBJECT

public:
    explicit Tintroduction_ll(QObject* AOwner = nullptr);
    ~Tintroduction_ll() override;

    void FormCreate(TObject* Sender);

    TPanel* pnl2 = nullptr;
    TRichEdit* RichEdit1 = nullptr;
    TPanel* pnl4 = nullptr;
    TBitBtn* btnClose = nullptr;

private:
    std::unique_ptr<Ui::Tintroduction_ll> ui;
};

// Shows the explanation modally; true when it closed with OK, which its only button never gives.
bool ShowRateIntroduction();
