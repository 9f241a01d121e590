/*
 * Takes what the option page controls hold into the page structs, checking frame counts and paths
 * on the way. Where a change matters, the old value is kept, compared after the write, and a
 * difference puts 1 in the changed flag, if there is one; nothing here puts it back to 0.
 */
#include "options/prop_pages.h"

#include "options/option_values.h"
#include "settings/list_settings.h"

bool CPropListGeneral::Apply(const std::string& framesText, int readAllUnknown,
                             int readAllInitial) {
    const int frames = m_nFrames, unknown = m_nReadAllUnknown, initial = m_nReadAllInitial;
    const std::optional<int> parsed = ParseFrameCount(framesText);
    // A bad text can count as a change too: 10 frames followed by "abc" stores 0, sets the flag
    // and returns false.
    m_nFrames = parsed.value_or(0);
    if (parsed) {
        m_nReadAllUnknown = readAllUnknown;
        m_nReadAllInitial = readAllInitial;
    }
    if (m_pChanged &&
        (frames != m_nFrames || unknown != m_nReadAllUnknown || initial != m_nReadAllInitial))
        *m_pChanged = 1;
    return parsed.has_value();
}

void CPropListFiletypes::ApplyListUnreadable(int listUnreadable) {
    const int before = m_nListUnreadable;
    m_nListUnreadable = listUnreadable;
    if (m_pChanged && before != m_nListUnreadable) *m_pChanged = 1;
}

void CPropListQuality::Apply(int monoQuality) {
    const int before = m_nMonoQuality;
    m_nMonoQuality = monoQuality;
    if (m_pChanged && before != m_nMonoQuality) *m_pChanged = 1;
}

std::vector<std::string> CPropListFiletypes::Entries() const {
    return FileTypeParts(m_strFiletypes);
}

void CPropListFiletypes::Apply(const std::vector<std::string>& entries) {
    m_strFiletypes = JoinFileTypes(entries);
}

void CPropTree::SetInitDir(const std::string& path) {
    m_strInitDir = FirstCharacters(path, kInitDirMaxCharacters);
}

bool CPropTree::Apply(const std::string& pathText, int useRecent) {
    if (HoldsLineBreak(pathText)) return false;
    m_strInitDir = FirstCharacters(pathText, kInitDirMaxCharacters);
    // The cut path is already stored here: 300 characters keep the first 259, and m_nUseRecent is
    // not reached.
    if (CharacterCount(pathText) > kInitDirMaxCharacters) return false;
    m_nUseRecent = useRecent;
    return true;
}
