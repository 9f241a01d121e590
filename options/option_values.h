#pragma once
// The value rules of the option pages, free of any widget so they can be tested alone.

#include <optional>
#include <string>
#include <vector>

// A check state as a page keeps it: 0 unticked, 1 ticked, 2 indeterminate; anything else is
// taken as unticked.
constexpr int CheckState(int value) { return value >= 0 && value <= 2 ? value : 0; }

// Largest frame count the general page takes: the scan request carries it in 16 bits.
inline constexpr int kMaxFrameCount = 65535;

// The frame count typed in the general page: a decimal whole number from 0 to kMaxFrameCount,
// blanks around it allowed; none for anything else (an empty field included).
std::optional<int> ParseFrameCount(const std::string& text);

// Whether a text holds a line break, which the line-based settings file cannot store.
bool HoldsLineBreak(const std::string& text);

// The entry "Ajouter" makes of the typed text: none for an empty text or one holding a line
// break; otherwise the text with a leading "." put in front when it has none. Letter case and
// everything else stay as typed.
std::optional<std::string> NewExtensionEntry(const std::string& typed);

// The stored extension list from the page's entries: each followed by ";"; none gives "".
std::string JoinFileTypes(const std::vector<std::string>& entries);

// Where the cursor is over one of the column page's lists when a drag moves or ends.
struct ListHit {
    enum Kind {
        kItem,        // on the item `index`
        kOutside,     // outside the list's client area
        kBesideItem,  // inside it, above the bottom of the last item but on no item
        kBelowLast,   // inside it, below the last item (or the list is empty)
    };
    Kind kind = kOutside;
    int index = -1;
};

// Inserts `text` into `list` where `hit` says: before the item hit, or at the end when the
// cursor is below the last item. Returns -1 when it went in before `sourceIndex`, 1 when it went
// in at or after it, 0 when nothing was inserted.
int InsertAtHit(std::vector<std::string>& list, const std::string& text, const ListHit& hit,
                int sourceIndex);

// Moves the item `selected` of `list` to where the cursor is over that same list and returns
// where the item is afterwards (-1 for no item `selected`). Dropping an item on itself or on the
// item right below it keeps the order.
int MoveWithinList(std::vector<std::string>& list, int selected, const ListHit& hit);

// Moves the item `selected` of `from` into `to` where the cursor is over `to`; returns whether
// it moved (it stays in `from` when the cursor is beside an item or outside `to`).
bool MoveBetweenLists(std::vector<std::string>& from, int selected, std::vector<std::string>& to,
                      const ListHit& hit);

// The first `count` characters (code points) of a UTF-8 text.
std::string FirstCharacters(const std::string& text, std::size_t count);
// How many characters (code points) a UTF-8 text holds.
std::size_t CharacterCount(const std::string& text);
