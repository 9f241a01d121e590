// The window and the scanner order the same names the same way: the window sorts its items in
// the process with the list's comparison, tavlero-scan --sort Nom sorts the files it scanned.
// Run once in the locale the tests run in and once in a real language (see CMakeLists.txt).

#include <gtest/gtest.h>

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "cli_test_support.h"
#include "filelist/column_catalogue.h"
#include "filelist/item_compare.h"
#include "filelist/list_item.h"
#include "filelist/text_compare.h"
#include "filelist/utf8_text.h"

namespace {

// Case, accents, sharp s, punctuation, digits, scripts beyond Latin, characters beyond
// U+FFFF and after U+E000, a private-use one, and bytes that are no UTF-8 at all.
const std::vector<std::string> kNames = {
    "a.mp3",
    "B.mp3",
    "b b.mp3",
    "b-c.mp3",
    "bc.mp3",
    "_under.mp3",
    "[bracket].mp3",
    "10.mp3",
    "9.mp3",
    "Zebra.mp3",
    "\xC3\x89t\xC3\xA9.mp3",  // Été
    "eta.mp3",
    "\xC3\x84rger.mp3",  // Ärger
    "arg.mp3",
    "stra\xC3\x9F"
    "e.mp3",  // straße
    "strasse.mp3",
    "\xCE\xA3\xCE\x9F\xCE\xA6\xCE\x99\xCE\x91.mp3",  // ΣΟΦΙΑ
    "\xD0\xAF\xD0\xBD\xD0\xB0.mp3",                  // Яна
    "\xE4\xB8\xAD\xE6\x96\x87.mp3",                  // 中文
    "\xEF\xBC\xA6ull.mp3",                           // fullwidth F
    "\xF0\x9F\x98\x80 smile.mp3",                    // U+1F600
    "\xEE\x80\x80 private.mp3",                      // U+E000
    "\xFF\xFE odd.mp3",
    "\xC4\xB0stanbul.mp3",  // İstanbul
};

// The names in the order the window shows them, sorted by name.
std::vector<std::string> WindowOrder(const std::string& folder, bool reverse) {
    std::vector<std::unique_ptr<LVItemData>> items;
    for (const std::string& name : kNames) {
        items.push_back(MakeListItem(folder + "/" + name));
        items.back()->bScanned = true;
    }
    const CColumnCatalogue catalogue;
    SortItems(catalogue, SortOrder{kColumnName, reverse}, items.begin(), items.end());
    std::vector<std::string> names;
    for (const auto& item : items) names.push_back(item->strName);
    return names;
}

// The names in the order tavlero-scan --sort Nom writes them (paths as valid UTF-8).
std::vector<std::string> ScannerOrder(const std::string& folder, bool reverse) {
    std::vector<std::string> args = {"--format", "json", "--sort", "Nom"};
    if (reverse) args.push_back("--reverse");
    args.push_back(folder);
    const RunResult r = RunScan(args);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(r.out), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << r.out;
    std::vector<std::string> names;
    for (const QJsonValue v : doc.array()) {
        const std::string path = v.toObject()["path"].toString().toStdString();
        names.push_back(path.substr(folder.size() + 1));
    }
    return names;
}

TEST(SortOrder, WindowAndScannerOrderTheSameNamesTheSameWay) {
    // No two names compare equal, so there is exactly one right order to agree on.
    for (size_t i = 0; i < kNames.size(); ++i)
        for (size_t j = i + 1; j < kNames.size(); ++j)
            ASSERT_NE(CompareTextNoCase(ValidUtf8(kNames[i]), ValidUtf8(kNames[j])), 0)
                << kNames[i] << " | " << kNames[j];

    CTempDir tmp;
    for (const std::string& name : kNames) WriteFile(tmp / name, SyntheticStream(20, 0));
    for (bool reverse : {false, true}) {
        const std::vector<std::string> window = WindowOrder(tmp.Path(), reverse);
        ASSERT_EQ(window.size(), kNames.size());
        EXPECT_EQ(ScannerOrder(tmp.Path(), reverse), window) << (reverse ? "reverse" : "forward");
    }
}

// The run in a real language must really sort by it: accents with their base letter, not by
// code point after z as in the C locale.
TEST(SortOrder, TheLanguageOfTheRunIsInEffect) {
    const char* expected = std::getenv("TAVLERO_TEST_LANGUAGE_ORDER");
    if (!expected) GTEST_SKIP() << "run in the C locale";
    ASSERT_STREQ(expected, "de");
    EXPECT_LT(CompareTextNoCase("\xC3\x89t\xC3\xA9", "Zebra"), 0);
    EXPECT_LT(CompareTextNoCase("\xC3\x84rger", "Brot"), 0);
    EXPECT_GT(CompareTextNoCase("\xC3\x89t\xC3\xA9", "eta"), 0);
}

}  // namespace
