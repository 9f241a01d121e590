// Registers the details window with the view: UWM_SHOWDETAILS opens one dialog per request.
#include "details/info_dialog.h"
#include "filelist/window/details_request.h"
#include "platform/details_dialogs.h"

namespace {

QWidget* MakeInfoDialog(QWidget* owner, std::unique_ptr<MessagePayload> payload) {
    auto* request = dynamic_cast<DetailsRequest*>(payload.get());
    if (!request) return nullptr;
    auto* dialog = new CInfoDlg(request->path, request->result.get(), owner);
    dialog->show();
    return dialog;
}

const bool g_registered = [] {
    SetDetailsDialogMaker(MakeInfoDialog);
    return true;
}();

}  // namespace
