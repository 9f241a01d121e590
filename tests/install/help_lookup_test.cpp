// Where the help command finds help.html, and that the guide covers the program's own menus and
// option pages.

#include <gtest/gtest.h>

#include <QtCore/QUrl>
#include <algorithm>
#include <regex>
#include <set>

#include "app/command_table.h"
#include "app/help_address.h"
#include "tests/support/temp_folder.h"

namespace {

TEST(HelpLookup, BesideTheProgramFirstThenTheInstalledCopy) {
    const std::string installed = "/usr/share/tavlero/help.html";
    const struct {
        const char* executable;
        // The paths that count as existing in each case, so the lookup is tested without touching
        // the disk.
        std::set<std::string> present;
        const char* opened;
    } cases[] = {
        {"/home/u/build/app/tavlero",
         {"/home/u/build/app/help.html", installed},
         "file:///home/u/build/app/help.html"},
        {"/usr/bin/tavlero", {installed}, "file:///usr/share/tavlero/help.html"},
        {"/opt/my apps/tavlero", {"/opt/my apps/help.html"}, "file:///opt/my%20apps/help.html"},
        // Neither there: the one beside the program, so the browser says what is missing.
        {"/usr/bin/tavlero", {}, "file:///usr/bin/help.html"},
        {"tavlero", {installed}, "file:///usr/share/tavlero/help.html"},
    };
    for (const auto& c : cases) {
        // The lookup asks this function whether a file exists and gets its answer from the case's
        // set. With both copies present the one beside the program must win.
        const QUrl url = FindHelpDocument(c.executable, installed, [&](const std::string& path) {
            return c.present.count(path) == 1;
        });
        // Compared in encoded form, where the blank in "my apps" has to appear as %20.
        EXPECT_EQ(url.toString(QUrl::FullyEncoded).toStdString(), c.opened) << c.executable;
    }
    // A relative installed path is never taken: it would depend on the current folder.
    EXPECT_TRUE(FindHelpDocument("tavlero", "share/help.html", [](const std::string&) {
                    // Every path is said to exist, so the empty address can only come from
                    // refusing the relative paths and not from a missing file.
                    return true;
                }).isEmpty());
}

TEST(HelpDocument, NamesEveryMenuCommandAndOptionPage) {
    const std::string help =
        std::regex_replace(ReadBytes(TAVLERO_HELP_SOURCE), std::regex("\\s+"), " ");
    for (const MenuDesc& menu : MainMenu()) {
        for (const MenuEntry& item : menu.entries) {
            // Entries without a text have no name that the guide could mention.
            if (!item.text) continue;
            std::string text = item.text;
            // What follows the tab is cut off, since the guide's cell holds the name alone.
            // Without a tab, find returns npos and the whole text is kept.
            text = text.substr(0, text.find('\t'));
            // The ampersands mark the access keys and are not part of the visible name: "&Copier"
            // is looked up as "Copier".
            text.erase(std::remove(text.begin(), text.end(), '&'), text.end());
            EXPECT_NE(help.find("<td>" + text + "</td>"), std::string::npos) << text;
        }
    }
    // The pattern starts with the end of a quoted attribute, so the page name has to be the whole
    // text of a level-three heading that carries one, not just a mention in a paragraph.
    for (const char* page :
         {"Général", "Qualité", "Affichage des Colonnes", "Types de Fichiers lus", "Démarrage"})
        EXPECT_NE(help.find(std::string("\">") + page + "</h3>"), std::string::npos) << page;
    // These labels may stand anywhere in the guide. Its blanks were run together above, so a label
    // broken across two lines is still found.
    for (const char* text :
         {"Nombre de Trames à lire", "L'Encodeur est inconnu", "Le Scan par défaut est terminé",
          "Doubler la qualité par bitrate", "Disponibles", "Utilisées",
          "Ajuster automatiquement la taille des colonnes", "Ajouter", "Retirer",
          "Nouvelles extensions", "Chemin actuel", "Utiliser le plus récent"})
        EXPECT_NE(help.find(text), std::string::npos) << text;
}

}  // namespace
