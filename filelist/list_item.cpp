#include "filelist/list_item.h"

#include <atomic>

#include "filelist/utf8_text.h"
#include "platform/runtime/path_names.h"

namespace {

std::uint64_t NextItemId() {
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace

LVItemData::LVItemData() : nId(NextItemId()) {}

std::unique_ptr<LVItemData> MakeListItem(const std::string& path, const std::string& root) {
    auto item = std::make_unique<LVItemData>();
    item->strPath = path;
    item->strFolder = FolderOfPath(path);
    item->strName = ValidUtf8(FileNameOfPath(path));
    if (!root.empty() && item->strFolder.size() > root.size() &&
        item->strFolder.compare(0, root.size(), root) == 0) {
        // The root as the walk was given it, with or without its closing slash.
        const size_t from = root.back() == '/' ? root.size() : root.size() + 1;
        if (from <= item->strFolder.size()) item->strSubfolder = ValidUtf8(item->strFolder.substr(from));
    }
    return item;
}
