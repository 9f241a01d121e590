#pragma once
// How the view opens a details dialog for UWM_SHOWDETAILS. The details window registers a maker;
// until one is registered the message's payload is simply freed.

#include <functional>
#include <memory>

#include "platform/message_payloads.h"

class QWidget;

// Builds and shows a modeless dialog owned by owner from the request (the file's name and scan
// result), or returns null. When the dialog closes it sends UWM_DETAILSCLOSED naming itself to
// its owner, which deletes it.
using DetailsDialogMaker = std::function<QWidget*(QWidget* owner, DetailsRequest request)>;

// Replaces the maker and returns the previous one.
DetailsDialogMaker SetDetailsDialogMaker(DetailsDialogMaker maker);
const DetailsDialogMaker& GetDetailsDialogMaker();
