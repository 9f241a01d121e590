#pragma once
// The values of the five option pages. The panes keep one object per page for their whole life
// and fill it each time the sheet opens; the page windows read and write these fields.

#include <string>
#include <vector>

// Longest start-up folder path the page keeps, in characters.
inline constexpr std::size_t kInitDirMaxCharacters = 259;
// Longest new extension the file-types page reads, in characters.
inline constexpr std::size_t kExtensionMaxCharacters = 259;

// "Général": how much of each file the list's scan reads.
struct CPropListGeneral {
    int m_nFrames = 0;  // 0 = every frame
    int m_nReadAllUnknown = 0;
    int m_nReadAllInitial = 0;
    int* m_pChanged = nullptr;
    int m_nInterfaceLanguage = 0;  // an InterfaceLanguage; taken at the next start, no rescan

    // Takes the controls' values. A frame text that is no whole number from 0 to 65535 stores 0,
    // leaves both check values alone and returns false (the page beeps). Any value that differs
    // from before sets the changed flag.
    bool Apply(const std::string& framesText, int readAllUnknown, int readAllInitial);
};

// "Qualité": the grade colours (0x00BBGGRR) and the mono rule.
struct CPropListQuality {
    int* m_pChanged = nullptr;
    int m_crBad = 0;
    int m_crNotBad = 0;
    int m_crGood = 0;
    int m_nMonoQuality = 0;

    // Takes the check box; a change of it (not of a colour) sets the changed flag.
    void Apply(int monoQuality);
};

// "Affichage des Colonnes": the shown column titles in order and the titles not shown.
struct CPropListColumns {
    int m_nAutosize = 0;
    int* m_pChanged = nullptr;  // never set by this page
    std::vector<std::string> m_available;
    std::vector<std::string> m_used;
};

// "Types de Fichiers lus": the extension list, each entry followed by ";".
struct CPropListFiletypes {
    std::string m_strFiletypes;
    int* m_pChanged = nullptr;  // set only by the box below
    // "Lister aussi les fichiers illisibles": files of these types that give no result get rows.
    int m_nListUnreadable = 0;

    // The entries the list box starts with.
    std::vector<std::string> Entries() const;
    void Apply(const std::vector<std::string>& entries);
    // A change sets the changed flag: the list fills again to add or drop those rows.
    void ApplyListUnreadable(int listUnreadable);
};

// "Démarrage": the tree's start-up folder.
struct CPropTree {
    int* m_pChanged = nullptr;  // never set by this page
    std::string m_strInitDir;   // at most kInitDirMaxCharacters characters
    int m_nUseRecent = 0;

    // Keeps the path cut to its longest length.
    void SetInitDir(const std::string& path);
    // Takes the controls' values. A path that is too long keeps its first characters, leaves the
    // check value alone and returns false (the page beeps). A path holding a line break cannot
    // be stored: the path and the check value stay as they were, and it returns false too.
    bool Apply(const std::string& pathText, int useRecent);
};
