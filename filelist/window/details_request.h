#pragma once
// What UWM_SHOWDETAILS hands to the view: the file's path and, when the list's record of it is
// complete (every frame was read), a copy of that record so the dialog need not scan again.

#include <memory>
#include <string>

#include "engine/mp3_result.h"
#include "platform/messages.h"

struct DetailsRequest : MessagePayload {
    std::unique_ptr<Mp3Result> result;  // null: the dialog scans the file itself
    std::string path;
};
