#include "filelist/window/list_status.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QString>
#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "filelist/list_item.h"

namespace {

template <class... Args>
std::string Format(const char* format, Args... args) {
    char buffer[128];
    const int n = std::snprintf(buffer, sizeof buffer, format, args...);
    return n < 0 ? std::string() : std::string(buffer, std::min<std::size_t>(n, sizeof buffer - 1));
}

}  // namespace

std::string ProgressText(int read, int toGo) { return Format("%i read, %i to go", read, toGo); }

std::string StoppedText(int read, int total) {
    return QCoreApplication::translate("CTavleroList", "Arrêté : %1 sur %2")
        .arg(read)
        .arg(total)
        .toStdString();
}

std::string TotalsText(const std::vector<const LVItemData*>& shown) {
    std::int64_t bytes = 0;
    std::int64_t seconds = 0;
    // Summed in 64 bits: bitrate times duration overflows 32 bits on a long mix.
    std::int64_t kilobits = 0;
    for (const LVItemData* item : shown) {
        bytes += item->result.fileSize;
        seconds += item->result.duration;
        kilobits += std::int64_t(item->result.avgBitrate) * item->result.duration;
    }
    float size = float(bytes) / 1048576.0f;
    const char* unit = "MB";
    if (size > 1024.0f) {
        size /= 1024.0f;
        unit = "GB";
    }
    const double average = seconds > 0 ? double(kilobits) / double(seconds) : 0.0;
    if (shown.size() == 1) return Format("1 file, %.1f %s, %.1f kbps", double(size), unit, average);
    return Format("%i files, %.1f %s, %.1f kbps", int(shown.size()), double(size), unit, average);
}

std::string FrameLimitText(int frameres) {
    return frameres != 0 ? Format("Lire au moins   %i Trames", frameres)
                         : std::string("Lire toutes Trames");
}
