#pragma once
// Group "list_settings": the file list's scan, sort, colour, column and file-type settings.

#include <array>
#include <string>
#include <vector>

class CIniFile;

inline constexpr const char* kListGroup = "list_settings";

// The column catalogue holds the ids 0 .. kListColumnCount - 1; those values are what the
// settings file stores.
inline constexpr int kListColumnCount = 19;
constexpr bool IsCatalogueColumnId(int id) { return id >= 0 && id < kListColumnCount; }

// The catalogue's column widths in pixels, indexed by column id.
using ColumnWidths = std::array<int, kListColumnCount>;

// A colour as stored: 0x00BBGGRR, red in the low byte.
constexpr int MakeColorRef(int red, int green, int blue) {
    return (red & 0xFF) | (green & 0xFF) << 8 | (blue & 0xFF) << 16;
}
inline constexpr int kDefaultColorBad = MakeColorRef(255, 150, 150);
inline constexpr int kDefaultColorFair = MakeColorRef(255, 255, 150);
inline constexpr int kDefaultColorGood = MakeColorRef(150, 255, 150);

// Shown when the file stores no column list: "Nom ", the encoder, bitrate, frames, duration,
// size, complete, quality.
inline constexpr std::array<int, 8> kDefaultVisibleColumns = {0, 1, 2, 9, 4, 5, 6, 7};
inline std::vector<int> DefaultVisibleColumnIds() {
    return {kDefaultVisibleColumns.begin(), kDefaultVisibleColumns.end()};
}

// "Dossier": a default column while the list shows the sub-folders.
inline constexpr int kSubfolderColumnId = 18;

struct ListSettings {
    int frameres = 1000;     // frames read per file on the first pass; 0 = every frame
    int readAllUnknown = 1;  // read a partly read file again in full when its encoder is unknown
    int readAllInitial = 0;  // once a fill is scanned, read every partly read file in full
    int sortColId = 0;       // column id the list sorts by
    int sortReverse = 0;     // 1 = descending
    int monoQuality = 0;     // the mono rule of the quality grade
    std::array<int, 3> colors = {kDefaultColorBad, kDefaultColorFair,
                                 kDefaultColorGood};  // by grade
    int autosize = 1;                                 // the first column takes the remaining width
    std::vector<int> columns = DefaultVisibleColumnIds();  // visible column ids, in display order
    std::string fileTypes = ".mp3;";                       // accepted extensions, each with its dot
    int includeSubfolders = 0;  // 1: the list shows the files of the whole tree under the folder
    // Empty, unreadable and non-MP3 files of an accepted type get a row with their reason. The
    // key is written once it was ever set, so a file that never turned it on keeps its keys.
    int listUnreadable = 0;

    // Reads every key, each with its default. Stored column widths other than 0 go into
    // `catalogueWidths`; with no stored column list the widths are left alone. The list copies
    // its catalogue's widths in before and back out after.
    void Load(const CIniFile& ini, ColumnWidths& catalogueWidths);
    // Writes every key; each visible column's width comes from `catalogueWidths`.
    void Save(CIniFile& ini, const ColumnWidths& catalogueWidths) const;

    bool operator==(const ListSettings&) const = default;
};

// The non-empty parts of a "filetypes" value between ";" separators, in order.
std::vector<std::string> FileTypeParts(const std::string& fileTypes);
