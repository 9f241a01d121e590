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

std::unique_ptr<LVItemData> MakeListItem(const std::string& path) {
    auto item = std::make_unique<LVItemData>();
    item->strPath = path;
    item->strFolder = FolderOfPath(path);
    item->strName = ValidUtf8(FileNameOfPath(path));
    return item;
}
