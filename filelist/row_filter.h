#pragma once
// Which of the list's rows the filter above it lets through: a text looked for in the file's
// name or folder, and a category. Rows are hidden, never rescanned.

#include <string>

struct LVItemData;

// The filter's choices, in the order the window offers them.
enum class RowCategory { All = 0, WithProblems = 1, Bad = 2 };

struct RowFilter {
    std::string text;  // matched case-insensitively as the list compares; empty: every row
    RowCategory category = RowCategory::All;
    // The folder the list shows, for the folder part of the match: a file's folder is matched
    // below it, so the part every row shares matches none by itself. Empty: the whole folder.
    std::string root;

    bool Active() const { return !text.empty() || category != RowCategory::All; }
    // "à problèmes": the "Problèmes" cell says something (a file that gave no result too);
    // "mauvais": graded bad.
    bool Accepts(const LVItemData& item) const;
    bool operator==(const RowFilter&) const = default;
};
