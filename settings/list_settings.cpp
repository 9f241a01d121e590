#include "settings/list_settings.h"

#include <algorithm>
#include <climits>
#include <string>

#include "settings/ini_file.h"

namespace {

const std::string kColIdPrefix = "colid";
const std::string kColWidthPrefix = "colwidth";
const std::string kListUnreadableKey = "listunreadable";

// The index of a key written as "colid" + decimal index without leading zeros, or -1.
int ColIdKeyIndex(const std::string& key) {
    if (key.size() <= kColIdPrefix.size() || key.compare(0, kColIdPrefix.size(), kColIdPrefix) != 0)
        return -1;
    const std::string digits = key.substr(kColIdPrefix.size());
    if (digits.size() > 10 || (digits.size() > 1 && digits[0] == '0')) return -1;
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return -1;
    const long long index = std::stoll(digits);
    return index > INT_MAX ? -1 : static_cast<int>(index);
}

// The positions below `count` whose column can be read. A missing "colid"i defaults to i, which
// names a catalogue column only for i < kListColumnCount; beyond that only stored keys matter.
// Walking just those keeps a huge count from taking ages while reading exactly the same columns.
std::vector<int> PositionsToRead(const CIniFile& ini, int count) {
    std::vector<int> positions;
    for (int i = 0; i < std::min(count, kListColumnCount); ++i) positions.push_back(i);
    for (const CIniFile::Group& group : ini.Groups()) {
        if (group.name != kListGroup) continue;
        for (const CIniFile::Entry& entry : group.entries) {
            const int index = ColIdKeyIndex(entry.key);
            if (index >= kListColumnCount && index < count) positions.push_back(index);
        }
        break;  // lookups see only the first group of the name
    }
    std::sort(positions.begin(), positions.end());
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    return positions;
}

}  // namespace

void ListSettings::Load(const CIniFile& ini, ColumnWidths& catalogueWidths) {
    const ListSettings defaults;
    frameres = ini.ReadInt(kListGroup, "frameres", defaults.frameres);
    readAllUnknown = ini.ReadInt(kListGroup, "readallunknown", defaults.readAllUnknown);
    readAllInitial = ini.ReadInt(kListGroup, "readallinitial", defaults.readAllInitial);
    sortColId = ini.ReadInt(kListGroup, "sortcolid", defaults.sortColId);
    if (!IsCatalogueColumnId(sortColId)) sortColId = 0;
    sortReverse = ini.ReadInt(kListGroup, "sort_reverse", defaults.sortReverse);
    monoQuality = ini.ReadInt(kListGroup, "monoquality", defaults.monoQuality);
    colors[0] = ini.ReadInt(kListGroup, "color_bad", defaults.colors[0]);
    colors[1] = ini.ReadInt(kListGroup, "color_notbad", defaults.colors[1]);
    colors[2] = ini.ReadInt(kListGroup, "color_good", defaults.colors[2]);
    const int count = ini.ReadInt(kListGroup, "num_columns2", 0);
    autosize = ini.ReadInt(kListGroup, "autosize", defaults.autosize);

    if (count == 0) {
        columns = DefaultVisibleColumnIds();
    } else {
        columns.clear();
        for (const int i : PositionsToRead(ini, count)) {
            const std::string index = std::to_string(i);
            const int id = ini.ReadInt(kListGroup, kColIdPrefix + index, i);
            const int width = ini.ReadInt(kListGroup, kColWidthPrefix + index, 100);
            // A column is shown once; a repeat of an id (a hand-edited file, or a stored id that
            // the default of a later missing key repeats) is dropped with its width.
            if (!IsCatalogueColumnId(id) ||
                std::find(columns.begin(), columns.end(), id) != columns.end())
                continue;
            columns.push_back(id);
            if (width != 0) catalogueWidths[static_cast<size_t>(id)] = width;
            if (static_cast<int>(columns.size()) == kListColumnCount) break;
        }
    }

    fileTypes = ini.ReadString(kListGroup, "filetypes", defaults.fileTypes);
    includeSubfolders =
        ini.ReadInt(kListGroup, "include_subfolders", defaults.includeSubfolders) != 0 ? 1 : 0;
    if (count == 0 && includeSubfolders != 0) columns.push_back(kSubfolderColumnId);
    listUnreadable = ini.ReadInt(kListGroup, kListUnreadableKey, defaults.listUnreadable);
}

void ListSettings::Save(CIniFile& ini, const ColumnWidths& catalogueWidths) const {
    ini.WriteInt(kListGroup, "frameres", frameres);
    ini.WriteInt(kListGroup, "readallunknown", readAllUnknown);
    ini.WriteInt(kListGroup, "readallinitial", readAllInitial);
    ini.WriteInt(kListGroup, "sortcolid", sortColId);
    ini.WriteInt(kListGroup, "sort_reverse", sortReverse);
    ini.WriteInt(kListGroup, "monoquality", monoQuality);
    ini.WriteInt(kListGroup, "color_good", colors[2]);
    ini.WriteInt(kListGroup, "color_notbad", colors[1]);
    ini.WriteInt(kListGroup, "color_bad", colors[0]);
    ini.WriteInt(kListGroup, "num_columns2", static_cast<int>(columns.size()));
    ini.WriteInt(kListGroup, "autosize", autosize);
    for (size_t i = 0; i < columns.size(); ++i) {
        const int id = columns[i];
        const std::string index = std::to_string(i);
        ini.WriteInt(kListGroup, kColIdPrefix + index, id);
        ini.WriteInt(kListGroup, kColWidthPrefix + index,
                     IsCatalogueColumnId(id) ? catalogueWidths[static_cast<size_t>(id)] : 0);
    }
    ini.WriteString(kListGroup, "filetypes", fileTypes);
    // Written only when on: a file that never had the toggle on stays as it always was.
    if (includeSubfolders != 0) ini.WriteInt(kListGroup, "include_subfolders", 1);
    std::string stored;
    if (listUnreadable != 0 || ini.Lookup(kListGroup, kListUnreadableKey, stored))
        ini.WriteInt(kListGroup, kListUnreadableKey, listUnreadable);
}

std::vector<std::string> FileTypeParts(const std::string& fileTypes) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= fileTypes.size()) {
        size_t end = fileTypes.find(';', start);
        if (end == std::string::npos) end = fileTypes.size();
        if (end > start) parts.push_back(fileTypes.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}
