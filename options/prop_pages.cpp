#include "options/prop_pages.h"

#include "options/option_values.h"
#include "settings/list_settings.h"

bool CPropListGeneral::Apply(const std::string& framesText, int readAllUnknown,
                             int readAllInitial) {
    const int frames = m_nFrames, unknown = m_bReadAllUnknown, initial = m_bReadAllInitial;
    const std::optional<int> parsed = ParseFrameCount(framesText);
    m_nFrames = parsed.value_or(0);
    if (parsed) {
        m_bReadAllUnknown = readAllUnknown;
        m_bReadAllInitial = readAllInitial;
    }
    if (m_pChanged &&
        (frames != m_nFrames || unknown != m_bReadAllUnknown || initial != m_bReadAllInitial))
        *m_pChanged = 1;
    return parsed.has_value();
}

void CPropListQuality::Apply(int monoQuality) {
    const int before = m_bMonoQuality;
    m_bMonoQuality = monoQuality;
    if (m_pChanged && before != m_bMonoQuality) *m_pChanged = 1;
}

std::vector<std::string> CPropListFiletypes::Entries() const {
    return FileTypeParts(m_strFiletypes);
}

void CPropListFiletypes::Apply(const std::vector<std::string>& entries) {
    m_strFiletypes = JoinFileTypes(entries);
}

void CPropTree::SetInitDir(const std::string& path) {
    m_szInitDir = FirstCharacters(path, kInitDirMaxCharacters);
}

bool CPropTree::Apply(const std::string& pathText, int useRecent) {
    if (HoldsLineBreak(pathText)) return false;
    m_szInitDir = FirstCharacters(pathText, kInitDirMaxCharacters);
    if (CharacterCount(pathText) > kInitDirMaxCharacters) return false;
    m_bUseRecent = useRecent;
    return true;
}
