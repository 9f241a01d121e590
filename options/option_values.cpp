/*
 * Checks typed option values and carries out list moves on plain strings and vectors. Both move
 * functions go through InsertAtHit, which inserts a copy first; the old entry is erased only once
 * that has succeeded, so a refused drop changes nothing.
 */
#include "options/option_values.h"

#include <cerrno>
#include <cstdlib>

std::optional<int> ParseFrameCount(const std::string& text) {
    const char* begin = text.c_str();
    char* end = nullptr;
    // strtol sets errno only on failure, so an old ERANGE would reject a good number.
    errno = 0;
    const long value = std::strtol(begin, &end, 10);
    if (end == begin || errno == ERANGE) return std::nullopt;
    while (*end == ' ' || *end == '\t') ++end;
    // strtol skips leading blanks and the loop trailing ones: " 12 " gives 12, "12a" gives none.
    if (*end != '\0') return std::nullopt;
    if (value < 0 || value > kMaxFrameCount) return std::nullopt;
    return int(value);
}

bool HoldsLineBreak(const std::string& text) {
    return text.find_first_of("\r\n") != std::string::npos;
}

std::optional<std::string> NewExtensionEntry(const std::string& typed) {
    if (typed.empty() || HoldsLineBreak(typed)) return std::nullopt;
    if (typed.front() == '.') return typed;
    return "." + typed;
}

std::string JoinFileTypes(const std::vector<std::string>& entries) {
    std::string joined;
    for (const std::string& entry : entries) joined += entry + ";";
    return joined;
}

int InsertAtHit(std::vector<std::string>& list, const std::string& text, const ListHit& hit,
                int sourceIndex) {
    switch (hit.kind) {
        case ListHit::kItem:
            // An index equal to the size is allowed and appends.
            if (hit.index >= 0 && hit.index <= int(list.size())) {
                list.insert(list.begin() + hit.index, text);
                return hit.index < sourceIndex ? -1 : 1;
            }
            break;
        case ListHit::kBelowLast:
            list.push_back(text);
            return 1;
        case ListHit::kOutside:
        case ListHit::kBesideItem:
            break;
    }
    return 0;
}

int MoveWithinList(std::vector<std::string>& list, int selected, const ListHit& hit) {
    if (selected < 0 || selected >= int(list.size())) return -1;
    const std::string text = list[std::size_t(selected)];
    // With A B C D, moving 1 onto 3 gives A B C B D, then A C B D, and returns 2; moving 3 onto 1
    // erases index 4 and returns 1.
    switch (InsertAtHit(list, text, hit, selected)) {
        case -1:  // the copy went in above: the old item is one further down
            list.erase(list.begin() + selected + 1);
            return hit.index;
        case 1:
            list.erase(list.begin() + selected);
            if (hit.kind != ListHit::kItem) return int(list.size()) - 1;
            return hit.index > selected ? hit.index - 1 : hit.index;
        default:
            return selected;
    }
}

bool MoveBetweenLists(std::vector<std::string>& from, int selected, std::vector<std::string>& to,
                      const ListHit& hit) {
    if (selected < 0 || selected >= int(from.size())) return false;
    // Source index 0 rules out -1, leaving 0 or 1. The two lists must be different objects, or the
    // erase could hit the wrong entry.
    if (InsertAtHit(to, from[std::size_t(selected)], hit, 0) == 0) return false;
    from.erase(from.begin() + selected);
    return true;
}

namespace {
bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }
}  // namespace

std::string FirstCharacters(const std::string& text, std::size_t count) {
    std::size_t characters = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (IsContinuationByte(text[at])) continue;
        // Stops at the next character's first byte, so no character is split: "éa" cut to 1 keeps
        // both bytes of "é".
        if (characters == count) return text.substr(0, at);
        ++characters;
    }
    return text;
}

std::size_t CharacterCount(const std::string& text) {
    std::size_t characters = 0;
    for (char c : text)
        if (!IsContinuationByte(c)) ++characters;
    return characters;
}
