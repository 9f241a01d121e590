#pragma once
// How the view opens a details dialog for UWM_SHOWDETAILS. The details window registers a maker;
// until one is registered the message's payload is simply freed.

#include <functional>
#include <memory>

#include "platform/messages.h"

class QWidget;

// Builds and shows a modeless dialog owned by owner from the message's payload (the file's scan
// result and name), or returns null. When the dialog closes it sends UWM_DETAILSCLOSED with its
// own address in lParam to its owner, which deletes it.
using DetailsDialogMaker =
    std::function<QWidget*(QWidget* owner, std::unique_ptr<MessagePayload> payload)>;

// Replaces the maker and returns the previous one.
DetailsDialogMaker SetDetailsDialogMaker(DetailsDialogMaker maker);
const DetailsDialogMaker& GetDetailsDialogMaker();
