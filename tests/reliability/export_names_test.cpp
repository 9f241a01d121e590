// Whatever bytes a file name holds, both export documents keep their shape: the XML document is
// well-formed and gives the name back as text, the table keeps one line per row.

#include <gtest/gtest.h>

#include <QtCore/QXmlStreamReader>
#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "filelist/column_catalogue.h"
#include "filelist/export_writers.h"
#include "filelist/list_item.h"
#include "filelist/utf8_text.h"

namespace {

// Every single byte, the XML specials together, broken and overlong UTF-8, and random bytes.
std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (int b = 1; b < 256; ++b) names.push_back("a" + std::string(1, char(b)) + "b.mp3");
    names.push_back("<a&b>\"c'&amp;]]>.mp3");
    names.push_back("\xC0\xAF\xE0\x80\xAF\xED\xA0\x80\xF4\x90\x80\x80.mp3");
    names.push_back("\xEF\xBF\xBE\xEF\xBF\xBF\xC2\x85\xE2\x80\xA8.mp3");  // non-characters, NEL, LS
    std::mt19937 random(10);
    for (int i = 0; i < 300; ++i) {
        std::string name(1 + random() % 40, '\0');
        for (char& c : name) c = char(1 + random() % 255);
        std::replace(name.begin(), name.end(), '/', '_');
        names.push_back(name + ".mp3");
    }
    return names;
}

TEST(ExportNames, EveryNameKeepsTheXmlWellFormedAndTheTableInLines) {
    const CColumnCatalogue catalogue;
    const std::vector<int> columns = {0, 1, 7};
    std::vector<std::unique_ptr<LVItemData>> items;
    std::vector<const LVItemData*> rows;
    const std::vector<std::string> names = Names();
    for (const std::string& name : names) {
        items.push_back(MakeListItem("/music/" + name));
        items.back()->texts.quality = 2;
        items.back()->bScanned = true;
        rows.push_back(items.back().get());
    }

    QXmlStreamReader xml(QByteArray::fromStdString(BuildXmlExport(catalogue, columns, rows)));
    std::vector<std::string> read;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QStringLiteral("Nom"))
            read.push_back(xml.readElementText().toStdString());
    }
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString() << " at line "
                                 << xml.lineNumber();
    ASSERT_EQ(read.size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        // What a reader gets is valid text and no longer than the name shown.
        EXPECT_EQ(ValidUtf8(read[i]), read[i]) << i;
        EXPECT_EQ(Utf8Length(read[i]), Utf8Length(items[i]->strName)) << i;
    }

    const std::string table = BuildTextExport(catalogue, columns, rows);
    EXPECT_EQ(std::count(table.begin(), table.end(), '\n'), std::ptrdiff_t(names.size() + 2))
        << "header, rule and one line per row";
    EXPECT_EQ(std::count(table.begin(), table.end(), '\r'), std::ptrdiff_t(names.size() + 2));
    EXPECT_EQ(ValidUtf8(table), table);
}

}  // namespace
