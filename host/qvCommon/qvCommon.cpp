// The host's common library, reached by name: the fund-account-set selection window.
#include "qvCommon/FundSelectionDialog.h"
#include "services/HostServices.h"

#include <QString>
#include <memory>

// Shows the selection window over the fund account sets of `bookType` (a host dictionary, such as
// "用户账套"); `selection` holds the numbers ticked at the start and, on OK, the chosen ones joined
// by ",". Mode 0 picks one fund account set, any other mode several. The two integers and the
// flag are the host framework's and change nothing here.
extern "C" bool SelectFundForm(QString& selection, const QString& caption, int mode, const QString& bookType,
                               int, int, bool) {
    const auto dialog = std::make_unique<FundSelectionDialog>(caption, HostServices().Dictionary(bookType),
                                                              selection, mode != 0);
    if (!dialog->run())
        return false;
    selection = dialog->selection();
    return true;
}
