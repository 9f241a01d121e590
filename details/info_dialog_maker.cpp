// Registers the details window with the view: UWM_SHOWDETAILS opens one dialog per request.
#include "details/info_dialog.h"
#include "platform/details_dialogs.h"
#include "platform/message_payloads.h"

namespace {

QWidget* MakeInfoDialog(QWidget* owner, DetailsRequest request) {
    auto* dialog = new CInfoDlg(request.path, request.result.get(), owner, request.integrity.get());
    dialog->show();
    return dialog;
}

const bool g_registered = [] {
    SetDetailsDialogMaker(MakeInfoDialog);
    return true;
}();

}  // namespace
