// The main frame's and the view's rules that need no window: the splitter's clamping and share,
// the remembered placement, the command table and the help document's address.

#include <gtest/gtest.h>

#include <QtCore/QUrl>
#include <optional>
#include <string>
#include <vector>

#include "app/command_table.h"
#include "app/help_address.h"
#include "app/pane_routing.h"
#include "app/splitter_layout.h"
#include "app/window_placement.h"
#include "platform/command_ids.h"

namespace {

// The left limit tests against minimum + edge (22) but yields the bare minimum, so 21 moves back
// to 20 while 22 stays. The right limit is width - bar - edge - minimum: 1000 - 4 - 2 - 20 = 974.
// It has the last word: in a width of 30 it is 4, and the result is 4 although that is below the
// minimum pane.
TEST(SplitterLayoutTest, ClampsToThePanesMinimumSize) {
    const SplitterMetrics m{20, 4, 2};  // minimum pane, bar, edge
    struct Case {
        int pos, width, expected;
    } cases[] = {
        {140, 1000, 140},                                     // fits
        {21, 1000, 20},                                       // below minimum + edge
        {22, 1000, 22},                                       // exactly minimum + edge
        {0, 1000, 20},    {-50, 1000, 20}, {975, 1000, 974},  // beyond width - bar - edge - minimum
        {974, 1000, 974}, {140, 100, 74},  // a view too narrow for 140: as far right as allowed
        {140, 30, 4},                      // narrower than both panes: the right limit still wins
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClampSplitterPos(c.pos, c.width, m), c.expected) << c.pos << " in " << c.width;
}

// The share is in ten-thousandths of the width: 140 of 1000 gives 1400, and 1400 of 2000 gives
// 280. A width of zero or less yields 0 instead of a division. Going back has to round: 3333 of 3
// is 0.9999, which truncation would turn into 0 rather than 1.
TEST(SplitterLayoutTest, TheShareKeepsTheLeftPaneProportional) {
    EXPECT_EQ(ShareFromPos(140, 1000), 1400);
    EXPECT_EQ(ShareFromPos(140, 0), 0);
    EXPECT_EQ(ShareFromPos(140, -5), 0);
    EXPECT_EQ(ShareFromPos(1, 3), 3333);
    EXPECT_EQ(PosFromShare(1400, 2000), 280);
    EXPECT_EQ(PosFromShare(3333, 3), 1);
    EXPECT_EQ(PosFromShare(1500, 5), 1) << "rounded to the nearest pixel";
    EXPECT_EQ(PosFromShare(0, 800), 0);
    // Widening then narrowing again comes back to the same bar.
    for (int pos : {1, 140, 333, 799})
        EXPECT_NEAR(PosFromShare(ShareFromPos(pos, 800), 800), pos, 1) << pos;
}

// One window event to replay. UserMovesTo goes to OnMovingOrSizing, the other kinds go to OnSize
// with the matching SizeKind.
struct PlacementStep {
    enum Kind { UserMovesTo, Maximize, Minimize, Restore } kind;
    WindowRect current;  // the window's rectangle when the step happens
};

// The four numbers are left, top, right and bottom, not a position and a size: 1000 - 10 gives the
// width 990 and 600 - 50 the height 550.
TEST(WindowPlacementTest, StartsAtTheDefaultRectangle) {
    CWindowPlacement placement;
    EXPECT_EQ(placement.m_rcWindow, (WindowRect{10, 50, 1000, 600}));
    EXPECT_EQ(placement.m_rcWindow.width(), 990);
    EXPECT_EQ(placement.m_rcWindow.height(), 550);
    EXPECT_EQ(placement.m_nMaximize, 0);
}

// The stored rectangle is the one for the normal state, so maximizing sets only the flag and
// minimizing changes neither. What Restore does depends on that flag: when it is set, the flag is
// cleared and the stored rectangle is returned for the window to move to; when it is clear, the
// current rectangle is stored and nothing is returned.
TEST(WindowPlacementTest, KeepsTheNormalRectangleAcrossMaximizeMinimizeAndRestore) {
    const WindowRect normal{100, 80, 900, 700};
    const WindowRect screen{0, 0, 1920, 1080};
    // Far off the screen, as Windows places minimized windows. Were it stored, the window would
    // come back where nobody can see it.
    const WindowRect icon{-32000, -32000, -31840, -31970};
    struct Case {
        const char* name;
        std::vector<PlacementStep> steps;
        WindowRect rect;
        int maximize;
        std::optional<WindowRect> lastMove;  // where the last step moved the window, if it did
    } cases[] = {
        {"UserMove", {{PlacementStep::UserMovesTo, normal}}, normal, 0, std::nullopt},
        {"MaximizeKeepsTheOldRectangle",
         {{PlacementStep::UserMovesTo, normal}, {PlacementStep::Maximize, screen}},
         normal,
         1,
         std::nullopt},
        {"RestoreFromMaximizedMovesBack",
         {{PlacementStep::UserMovesTo, normal},
          {PlacementStep::Maximize, screen},
          {PlacementStep::Restore, screen}},
         normal,
         0,
         normal},
        {"MinimizeChangesNothing",
         {{PlacementStep::UserMovesTo, normal}, {PlacementStep::Minimize, icon}},
         normal,
         0,
         std::nullopt},
        {"MinimizedWhileMaximizedStaysMaximized",
         {{PlacementStep::UserMovesTo, normal},
          {PlacementStep::Maximize, screen},
          {PlacementStep::Minimize, icon}},
         normal,
         1,
         std::nullopt},
        {"ARestoredResizeIsTaken",
         {{PlacementStep::UserMovesTo, normal}, {PlacementStep::Restore, {5, 5, 505, 405}}},
         {5, 5, 505, 405},
         0,
         std::nullopt},
    };
    for (const Case& c : cases) {
        // A fresh object for each case, since both the rectangle and the flag carry over from step
        // to step.
        CWindowPlacement placement;
        std::optional<WindowRect> moved;
        for (const PlacementStep& step : c.steps) {
            switch (step.kind) {
                case PlacementStep::UserMovesTo:
                    placement.OnMovingOrSizing(step.current);
                    // This handler's outcome is not a move request, so a value left by an earlier
                    // step is cleared: `moved` must speak for the last step only.
                    moved.reset();
                    break;
                case PlacementStep::Maximize:
                    moved = placement.OnSize(SizeKind::Maximized, step.current);
                    break;
                case PlacementStep::Minimize:
                    moved = placement.OnSize(SizeKind::Minimized, step.current);
                    break;
                case PlacementStep::Restore:
                    moved = placement.OnSize(SizeKind::Restored, step.current);
                    break;
            }
        }
        EXPECT_EQ(placement.m_rcWindow, c.rect) << c.name;
        EXPECT_EQ(placement.m_nMaximize, c.maximize) << c.name;
        EXPECT_EQ(moved, c.lastMove) << c.name;
    }
}

// The edges count as inside, and QRect's right edge is left + width - 1: x 239 is still the tree,
// 240 is the list. The list is the answer for every other point, even one outside both panes such
// as (-5, -5).
TEST(PaneRoutingTest, TheTreeOnlyWhenTheCursorIsInsideIt) {
    const QRect tree(100, 200, 140, 300);  // x 100..239, y 200..499
    struct Case {
        QPoint cursor;
        Pane pane;
    } cases[] = {{{100, 200}, Pane::Tree}, {{239, 499}, Pane::Tree}, {{240, 300}, Pane::List},
                 {{150, 500}, Pane::List}, {{99, 300}, Pane::List},  {{-5, -5}, Pane::List}};
    for (const Case& c : cases)
        EXPECT_EQ(PaneAt(tree, c.cursor), c.pane) << c.cursor.x() << "," << c.cursor.y();
    EXPECT_EQ(PaneAt(QRect(), QPoint(0, 0)), Pane::List)
        << "a tree of no size is never under the cursor";
}

// The menus are flattened into one list of lines, so a missing, added or moved item shows up in a
// single comparison. An entry with id 0 is a separator and becomes "---"; the part of a text after
// the TAB is the key shown beside the item.
TEST(CommandTableTest, MenusHoldTheItemsInOrder) {
    std::vector<std::string> listing;
    for (const MenuDesc& menu : MainMenu()) {
        listing.push_back(std::string("[") + menu.title + "]");
        for (const MenuEntry& entry : menu.entries)
            listing.push_back(entry.id == 0 ? std::string("---")
                                            : std::to_string(entry.id) + " " + entry.text);
    }
    const std::vector<std::string> expected = {
        "[&Fichier]",
        "32788 &Exporter",
        "---",
        "57665 Q&uitter",
        "[&Edition]",
        "57635 Cou&per\tCtrl+X",
        "57634 &Copier\tCtrl+C",
        "57637 &Coller\tCtrl+V",
        "---",
        "32783 &Supprimer\tDel",
        "32784 &Renommer\tF2",
        "32791 &Sélectionner Tout\tCtrl+A",
        "32795 D&ésélectionner\tCtrl+D",
        "---",
        "32805 &Analyser le spectre",
        "[&Affichage]",
        "59392 &Barre d'Outils",
        "59393 &Barre d'Etat",
        "---",
        "32776 &Raffraîchir\tF5",
        "32799 Inclure les &sous-dossiers",
        "[&Options]",
        "32772 &Configuration\tCtrl+P",
        "[&Aide]",
        "57670 Do&cumentation",
        "32797 &Contribuer",
        "---",
        "57664 &A propos d'Tavlero...",
    };
    EXPECT_EQ(listing, expected);
}

// Zeros in the button list are separators, so 32776, 32780 and 32799 form one group. The order of
// buttons and of keys is compared too, not just their presence.
TEST(CommandTableTest, ToolbarAndKeys) {
    // The sub-folder toggle joined the stop button's group.
    EXPECT_EQ(ToolbarButtons(), (std::vector<int>{32788, 0, 57635, 57634, 57637, 0, 32776, 32780,
                                                  32799, 0, 32772, 0, 57664}));
    // The keys are copied into std::string so that the comparison looks at the characters; two
    // `const char*` would be compared by address.
    std::vector<std::pair<int, std::string>> keys;
    for (const KeyBinding& key : KeyBindings()) keys.emplace_back(key.id, key.keys);
    const std::vector<std::pair<int, std::string>> expected = {
        {57635, "Ctrl+X"}, {57634, "Ctrl+C"}, {57637, "Ctrl+V"},   {32784, "F2"},
        {32791, "Ctrl+A"}, {32795, "Ctrl+D"}, {32776, "F5"},       {32780, "Esc"},
        {32772, "Ctrl+P"}, {32796, "Tab"},    {32798, "Shift+Tab"}};
    EXPECT_EQ(keys, expected) << "Delete belongs to the list, not to the frame";
}

// The desktop's usual keys go on commands that have no key of their own, so none is taken from
// another command.
TEST(CommandTableTest, DesktopKeysQuitAndHelpBesideTheOthers) {
    std::vector<std::pair<int, std::string>> keys;
    for (const KeyBinding& key : DesktopKeyBindings()) keys.emplace_back(key.id, key.keys);
    EXPECT_EQ(keys, (std::vector<std::pair<int, std::string>>{{ID_APP_EXIT, "Ctrl+Q"},
                                                              {ID_HELP_DOCUMENTS, "F1"}}));
    // Each desktop key is held against each frame key, for the command as well as for the key. A
    // key bound twice would be ambiguous, and Qt then triggers neither action.
    for (const KeyBinding& desktop : DesktopKeyBindings())
        for (const KeyBinding& other : KeyBindings()) {
            EXPECT_NE(desktop.id, other.id) << desktop.keys;
            EXPECT_STRNE(desktop.keys, other.keys);
        }
}

// The texts are compared exactly, so the blank at the end of some prompts is part of what is
// expected. A command without a text gives an empty string: ID_SWITCH_PANE has neither prompt nor
// tip, ID_LOGGING has only a prompt.
TEST(CommandTableTest, PromptsAndToolTipsAreTheStringTableTexts) {
    struct Case {
        int id;
        const char* prompt;
        const char* tip;
    } cases[] = {
        {ID_OPTIONS, "Configuration des options de Tavlero ", "Options"},
        {ID_VIEW_REFRESH, "Raffraîchir l'explorateur de Tavlero", "Raffraîchir"},
        {ID_STOP_SCAN, "Arrêter le Scan", "Arrêt"},
        {ID_LOGGING, "Voir l'historique des actions...", ""},
        {ID_EDIT_DELETE, "Supprime la sélection ", "Supprimer"},
        {ID_EDIT_RENAME, "Renomme la sélection", "Renommer"},
        {ID_FILE_EXPORT, "Copie les infos actuelles dans un fichier texte ", "Exporter"},
        {ID_EDIT_SELECT_ALL, "Sélectionne tout ", "Sélectionner Tout"},
        {ID_EDIT_DESELECT, "Désélectionne ", "Désélectionner"},
        {ID_EDIT_SPECTRUM, "Analyse le spectre de la sélection, ou de toute la liste",
         "Analyser le spectre"},
        {ID_EDIT_COPY, "Copie le document actif vers le presse-papier", "Copier"},
        {ID_EDIT_CUT, "Coupe le document actif vers le presse-papier", "Couper"},
        {ID_EDIT_PASTE, "Colle la copie", "Coller"},
        {ID_APP_ABOUT, "Informations sur le programme", "A propos de"},
        {ID_APP_EXIT, "Quitte Tavlero", "Quitter"},
        {ID_HELP_DOCUMENTS, "Lire les documents locaux", ""},
        {ID_VIEW_TOOLBAR, "Montre/Cache la Barre d'outils", "Toggle ToolBar"},
        {ID_VIEW_STATUS_BAR, "Montre/Cache la Barre d'état", "Toggle StatusBar"},
        {ID_SWITCH_PANE, "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StatusPrompt(c.id), c.prompt) << c.id;
        EXPECT_EQ(ToolTip(c.id), c.tip) << c.id;
    }
    EXPECT_EQ(ToolTip(ID_HELP_DONATE), "Contribution");
    // Only the presence of this prompt is checked, so its wording can change without touching the
    // test.
    EXPECT_FALSE(StatusPrompt(ID_HELP_DONATE).empty());
    EXPECT_STREQ(kIdleStatusText, "Prêt");
    EXPECT_STREQ(kMainCaption, "Tavlero");
}

TEST(HelpAddressTest, PointsAtHelpHtmlBesideTheProgramWithEncodedBlanks) {
    struct Case {
        std::string executable;
        std::string address;
    } cases[] = {
        {"/usr/bin/tavlero", "file:///usr/bin/help.html"},
        {"/opt/my apps/Tav lero/tavlero", "file:///opt/my%20apps/Tav%20lero/help.html"},
        {"/opt/50%/#1/tavlero", "file:///opt/50%25/%231/help.html"},
        {"/tavlero", "file:///help.html"},
        {"tavlero", ""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HelpDocumentUrl(c.executable).toString(QUrl::FullyEncoded).toStdString(),
                  c.address)
            << c.executable;
}

}  // namespace
