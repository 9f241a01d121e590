// The help document and the man page against the real program: every option of tavlero-scan,
// every column with its id and name, and links that lead somewhere.

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

#include "cli/scan_options.h"
#include "filelist/column_catalogue.h"
#include "filelist/export_writers.h"
#include "tests/support/temp_folder.h"

namespace {

// Blanks run together, as a browser shows them.
std::string Collapsed(const std::string& text) {
    // A sentence or cell broken over several source lines can then be found as one: a line break
    // followed by four blanks becomes a single blank.
    return std::regex_replace(text, std::regex("\\s+"), " ");
}

std::string Trimmed(std::string text) {
    // For "Nom " the last other character is at 2, so erasing starts at 3. A text of blanks alone
    // gives npos, which wraps to 0 when 1 is added, and everything is erased.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

// Every option the scanner's own help names: "-r", "--recursive", ...
std::set<std::string> ScannerOptions() {
    std::set<std::string> options;
    const std::string usage = UsageText();
    // The first group asks for the start, a blank or a comma before the hyphen, so the one inside
    // "tavlero-scan" is not taken for an option. The second group is the option itself; "-r,
    // --recursive" gives both spellings.
    const std::regex option("(^|[ ,])(--?[A-Za-z][A-Za-z-]*)");
    for (auto it = std::sregex_iterator(usage.begin(), usage.end(), option);
         it != std::sregex_iterator(); ++it)
        options.insert((*it)[2]);
    return options;
}

// How roff writes an option: every hyphen escaped.
std::string RoffOption(const std::string& option) {
    // "--recursive" becomes "\-\-recursive", the form searched for in the man page source.
    return std::regex_replace(option, std::regex("-"), "\\-");
}

TEST(HelpDocument, DescribesEveryOptionOfTheScanner) {
    const std::string help = ReadBytes(TAVLERO_HELP_SOURCE);
    ASSERT_FALSE(help.empty());
    const std::set<std::string> options = ScannerOptions();
    // An empty or badly read option list would let the loop below pass without checking anything.
    ASSERT_GE(options.size(), 20u) << "the scanner's help was read";
    for (const std::string& option : options)
        EXPECT_NE(help.find("<code>" + option + "</code>"), std::string::npos) << option;
}

TEST(ManPage, DescribesEveryOptionOfTheScanner) {
    const std::string page = ReadBytes(TAVLERO_MAN_PAGE);
    ASSERT_FALSE(page.empty());
    for (const std::string& option : ScannerOptions())
        EXPECT_NE(page.find(RoffOption(option)), std::string::npos) << option;
    EXPECT_NE(page.find(".TH TAVLERO-SCAN 1"), std::string::npos);
}

TEST(HelpDocument, NamesEveryColumnWithItsTitleIdAndName) {
    const std::string help = Collapsed(ReadBytes(TAVLERO_HELP_SOURCE));
    // Left uncollapsed, because the table rows checked below are separated by tabs, which
    // collapsing would turn into blanks.
    const std::string page = ReadBytes(TAVLERO_MAN_PAGE);
    const CColumnCatalogue catalogue;
    for (int id : catalogue.Order()) {
        const std::string title = Trimmed(catalogue.GetColumnTitle(id));
        // The expected name is computed from the title rather than typed here, so a renamed column
        // makes the test fail until both documents follow.
        const std::string name = XmlTagForTitle(title);
        EXPECT_NE(help.find("<td>" + Collapsed(title) + "</td>"), std::string::npos) << title;
        // Id and name must stand in neighbouring cells with nothing between them, which ties the
        // name to the right id.
        EXPECT_NE(help.find("<td>" + std::to_string(id) + "</td><td>" + name + "</td>"),
                  std::string::npos)
            << id << " " << name;
        EXPECT_NE(page.find(std::to_string(id) + "\t" + name + "\t"), std::string::npos)
            << id << " " << name;
    }
}

TEST(HelpDocument, EveryLinkInsideItLeadsToAPlaceInIt) {
    const std::string help = ReadBytes(TAVLERO_HELP_SOURCE);
    // Doubles as the check for duplicates: insert reports false when an id was already there,
    // since a link to it would be ambiguous.
    std::set<std::string> ids;
    const std::regex id("id=\"([^\"]+)\"");
    for (auto it = std::sregex_iterator(help.begin(), help.end(), id); it != std::sregex_iterator();
         ++it)
        EXPECT_TRUE(ids.insert((*it)[1]).second) << "twice: " << (*it)[1];
    // The target may be empty in this pattern, so a bare "#" is examined too. It fails, because
    // the ids collected above have at least one character.
    const std::regex link("href=\"#([^\"]*)\"");
    int links = 0;
    for (auto it = std::sregex_iterator(help.begin(), help.end(), link);
         it != std::sregex_iterator(); ++it, ++links)
        EXPECT_EQ(ids.count((*it)[1]), 1u) << "#" << (*it)[1];
    // Guards against a pattern that matches nothing, with which the loop would pass unnoticed.
    EXPECT_GT(links, 10);
    EXPECT_NE(help.find("<meta charset=\"utf-8\">"), std::string::npos);
}

}  // namespace
