/*
 * Checks the two exports of the file list, XML and fixed-width text, mostly by comparing the built
 * string with one written out by hand. Row makes an item with known texts and a chosen grade, a
 * vector of unique_ptr owns the items, and Rows lends plain pointers to the writers. Smaller tests
 * cover the steps behind the documents: grade words, tags from titles, escaping, padding and
 * cutting of cells, and the format chosen from a path. The escaping test also reads its document
 * back with Qt's XML reader.
 */
#include "filelist/export_writers.h"

#include <gtest/gtest.h>

#include <QString>
#include <QXmlStreamReader>

#include "filelist/utf8_text.h"
#include "item_fixtures.h"

namespace {

// Built on the first call and shared by the tests that follow; const keeps one test from changing
// a width or title under another.
const CColumnCatalogue& Catalogue() {
    static const CColumnCatalogue catalogue;
    return catalogue;
}

std::unique_ptr<LVItemData> Row(const std::string& name, int quality) {
    auto item = ScannedItem(name);
    FillDistinctTexts(*item);
    // Set after the fixture fill, so the grade asked for stands whatever the fill put there.
    item->texts.quality = quality;
    return item;
}

// The pointers are borrowed: the vector of items must outlive the export call that uses them.
std::vector<const LVItemData*> Rows(const std::vector<std::unique_ptr<LVItemData>>& items) {
    std::vector<const LVItemData*> rows;
    for (const auto& i : items) rows.push_back(i.get());
    return rows;
}

// ---- XML ----

TEST(XmlExport, EmptyListHoldsTheDeclarationAndTheRootOnly) {
    EXPECT_EQ(BuildXmlExport(Catalogue(), DefaultVisibleColumns(), {}),
              "<?xml version=\"1.0\"?>\r\n<tavelro>\r\n</tavelro>\r\n");
}

TEST(XmlExport, DefaultColumnsOneRow) {
    std::vector<std::unique_ptr<LVItemData>> items;
    items.push_back(Row("Intro.mp3", 2));
    // Tags are the column titles shortened by XmlTagForTitle, so "Bitrate (kbps)" becomes Bitrate,
    // and grade 2 is written as "good". Lines end in CR LF whatever the platform.
    EXPECT_EQ(BuildXmlExport(Catalogue(), DefaultVisibleColumns(), Rows(items)),
              "<?xml version=\"1.0\"?>\r\n"
              "<tavelro>\r\n"
              "\t<file>\r\n"
              "\t\t<Nom>Intro.mp3</Nom>\r\n"
              "\t\t<Codeur>Lame 3.97</Codeur>\r\n"
              "\t\t<Bitrate>192</Bitrate>\r\n"
              "\t\t<Trames>1000+</Trames>\r\n"
              "\t\t<Durée>00:03:25</Durée>\r\n"
              "\t\t<Taille>4,923,392</Taille>\r\n"
              "\t\t<Complet>maybe</Complet>\r\n"
              "\t\t<Qualité>good</Qualité>\r\n"
              "\t</file>\r\n"
              "</tavelro>\r\n");
}

TEST(XmlExport, ColumnOrderFollowsTheVisibleColumns) {
    std::vector<std::unique_ptr<LVItemData>> items;
    items.push_back(Row("a.mp3", 0));
    const std::string doc = BuildXmlExport(Catalogue(),
                                           {kColumnQuality, kColumnFrequency, kColumnReservoir,
                                            kColumnSyncErrors, kColumnMode, kColumnName},
                                           Rows(items));
    // The searched text runs from the opening to the closing file tag, so an extra, missing or
    // swapped column breaks the match. The name comes last because it is last in the list passed
    // in, though it is first in the catalogue.
    EXPECT_NE(doc.find("\t<file>\r\n"
                       "\t\t<Qualité>bad</Qualité>\r\n"
                       "\t\t<Fréq.>44100</Fréq.>\r\n"
                       "\t\t<Maxr>311</Maxr>\r\n"
                       "\t\t<Sync>0</Sync>\r\n"
                       "\t\t<Mode>joint stereo</Mode>\r\n"
                       "\t\t<Nom>a.mp3</Nom>\r\n"
                       "\t</file>\r\n"),
              std::string::npos)
        << doc;
}

TEST(ExportCellValue, QualityColumnHoldsTheGradeWord) {
    // Only 0, 1 and 2 have a word; a grade below or above that range gives an empty value.
    const std::pair<int, const char*> cases[] = {{0, "bad"}, {1, "fair"}, {2, "good"},
                                                 {-1, ""},   {3, ""},     {-7, ""}};
    for (const auto& [quality, word] : cases) {
        auto item = Row("a.mp3", quality);
        EXPECT_EQ(ExportCellValue(Catalogue(), kColumnQuality, *item), word) << quality;
        // The other columns keep their text.
        EXPECT_EQ(ExportCellValue(Catalogue(), kColumnEncoder, *item), "Lame 3.97");
    }
}

// Written and read differ where a character became an entity. Where a byte or character was
// replaced by U+FFFD both hold the replacement, so the original can't be recovered from the
// export.
struct EscapeCase {
    const char* what;
    std::string raw;
    std::string written;  // as it stands in the document
    std::string read;     // as an XML reader gives it back
};

// XML 1.0 allows tab but not the other control characters here, nor U+FFFF, so those become
// U+FFFD. The overlong slash is two invalid bytes and gives two replacements. Some literals are
// split because a hex escape takes every hex digit after it: "\xAF" directly followed by b would
// be read as one longer escape. The NUL is appended separately with an explicit count.
const EscapeCase kEscapeCases[] = {
    {"ampersand", "Simon & Garfunkel.mp3", "Simon &amp; Garfunkel.mp3", "Simon & Garfunkel.mp3"},
    {"angle brackets", "<b>old</b>.mp3", "&lt;b&gt;old&lt;/b&gt;.mp3", "<b>old</b>.mp3"},
    {"quotes stay", "it's \"live\".mp3", "it's \"live\".mp3", "it's \"live\".mp3"},
    {"entity-like text", "&amp;.mp3", "&amp;amp;.mp3", "&amp;.mp3"},
    {"CDATA end", "]]>.mp3", "]]&gt;.mp3", "]]>.mp3"},
    {"non-ASCII", "Café Ñandú 日本.mp3", "Café Ñandú 日本.mp3", "Café Ñandú 日本.mp3"},
    {"invalid UTF-8 bytes", "caf\xE9 \xFF.mp3", "caf\uFFFD \uFFFD.mp3", "caf\uFFFD \uFFFD.mp3"},
    {"overlong slash",
     "a\xC0\xAF"
     "b.mp3",
     "a\uFFFD\uFFFDb.mp3", "a\uFFFD\uFFFDb.mp3"},
    {"control characters",
     std::string("a\x01"
                 "b\x1B"
                 "c",
                 5) +
         std::string(1, '\0') + ".mp3",
     "a\uFFFDb\uFFFDc\uFFFD.mp3", "a\uFFFDb\uFFFDc\uFFFD.mp3"},
    {"tab kept", "a\tb.mp3", "a\tb.mp3", "a\tb.mp3"},
    {"noncharacter U+FFFF", "a\xEF\xBF\xBF.mp3", "a\uFFFD.mp3", "a\uFFFD.mp3"},
};

TEST(XmlExport, AnyFileNameKeepsTheDocumentWellFormed) {
    std::vector<std::unique_ptr<LVItemData>> items;
    for (const EscapeCase& c : kEscapeCases) {
        items.push_back(Row("x", 1));
        items.back()->strName = c.raw;  // the writer must cope even with raw bytes
        items.back()->texts.encoder = c.raw;
    }
    const std::string doc =
        BuildXmlExport(Catalogue(), {kColumnName, kColumnEncoder, kColumnQuality}, Rows(items));
    EXPECT_EQ(ValidUtf8(doc), doc) << "the document is valid UTF-8";

    for (const EscapeCase& c : kEscapeCases) {
        // Including both tags in the search pins the whole value, so text left over before or
        // after the escaped name would not match.
        EXPECT_NE(doc.find("\t\t<Nom>" + c.written + "</Nom>\r\n"), std::string::npos) << c.what;
    }

    QXmlStreamReader xml(QByteArray::fromStdString(doc));
    std::vector<std::string> names;
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement &&
            xml.name() == QStringLiteral("Nom")) {
            names.push_back(xml.readElementText().toStdString());
        }
    }
    // atEnd() also turns true on a parse error, so the loop may have stopped early; only this
    // check tells a complete read from a broken document.
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    ASSERT_EQ(names.size(), std::size(kEscapeCases));
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(names[i], kEscapeCases[i].read) << kEscapeCases[i].what;
    }
}

TEST(XmlExport, ValuesAreWrittenWhole) {
    // Far beyond the 30 characters at which the text export cuts a cell; the XML has no such
    // limit.
    const std::string longName(300, 'n');
    std::vector<std::unique_ptr<LVItemData>> items;
    items.push_back(Row(longName + ".mp3", 1));
    const std::string doc = BuildXmlExport(Catalogue(), {kColumnName}, Rows(items));
    EXPECT_NE(doc.find("<Nom>" + longName + ".mp3</Nom>"), std::string::npos);
}

TEST(XmlTagForTitle, RuleForBlanks) {
    // The cases fit one rule: take what follows the last blank if it starts with an ASCII letter
    // or digit, otherwise what precedes the first blank. "Stereo Mode" gives Mode; "Taille
    // (bytes)" has a bracket after the blank and gives Taille; "Nom " has nothing after it and
    // gives Nom; "x éa" falls back to x because é is not ASCII.
    const std::pair<const char*, const char*> cases[] = {
        {"Type", "Type"},
        {"Nom ", "Nom"},
        {"Stereo Mode", "Mode"},
        {"Taille (bytes)", "Taille"},
        {"Index    ", "Index"},
        {"Réservoir Maxr", "Maxr"},
        {"Durée  (h:m:s)", "Durée"},
        {"a b 9x", "9x"},
        {"a b _x", "a"},
        {"x éa", "x"},
        {" lead", "lead"},
        {"", ""},
    };
    for (const auto& [title, tag] : cases) EXPECT_EQ(XmlTagForTitle(title), tag) << title;
}

// ---- fixed-width text ----

std::string Pad(const std::string& s, std::size_t chars) {
    // The caller counts the characters, because s.size() counts bytes: "Durée  (h:m:s)" is 14
    // characters but 15 bytes. The count must not exceed 30, or the unsigned subtraction wraps
    // round.
    return s + std::string(30 - chars, ' ');
}

TEST(TextExport, EmptyListHoldsTheHeaderAndRuleLines) {
    const std::string doc = BuildTextExport(Catalogue(), DefaultVisibleColumns(), {});
    const std::string header = Pad("Nom ", 4) + Pad("Codeur (estim°)", 15) +
                               Pad("Bitrate (kbps)", 14) + Pad("Trames", 6) +
                               Pad("Durée  (h:m:s)", 14) + Pad("Taille (bytes)", 14) +
                               Pad("Complet ", 8) + Pad("Qualité", 7) + "\r\n";
    // Each title is underlined by as many dashes as it has characters, trailing blanks included:
    // four for "Nom ", eight for "Complet ".
    const std::string rule = Pad("----", 4) + Pad(std::string(15, '-'), 15) +
                             Pad(std::string(14, '-'), 14) + Pad("------", 6) +
                             Pad(std::string(14, '-'), 14) + Pad(std::string(14, '-'), 14) +
                             Pad("--------", 8) + Pad("-------", 7) + "\r\n";
    EXPECT_EQ(doc, header + rule);
}

TEST(TextExport, OneRowPerItemInFixedColumns) {
    std::vector<std::unique_ptr<LVItemData>> items;
    items.push_back(Row("Intro.mp3", 2));
    items.push_back(Row("Outro.mp3", -1));
    const std::vector<int> columns = {kColumnName, kColumnQuality, kColumnSize};
    const std::string doc = BuildTextExport(Catalogue(), columns, Rows(items));
    // A grade of -1 leaves 30 blanks, so the size in the second row still starts at the same place
    // as in the first.
    const std::string expected = Pad("Nom ", 4) + Pad("Qualité", 7) + Pad("Taille (bytes)", 14) +
                                 "\r\n" + Pad("----", 4) + Pad("-------", 7) +
                                 Pad(std::string(14, '-'), 14) + "\r\n" + Pad("Intro.mp3", 9) +
                                 Pad("good", 4) + Pad("4,923,392", 9) + "\r\n" +
                                 Pad("Outro.mp3", 9) + Pad("", 0) + Pad("4,923,392", 9) + "\r\n";
    EXPECT_EQ(doc, expected);
}

struct CellCase {
    const char* what;
    std::string value;
    std::string cell;
};

// Up to 30 characters a value is padded; from 31 on, its first 27 are kept and three dots bring it
// back to 30. Counting is by code point, so three four-byte notes get 27 blanks. Unlike the XML
// export, a tab is replaced here, as is a line break, since either would upset the columns; of an
// escape sequence only the escape character goes and "[2J" stays as text.
const CellCase kCellCases[] = {
    {"empty", "", std::string(30, ' ')},
    {"short", "abc", "abc" + std::string(27, ' ')},
    {"exactly 30: no blank after it", std::string(30, 'x'), std::string(30, 'x')},
    {"31: cut to 27 and dots", std::string(31, 'x'), std::string(27, 'x') + "..."},
    {"long name", "A very long file name of a live recording.mp3",
     "A very long file name of a ..."},
    {"30 accented letters are 30 characters",
     [] {
         std::string s;
         for (int i = 0; i < 30; ++i) s += "é";
         return s;
     }(),
     [] {
         std::string s;
         for (int i = 0; i < 30; ++i) s += "é";
         return s;
     }()},
    {"cut counts characters",
     [] {
         std::string s;
         for (int i = 0; i < 40; ++i) s += "ü";
         return s;
     }(),
     [] {
         std::string s;
         for (int i = 0; i < 27; ++i) s += "ü";
         return s + "...";
     }()},
    {"four-byte characters", "🎵🎵🎵", "🎵🎵🎵" + std::string(27, ' ')},
    {"line break, tab and escape in a name keep the table's lines", "a\nb\tc\x1B[2Jd",
     "a\uFFFDb\uFFFDc\uFFFD[2Jd" + std::string(20, ' ')},
    {"invalid byte is one character",
     "a\xFF"
     "b",
     "a\uFFFDb" + std::string(27, ' ')},
};

TEST(TextExport, CellsArePaddedOrCutByCharacters) {
    for (const CellCase& c : kCellCases) {
        const std::string cell = FixedWidthCell(c.value, 30);
        EXPECT_EQ(cell, c.cell) << c.what;
        // Checks the width apart from the expected text, so a miscounted blank in the table above
        // can't pass unnoticed.
        EXPECT_EQ(Utf8Length(cell), 30u) << c.what;
    }
}

TEST(TextExport, LongValueTouchesTheNextColumn) {
    std::vector<std::unique_ptr<LVItemData>> items;
    items.push_back(Row("0123456789012345678901234567890123456789.mp3", 1));
    const std::string doc =
        BuildTextExport(Catalogue(), {kColumnName, kColumnEncoder}, Rows(items));
    // The 44-character name is cut to 27 digits and three dots, which fill the cell exactly, so
    // the encoder follows with no blank between. Its 9 characters then take 21 blanks.
    EXPECT_NE(
        doc.find("\r\n012345678901234567890123456...Lame 3.97" + std::string(21, ' ') + "\r\n"),
        std::string::npos)
        << doc;
}

TEST(TextExport, ReorderedColumnsReorderTheTable) {
    std::vector<std::unique_ptr<LVItemData>> items;
    items.push_back(Row("a.mp3", 0));
    const std::string ab = BuildTextExport(Catalogue(), {kColumnVbr, kColumnIndex}, Rows(items));
    const std::string ba = BuildTextExport(Catalogue(), {kColumnIndex, kColumnVbr}, Rows(items));
    // The first 60 bytes are the two header cells of 30; both titles are ASCII, so bytes and
    // characters agree here.
    EXPECT_EQ(ab.substr(0, 60), Pad("Vbr", 3) + Pad("Index    ", 9));
    EXPECT_EQ(ba.substr(0, 60), Pad("Index    ", 9) + Pad("Vbr", 3));
}

TEST(ExportFormatForPath, OnlyExactLowerCaseExtensions) {
    // Only the end of the last path component counts: "list.tar.xml" is XML, a directory named
    // "u.xml" decides nothing, and a bare ".xml" is accepted.
    const std::pair<const char*, ExportFormat> cases[] = {
        {"/home/u/list.xml", ExportFormat::Xml},
        {"/home/u/list.txt", ExportFormat::Text},
        {"list.tar.xml", ExportFormat::Xml},
        {"/home/u/list.XML", ExportFormat::Unrecognized},
        {"/home/u/list.Txt", ExportFormat::Unrecognized},
        {"/home/u/list", ExportFormat::Unrecognized},
        {"/home/u.xml/list", ExportFormat::Unrecognized},
        {"/home/u/list.csv", ExportFormat::Unrecognized},
        {".xml", ExportFormat::Xml},
    };
    for (const auto& [path, format] : cases) EXPECT_EQ(ExportFormatForPath(path), format) << path;
}

}  // namespace
