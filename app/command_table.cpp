#include "app/command_table.h"

#include <map>

#include "platform/command_ids.h"

const std::vector<MenuDesc>& MainMenu() {
    static const std::vector<MenuDesc> menu = {
        {"&Fichier", {{ID_FILE_EXPORT, "&Exporter"}, {0, nullptr}, {ID_APP_EXIT, "Q&uitter"}}},
        {"&Edition",
         {{ID_EDIT_CUT, "Cou&per\tCtrl+X"},
          {ID_EDIT_COPY, "&Copier\tCtrl+C"},
          {ID_EDIT_PASTE, "&Coller\tCtrl+V"},
          {0, nullptr},
          {ID_EDIT_DELETE, "&Supprimer\tDel"},
          {ID_EDIT_RENAME, "&Renommer\tF2"},
          {ID_EDIT_SELECT_ALL, "&Sélectionner Tout\tCtrl+A"},
          {ID_EDIT_DESELECT, "D&ésélectionner\tCtrl+D"},
          {0, nullptr},
          {ID_EDIT_SPECTRUM, "&Analyser le spectre"}}},
        {"&Affichage",
         {{ID_VIEW_TOOLBAR, "&Barre d'Outils"},
          {ID_VIEW_STATUS_BAR, "&Barre d'Etat"},
          {0, nullptr},
          {ID_VIEW_REFRESH, "&Raffraîchir\tF5"},
          {ID_VIEW_SUBFOLDERS, "Inclure les &sous-dossiers"}}},
        {"&Options", {{ID_OPTIONS, "&Configuration\tCtrl+P"}}},
        {"&Aide",
         {{ID_HELP_DOCUMENTS, "Do&cumentation"},
          {ID_HELP_DONATE, "&Contribuer"},
          {0, nullptr},
          {ID_APP_ABOUT, "&A propos d'Tavlero..."}}},
    };
    return menu;
}

const std::vector<int>& ToolbarButtons() {
    static const std::vector<int> buttons = {ID_FILE_EXPORT,     0, ID_EDIT_CUT,     ID_EDIT_COPY,
                                             ID_EDIT_PASTE,      0, ID_VIEW_REFRESH, ID_STOP_SCAN,
                                             ID_VIEW_SUBFOLDERS, 0, ID_OPTIONS,      0,
                                             ID_APP_ABOUT};
    return buttons;
}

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
    static const std::map<int, const char*> texts = {
        {ID_OPTIONS, "Configuration des options de Tavlero \nOptions"},
        {ID_VIEW_REFRESH, "Raffraîchir l'explorateur de Tavlero\nRaffraîchir"},
        {ID_STOP_SCAN, "Arrêter le Scan\nArrêt"},
        {ID_VIEW_SUBFOLDERS,
         "Montre aussi les fichiers des sous-dossiers\nInclure les sous-dossiers"},
        {ID_LOGGING, "Voir l'historique des actions..."},
        {ID_EDIT_DELETE, "Supprime la sélection \nSupprimer"},
        {ID_EDIT_RENAME, "Renomme la sélection\nRenommer"},
        {ID_FILE_EXPORT, "Copie les infos actuelles dans un fichier texte \nExporter"},
        {ID_EDIT_SELECT_ALL, "Sélectionne tout \nSélectionner Tout"},
        {ID_EDIT_DESELECT, "Désélectionne \nDésélectionner"},
        {ID_EDIT_SPECTRUM,
         "Analyse le spectre de la sélection, ou de toute la liste\nAnalyser le spectre"},
        {ID_HELP_DONATE, "Soutenir l'auteur de Tavlero par un don en ligne\nContribution"},
        {ID_EDIT_COPY, "Copie le document actif vers le presse-papier\nCopier"},
        {ID_EDIT_CUT, "Coupe le document actif vers le presse-papier\nCouper"},
        {ID_EDIT_PASTE, "Colle la copie\nColler"},
        {ID_APP_ABOUT, "Informations sur le programme\nA propos de"},
        {ID_APP_EXIT, "Quitte Tavlero\nQuitter"},
        {ID_HELP_DOCUMENTS, "Lire les documents locaux"},
        {ID_VIEW_TOOLBAR, "Montre/Cache la Barre d'outils\nToggle ToolBar"},
        {ID_VIEW_STATUS_BAR, "Montre/Cache la Barre d'état\nToggle StatusBar"},
    };
    auto it = texts.find(id);
    return it == texts.end() ? std::string() : std::string(it->second);
}

std::string StatusPrompt(int id) {
    const std::string text = CommandText(id);
    return text.substr(0, text.find('\n'));
}

std::string ToolTip(int id) {
    const std::string text = CommandText(id);
    const size_t newline = text.find('\n');
    return newline == std::string::npos ? std::string() : text.substr(newline + 1);
}
