/*
 * Holds the main frame's commands as constant tables joined by command id. The frame's build steps
 * walk them: MainMenu gives the actions of the menu bar, ToolbarButtons places some of them on the
 * toolbar, the two key tables attach shortcuts, and CommandText supplies prompts and tooltips. An
 * id in the toolbar or key tables must have an action by then, from the menu or from the frame's
 * short list of extra commands. The texts are untranslated catalogue keys, so a changed letter or
 * blank needs the same change in the catalogue.
 */
#include "app/command_table.h"

#include <map>

#include "platform/command_ids.h"
#include "platform/runtime/window_text.h"

const std::vector<MenuDesc>& MainMenu() {
    // Built on the first call and kept for the program's life, so callers may hold the reference.
    // The part after a TAB is for display; the key itself works through KeyBindings, and the two
    // have to be changed together. Del has no entry there.
    static const std::vector<MenuDesc> menu = {
        {WINDOW_TEXT("MainFrame", "&Fichier"),
         {{ID_FILE_EXPORT, WINDOW_TEXT("MainFrame", "&Exporter")},
          {0, nullptr},
          {ID_APP_EXIT, WINDOW_TEXT("MainFrame", "Q&uitter")}}},
        {WINDOW_TEXT("MainFrame", "&Edition"),
         {{ID_EDIT_CUT, WINDOW_TEXT("MainFrame", "Cou&per\tCtrl+X")},
          {ID_EDIT_COPY, WINDOW_TEXT("MainFrame", "&Copier\tCtrl+C")},
          {ID_EDIT_PASTE, WINDOW_TEXT("MainFrame", "&Coller\tCtrl+V")},
          {0, nullptr},
          {ID_EDIT_DELETE, WINDOW_TEXT("MainFrame", "&Supprimer\tDel")},
          {ID_EDIT_RENAME, WINDOW_TEXT("MainFrame", "&Renommer\tF2")},
          {ID_EDIT_SELECT_ALL, WINDOW_TEXT("MainFrame", "&Sélectionner Tout\tCtrl+A")},
          {ID_EDIT_DESELECT, WINDOW_TEXT("MainFrame", "D&ésélectionner\tCtrl+D")},
          {0, nullptr},
          {ID_EDIT_SPECTRUM, WINDOW_TEXT("MainFrame", "&Analyser le spectre")}}},
        {WINDOW_TEXT("MainFrame", "&Affichage"),
         {{ID_VIEW_TOOLBAR, WINDOW_TEXT("MainFrame", "&Barre d'Outils")},
          {ID_VIEW_STATUS_BAR, WINDOW_TEXT("MainFrame", "&Barre d'Etat")},
          {0, nullptr},
          {ID_VIEW_REFRESH, WINDOW_TEXT("MainFrame", "&Raffraîchir\tF5")},
          {ID_VIEW_SUBFOLDERS, WINDOW_TEXT("MainFrame", "Inclure les &sous-dossiers")}}},
        {WINDOW_TEXT("MainFrame", "&Options"),
         {{ID_OPTIONS, WINDOW_TEXT("MainFrame", "&Configuration\tCtrl+P")}}},
        {WINDOW_TEXT("MainFrame", "&Aide"),
         {{ID_HELP_DOCUMENTS, WINDOW_TEXT("MainFrame", "Do&cumentation")},
          {ID_HELP_DONATE, WINDOW_TEXT("MainFrame", "&Contribuer")},
          {0, nullptr},
          {ID_APP_ABOUT, WINDOW_TEXT("MainFrame", "&A propos d'Tavlero...")}}},
    };
    return menu;
}

const std::vector<int>& ToolbarButtons() {
    // Separators take no image, so the nine buttons use images 0 to 8 of the frame's
    // kToolbarImages: export is 0, and cut is 1 although it is the third entry here. Inserting or
    // moving a button needs the same change in that array.
    static const std::vector<int> buttons = {ID_FILE_EXPORT,     0, ID_EDIT_CUT,     ID_EDIT_COPY,
                                             ID_EDIT_PASTE,      0, ID_VIEW_REFRESH, ID_STOP_SCAN,
                                             ID_VIEW_SUBFOLDERS, 0, ID_OPTIONS,      0,
                                             ID_APP_ABOUT};
    return buttons;
}

// An id should appear once: the frame calls setShortcut, which replaces an earlier key, so a
// second entry here or in DesktopKeyBindings, applied after this table, would push out the first.
const std::vector<KeyBinding>& KeyBindings() {
    // Delete is the list's own key, not a command of the frame.
    static const std::vector<KeyBinding> keys = {
        {ID_EDIT_CUT, "Ctrl+X"},
        {ID_EDIT_COPY, "Ctrl+C"},
        {ID_EDIT_PASTE, "Ctrl+V"},
        {ID_EDIT_RENAME, "F2"},
        {ID_EDIT_SELECT_ALL, "Ctrl+A"},
        {ID_EDIT_DESELECT, "Ctrl+D"},
        {ID_VIEW_REFRESH, "F5"},
        {ID_STOP_SCAN, "Esc"},
        {ID_OPTIONS, "Ctrl+P"},
        {ID_SWITCH_PANE, "Tab"},
        {ID_SWITCH_PANE_BACK, "Shift+Tab"},
    };
    return keys;
}

const std::vector<KeyBinding>& DesktopKeyBindings() {
    static const std::vector<KeyBinding> keys = {
        {ID_APP_EXIT, "Ctrl+Q"},
        {ID_HELP_DOCUMENTS, "F1"},
    };
    return keys;
}

std::string CommandText(int id) {
    // Ids missing here, such as the pane switch commands, get an empty text. The blanks before
    // some line breaks belong to the catalogue keys and stay in the prompt.
    static const std::map<int, const char*> texts = {
        {ID_OPTIONS, WINDOW_TEXT("MainFrame", "Configuration des options de Tavlero \nOptions")},
        {ID_VIEW_REFRESH,
         WINDOW_TEXT("MainFrame", "Raffraîchir l'explorateur de Tavlero\nRaffraîchir")},
        {ID_STOP_SCAN, WINDOW_TEXT("MainFrame", "Arrêter le Scan\nArrêt")},
        {ID_VIEW_SUBFOLDERS,
         WINDOW_TEXT("MainFrame",
                     "Montre aussi les fichiers des sous-dossiers\nInclure les sous-dossiers")},
        {ID_LOGGING, WINDOW_TEXT("MainFrame", "Voir l'historique des actions...")},
        {ID_EDIT_DELETE, WINDOW_TEXT("MainFrame", "Supprime la sélection \nSupprimer")},
        {ID_EDIT_RENAME, WINDOW_TEXT("MainFrame", "Renomme la sélection\nRenommer")},
        {ID_FILE_EXPORT,
         WINDOW_TEXT("MainFrame", "Copie les infos actuelles dans un fichier texte \nExporter")},
        {ID_EDIT_SELECT_ALL, WINDOW_TEXT("MainFrame", "Sélectionne tout \nSélectionner Tout")},
        {ID_EDIT_DESELECT, WINDOW_TEXT("MainFrame", "Désélectionne \nDésélectionner")},
        {ID_EDIT_SPECTRUM,
         WINDOW_TEXT(
             "MainFrame",
             "Analyse le spectre de la sélection, ou de toute la liste\nAnalyser le spectre")},
        {ID_HELP_DONATE,
         WINDOW_TEXT("MainFrame",
                     "Soutenir l'auteur de Tavlero par un don en ligne\nContribution")},
        {ID_EDIT_COPY,
         WINDOW_TEXT("MainFrame", "Copie le document actif vers le presse-papier\nCopier")},
        {ID_EDIT_CUT,
         WINDOW_TEXT("MainFrame", "Coupe le document actif vers le presse-papier\nCouper")},
        {ID_EDIT_PASTE, WINDOW_TEXT("MainFrame", "Colle la copie\nColler")},
        {ID_APP_ABOUT, WINDOW_TEXT("MainFrame", "Informations sur le programme\nA propos de")},
        {ID_APP_EXIT, WINDOW_TEXT("MainFrame", "Quitte Tavlero\nQuitter")},
        {ID_HELP_DOCUMENTS, WINDOW_TEXT("MainFrame", "Lire les documents locaux")},
        {ID_VIEW_TOOLBAR,
         WINDOW_TEXT("MainFrame", "Montre/Cache la Barre d'outils\nToggle ToolBar")},
        {ID_VIEW_STATUS_BAR,
         WINDOW_TEXT("MainFrame", "Montre/Cache la Barre d'état\nToggle StatusBar")},
    };
    auto it = texts.find(id);
    return it == texts.end() ? std::string() : std::string(it->second);
}

std::string StatusPrompt(int id) {
    const std::string text = CommandText(id);
    // Without a line break find gives npos and substr returns the whole text, as for ID_LOGGING.
    return text.substr(0, text.find('\n'));
}

std::string ToolTip(int id) {
    const std::string text = CommandText(id);
    const size_t newline = text.find('\n');
    // "Colle la copie\nColler" gives "Coller"; a text without a line break gives no tooltip rather
    // than the prompt again.
    return newline == std::string::npos ? std::string() : text.substr(newline + 1);
}
