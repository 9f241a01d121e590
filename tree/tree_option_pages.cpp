// The tree's page of the options sheet: the start-up folder.
#include "options/option_pages.h"
#include "options/prop_pages.h"
#include "tree/folder_tree.h"

struct CTreeOptionPages {
    CPropTree startup;
};

void CTavleroTree::InitOptionPages(int* changed) {
    // The pages outlive one opening of the sheet, so their values are reloaded from the members
    // each time.
    if (!m_optionPages) m_optionPages = std::make_shared<CTreeOptionPages>();
    m_optionPages->startup.SetInitDir(m_strInitDir);
    m_optionPages->startup.m_nUseRecent = m_nUseRecent;
    m_optionPages->startup.m_pChanged = changed;
}

void CTavleroTree::AddOptionPages(COptionsSheet& sheet) {
    // InitOptionPages must run first, or no page is added.
    if (m_optionPages) AddOptionPage(sheet, m_optionPages->startup);
}

void CTavleroTree::ApplyOptionPages(int /*changed*/) {
    // Without pages there are no edited values, and the current settings stay.
    if (!m_optionPages) return;
    m_strInitDir = m_optionPages->startup.m_strInitDir;
    m_nUseRecent = m_optionPages->startup.m_nUseRecent;
}
