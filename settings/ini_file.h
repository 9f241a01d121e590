#pragma once
// The in-memory image of the settings file: named groups of key/value entries, in order.
//
// Format on disk: a group is its name line, then one "key<TAB>value" line per entry, then an
// empty line. Lines end with CR LF; LF alone is accepted on reading. Nothing is trimmed, escaped
// or case-folded, and duplicates are kept: every lookup takes the first match.

#include <cstddef>
#include <iosfwd>
#include <string>
#include <vector>

class CIniFile {
public:
    struct Entry {
        std::string key;
        std::string value;
        bool operator==(const Entry&) const = default;
    };
    struct Group {
        std::string name;
        std::vector<Entry> entries;
        bool operator==(const Group&) const = default;
    };

    // Longest line the reader keeps; a longer line is cut here and ends reading.
    static constexpr std::size_t kMaxLineLength = 1023;
    // The entry a line without a TAB turns into.
    static constexpr const char* kCorruptKey = "corrupt";

    explicit CIniFile(std::string fileName);
    virtual ~CIniFile() = default;

    CIniFile(const CIniFile&) = default;
    CIniFile& operator=(const CIniFile&) = default;

    const std::string& FileName() const { return m_fileName; }
    const std::vector<Group>& Groups() const { return m_groups; }

    // First group named `group`, first entry keyed `key` within it; later namesakes are never seen.
    bool Lookup(const std::string& group, const std::string& key, std::string& value) const;
    std::string ReadString(const std::string& group, const std::string& key,
                           const std::string& defaultValue) const;
    // A present entry converts like atoi (non-numeric text gives 0, out of range saturates);
    // only a missing entry gives the default.
    int ReadInt(const std::string& group, const std::string& key, int defaultValue) const;

    // Replaces the first matching entry's value, else appends the entry (and the group) at the end.
    void WriteString(const std::string& group, const std::string& key, const std::string& value);
    void WriteInt(const std::string& group, const std::string& key, int value);

    // Reads one group from the stream and appends it. False when no complete group was there:
    // at the end of the stream, at an empty line where a name belongs, or after a cut line.
    bool ReadGroup(std::istream& in);
    // Writes one group in the file's format. Entries that would not read back as themselves
    // (a line break in the key or value, a TAB in the key, a line longer than kMaxLineLength)
    // are left out, so one odd value cannot swallow the groups after it.
    static void WriteGroup(std::ostream& out, const Group& group);

    // Every group of the stream, until ReadGroup says false.
    void ReadFrom(std::istream& in);
    // Every group in list order.
    void WriteTo(std::ostream& out) const;

private:
    Group* FindGroup(const std::string& name);
    const Group* FindGroup(const std::string& name) const;

    std::string m_fileName;
    std::vector<Group> m_groups;
};

// atoi as the settings file has always read numbers: leading white space, an optional sign, then
// decimal digits up to the first non-digit; no digits give 0. Saturates instead of overflowing.
int IniTextToInt(const std::string& text);
