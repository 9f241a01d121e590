#pragma once
// The command line of tavlero-scan.

#include <string>
#include <vector>

#include "filelist/column_catalogue.h"
#include "filelist/item_compare.h"

enum class OutputFormat { Table, Xml, Json, Csv };

struct ScanOptions {
    bool recursive = false;
    int frameLimit = 1000;  // frames read on the first pass; 0 = every frame
    bool readAllUnknown = true;
    bool monoQuality = false;
    std::string fileTypes = ".mp3;";
    std::vector<int> columns = DefaultVisibleColumns();
    OutputFormat format = OutputFormat::Table;
    bool details = false;
    bool verify = false;            // every frame read and the music CRC checked
    bool spectrum = false;          // each file decoded, its cut-off measured and judged
    std::string spectrogramFolder;  // with a folder, each file's spectrogram as a PNG there
    std::string outputPath;         // empty: standard output
    int jobs = 0;                   // 0: one per core
    bool cache = false;             // results taken from and kept in the scan cache
    bool sorted = false;
    SortOrder sortOrder;
    std::vector<std::string> paths;
};

enum class CommandAction { Scan, Help, Version, UsageError };

struct ParsedCommandLine {
    CommandAction action = CommandAction::Scan;
    ScanOptions options;
    std::string error;  // for UsageError: what was wrong
};

// The arguments without the program's name.
ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args);

// A column by its id ("9") or its element name ("Trames"; case and the accents of "é" and "è"
// do not matter, nor the dot of "Fréq."); -1 when there is none.
int ColumnIdFromName(const CColumnCatalogue& catalogue, const std::string& name);

std::string UsageText();
