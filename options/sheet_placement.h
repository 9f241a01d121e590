#pragma once
// Where the options sheet opens: centred over its owner, or over the work area when the owner is
// hidden or minimized (none), then moved as needed to lie inside the work area.

#include <QtCore/QRect>
#include <optional>

QRect CentredSheetRect(const QSize& sheet, const std::optional<QRect>& owner,
                       const QRect& workArea);
