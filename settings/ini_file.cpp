/*
 * Turns settings text into an ordered list of groups and back. ReadFrom calls ReadGroup until it
 * fails, and ReadGroup builds on ReadLine, whose stream state carries a cut line or the end of
 * input over to the next call. Lookups and writes work on the list in memory through FindGroup,
 * which stops at the first group of a name. WriteGroup tests names and entries against the limits
 * ReadLine imposes, so what is written can be read again.
 */
#include "settings/ini_file.h"

#include <climits>
#include <istream>
#include <ostream>
#include <string>
#include <utility>

namespace {

enum class LineRead { Line, EndOfStream };

// One line the way a 1024-byte getline on a text-mode stream sees it: CR LF or LF ends the
// line and is not stored; at most kMaxLineLength characters are kept. A longer line leaves the
// stream failed, so that every later read gives an empty line without reaching the end.
// EndOfStream also covers a last line without a line end: its text is of no use to the caller.
LineRead ReadLine(std::istream& in, std::string& line) {
    line.clear();
    // A stream failed by a cut line yields empty lines from here on. ReadGroup takes the first as
    // the end of the current group, which is kept with its cut entry, and the next as a missing
    // name, which stops ReadFrom.
    if (!in.good()) {
        in.setstate(std::ios::failbit);
        return in.eof() ? LineRead::EndOfStream : LineRead::Line;
    }
    std::streambuf* buf = in.rdbuf();
    if (buf == nullptr) {
        in.setstate(std::ios::badbit);
        return LineRead::EndOfStream;
    }
    constexpr int kEof = std::char_traits<char>::eof();
    for (;;) {
        int c = buf->sgetc();
        if (c == kEof) {
            // With nothing read the stream also fails, as getline does; text before the end sets
            // only eofbit.
            in.setstate(line.empty() ? std::ios::eofbit | std::ios::failbit : std::ios::eofbit);
            return LineRead::EndOfStream;
        }
        if (c == '\n') {
            buf->sbumpc();
            return LineRead::Line;
        }
        if (c == '\r') {
            buf->sbumpc();
            if (buf->sgetc() == '\n') {
                buf->sbumpc();
                return LineRead::Line;
            }
            // A CR not followed by LF is an ordinary character.
        }
        // Tested only after the line-end checks, so exactly 1023 characters followed by CR LF
        // still make a whole line; a 1024th character fails the stream.
        if (line.size() == CIniFile::kMaxLineLength) {
            in.setstate(std::ios::failbit);
            return LineRead::Line;
        }
        line.push_back(static_cast<char>(c));
        // A lone CR was already consumed while looking for its LF; advancing again would lose the
        // character after it.
        if (c != '\r') buf->sbumpc();
    }
}

// An empty name would read back as the end of all groups, and a line feed would split the name
// into two lines.
bool ReadsBackAsName(const std::string& name) {
    return !name.empty() && name.size() <= CIniFile::kMaxLineLength &&
           name.find('\n') == std::string::npos;
}

bool ReadsBackAsEntry(const CIniFile::Entry& entry) {
    // The 1 is the TAB: a 10-character key leaves room for a 1012-character value. A TAB inside
    // the value is harmless, since reading splits at the first one.
    return entry.key.size() + 1 + entry.value.size() <= CIniFile::kMaxLineLength &&
           entry.key.find_first_of("\t\n") == std::string::npos &&
           entry.value.find('\n') == std::string::npos;
}

void WriteLine(std::ostream& out, const std::string& text) {
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.write("\r\n", 2);
}

}  // namespace

int IniTextToInt(const std::string& text) {
    std::size_t i = 0;
    const auto isSpace = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
    };
    while (i < text.size() && isSpace(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Magnitude capped just past INT_MAX + 1, so the sum never overflows.
    constexpr long long kCap = static_cast<long long>(INT_MAX) + 2;
    long long magnitude = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        magnitude = magnitude * 10 + (text[i] - '0');
        // The cap still holds 2147483648 exactly, so INT_MIN converts without saturating, while a
        // long run of digits stays at the cap and ends as INT_MAX or INT_MIN.
        if (magnitude > kCap) magnitude = kCap;
    }
    const long long value = negative ? -magnitude : magnitude;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

CIniFile::CIniFile(std::string fileName) : m_fileName(std::move(fileName)) {}

CIniFile::Group* CIniFile::FindGroup(const std::string& name) {
    for (Group& group : m_groups)
        if (group.name == name) return &group;
    return nullptr;
}

const CIniFile::Group* CIniFile::FindGroup(const std::string& name) const {
    for (const Group& group : m_groups)
        if (group.name == name) return &group;
    return nullptr;
}

// `value` is left untouched when nothing matches.
bool CIniFile::Lookup(const std::string& group, const std::string& key, std::string& value) const {
    const Group* found = FindGroup(group);
    if (found == nullptr) return false;
    for (const Entry& entry : found->entries) {
        if (entry.key == key) {
            value = entry.value;
            return true;
        }
    }
    return false;
}

std::string CIniFile::ReadString(const std::string& group, const std::string& key,
                                 const std::string& defaultValue) const {
    std::string value;
    // A stored empty string counts as present and is returned instead of the default.
    return Lookup(group, key, value) ? value : defaultValue;
}

int CIniFile::ReadInt(const std::string& group, const std::string& key, int defaultValue) const {
    std::string value;
    return Lookup(group, key, value) ? IniTextToInt(value) : defaultValue;
}

void CIniFile::WriteString(const std::string& group, const std::string& key,
                           const std::string& value) {
    Group* target = FindGroup(group);
    // Adding a group may move the others in memory, so `target` is taken from the new element, and
    // Group pointers obtained earlier are no longer valid.
    if (target == nullptr) target = &m_groups.emplace_back(Group{group, {}});
    for (Entry& entry : target->entries) {
        if (entry.key == key) {
            entry.value = value;
            return;
        }
    }
    target->entries.push_back(Entry{key, value});
}

void CIniFile::WriteInt(const std::string& group, const std::string& key, int value) {
    WriteString(group, key, std::to_string(value));
}

bool CIniFile::ReadGroup(std::istream& in) {
    std::string line;
    if (ReadLine(in, line) == LineRead::EndOfStream || line.empty()) return false;
    // Built aside and appended only at its closing empty line, so a false return leaves m_groups
    // unchanged.
    Group group{line, {}};
    for (;;) {
        // A group that the end of the stream interrupts is dropped whole.
        if (ReadLine(in, line) == LineRead::EndOfStream) return false;
        if (line.empty()) {
            m_groups.push_back(std::move(group));
            return true;
        }
        const std::size_t tab = line.find('\t');
        if (tab == std::string::npos) {
            // The line's own text is not kept; written out again, it becomes the key "corrupt"
            // with an empty value.
            group.entries.push_back(Entry{kCorruptKey, std::string()});
        } else {
            // "a<TAB>b<TAB>c" gives key "a" and value "b<TAB>c".
            group.entries.push_back(Entry{line.substr(0, tab), line.substr(tab + 1)});
        }
    }
}

void CIniFile::WriteGroup(std::ostream& out, const Group& group) {
    // An unusable name leaves out the whole group, entries included.
    if (!ReadsBackAsName(group.name)) return;
    WriteLine(out, group.name);
    for (const Entry& entry : group.entries) {
        if (ReadsBackAsEntry(entry)) WriteLine(out, entry.key + '\t' + entry.value);
    }
    out.write("\r\n", 2);
}

// Appends to the groups already held; on a name clash the earlier group is the one lookups find.
void CIniFile::ReadFrom(std::istream& in) {
    while (ReadGroup(in)) {
    }
}

void CIniFile::WriteTo(std::ostream& out) const {
    for (const Group& group : m_groups) WriteGroup(out, group);
}
