#pragma once
// The two export documents over the shown rows and the visible columns: an XML document and
// a table of fixed 30-character columns. Both are UTF-8 with "\r\n" line ends, whatever bytes
// the file names hold.

#include <string>
#include <vector>

#include "filelist/column_catalogue.h"
#include "filelist/list_item.h"

enum class ExportFormat { Xml, Text, Unrecognized };

// ".xml" or ".txt" exactly (case-sensitive), from the last "." of the file name.
ExportFormat ExportFormatForPath(const std::string& path);

// "bad", "fair" or "good" for a grade of 0, 1 or 2; nullptr for a file never graded.
const char* QualityWord(int quality);

// A cell's value: the column's text, except "bad", "fair" or "good" in the quality column.
std::string ExportCellValue(const CColumnCatalogue& catalogue, int columnId,
                            const LVItemData& item);

// The element name of a column: the title whole when it has no blank, else the word after
// its last blank when that begins with an ASCII letter or digit, else the word before its
// first blank.
std::string XmlTagForTitle(const std::string& title);

// "&", "<" and ">" as entity references; every character XML cannot carry (an ill-formed
// UTF-8 byte, a control character other than tab, line feed and carriage return) as U+FFFD.
std::string XmlEscape(const std::string& value);

// A value padded with blanks to `width` characters, or cut to width - 3 characters and "...".
// Control characters show as U+FFFD, so that no value breaks the table's lines.
std::string FixedWidthCell(const std::string& value, std::size_t width);

inline constexpr std::size_t kTextExportColumnWidth = 30;

// Pieces of the documents, so a long scan can write rows as they come.
std::string XmlExportHead();
std::string XmlExportRow(const CColumnCatalogue& catalogue, const std::vector<int>& columns,
                         const LVItemData& item);
std::string XmlExportTail();
std::string TextExportHead(const CColumnCatalogue& catalogue, const std::vector<int>& columns);
std::string TextExportRow(const CColumnCatalogue& catalogue, const std::vector<int>& columns,
                          const LVItemData& item);

std::string BuildXmlExport(const CColumnCatalogue& catalogue, const std::vector<int>& columns,
                           const std::vector<const LVItemData*>& rows);
std::string BuildTextExport(const CColumnCatalogue& catalogue, const std::vector<int>& columns,
                            const std::vector<const LVItemData*>& rows);
