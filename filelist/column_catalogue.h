#pragma once
// Every column the file list can show: its title, default width, the text it shows and
// the key it sorts by. Column ids are stored in the settings file and keep their values.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct LVItemData;

enum ColumnId : int {
    kColumnName = 0,
    kColumnEncoder = 1,
    kColumnBitrate = 2,
    kColumnMode = 3,
    kColumnDuration = 4,
    kColumnSize = 5,
    kColumnComplete = 6,
    kColumnQuality = 7,
    kColumnFrequency = 8,
    kColumnFrames = 9,
    kColumnReservoir = 10,
    kColumnType = 11,
    kColumnVbr = 12,
    kColumnIndex = 13,
    kColumnSyncErrors = 14,
    kColumnProblems = 15,
    kColumnCutoff = 16,
    kColumnSource = 17,
    kColumnFolder = 18,
};

struct ColumnDesc {
    using TextField = const std::string& (*)(const LVItemData&);
    using IntField = std::int64_t (*)(const LVItemData&);
    using Presence = bool (*)(const LVItemData&);

    std::string title;
    int width = 100;                  // pixels; -1 for "Nom " by default
    TextField textField = nullptr;    // kind 1: the text the cell shows
    IntField intTextField = nullptr;  // kind 0: the integer the cell shows in decimal
    IntField sortField = nullptr;     // none: order by the text
    Presence hasValue = nullptr;      // set: items without a value sort last in either direction
    int kind = 1;
};

class CColumnCatalogue {
public:
    CColumnCatalogue();

    const ColumnDesc* Find(int id) const;
    bool Contains(int id) const { return Find(id) != nullptr; }
    // Ids in the order they were built: also the order of the "available columns" list.
    const std::vector<int>& Order() const { return m_order; }

    // Empty for an id the catalogue does not hold.
    std::string GetColumnTitle(int id) const;
    std::string GetColumnText(int id, const LVItemData& item) const;
    // First id in catalogue order whose title is exactly `title`; -1 when none.
    int ColumnIdFromTitle(const std::string& title) const;

    int Width(int id) const;
    void SetWidth(int id, int width);

private:
    void Add(int id, ColumnDesc desc);

    std::map<int, ColumnDesc> m_columns;
    std::vector<int> m_order;
};

// The visible columns when the settings hold none: Nom, Codeur, Bitrate, Trames, Durée,
// Taille, Complet, Qualité.
std::vector<int> DefaultVisibleColumns();
