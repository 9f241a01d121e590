/*
 * Decides whether a row stays visible: the category is checked first, then the text is looked for
 * in the file's name, then in its folder below the shown one.
 */
#include "filelist/row_filter.h"

#include <string_view>

#include "filelist/list_item.h"
#include "filelist/text_compare.h"

namespace {

// The folder below the shown one: "" for a file in it, "cd" for one in root/cd.
std::string_view FolderBelow(const std::string& folder, const std::string& root) {
    std::string_view below = folder;
    if (root.empty() || !below.starts_with(root)) return below;
    below.remove_prefix(root.size());
    // The match must end at a folder boundary: with root /m/cd, the folder /m/cd2 leaves "2", so
    // it is not below the root and is matched whole.
    if (!below.empty() && below.front() != '/' && root.back() != '/') return folder;
    while (!below.empty() && below.front() == '/') below.remove_prefix(1);
    return below;
}

bool InCategory(const LVItemData& item, RowCategory category) {
    switch (category) {
        case RowCategory::All:
            return true;
        case RowCategory::WithProblems:
            return item.unreadable || item.integrity.WorstProblem() != nullptr;
        case RowCategory::Bad:
            return !item.unreadable && item.texts.quality == 0;
    }
    return true;
}

}  // namespace

bool RowFilter::Accepts(const LVItemData& item) const {
    if (!InCategory(item, category)) return false;
    if (text.empty()) return true;
    return ContainsTextNoCase(item.strName, text) ||
           ContainsTextNoCase(FolderBelow(item.strFolder, root), text);
}
