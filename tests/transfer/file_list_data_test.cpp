// The file list data exchanged with file managers: byte-exact paths, the copy/cut marks both
// desktop families read, and parsing what other programs put on the clipboard.

#include "transfer/file_list_data.h"

#include <gtest/gtest.h>

#include <QtCore/QMimeData>

namespace {

// Each path goes to a URL and back, which ties the two functions together: whatever one escapes,
// the other must restore to the same bytes.
TEST(FileListData, UrlsKeepEveryByteOfThePath) {
    // Escaping works byte by byte and leaves the slashes: "ü" is the two bytes C3 BC and becomes
    // %C3%BC, and a lone FF becomes %FF. The percent sign itself becomes %25, or "%d" in a name
    // would be read as a broken escape on the way back.
    const struct {
        std::string path;
        std::string url;
    } cases[] = {
        {"/music/a.mp3", "file:///music/a.mp3"},
        {"/music/a b#c%d?.mp3", "file:///music/a%20b%23c%25d%3F.mp3"},
        {"/m\xC3\xBCsik/\xC3\xA9t\xC3\xA9.mp3", "file:///m%C3%BCsik/%C3%A9t%C3%A9.mp3"},
        {"/bad/\xFF\xFE.mp3", "file:///bad/%FF%FE.mp3"},  // not UTF-8
        {"/new\nline.mp3", "file:///new%0Aline.mp3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(FileUrlFromPath(c.path), c.url);
        std::string back;
        ASSERT_TRUE(PathFromFileUrl(c.url, back));
        EXPECT_EQ(back, c.path);
    }
}

TEST(FileListData, OnlyLocalWellFormedFileUrlsGiveAPath) {
    // The host may be empty or localhost. An escape needs two hex digits, so "%2" at the end and
    // "%zz" are refused, while lower-case digits are fine: "%2f" gives a slash.
    const struct {
        const char* url;
        bool local;
        const char* path;
    } cases[] = {
        {"file:///a.mp3", true, "/a.mp3"},
        {"file://localhost/a.mp3", true, "/a.mp3"},
        {"file://otherhost/a.mp3", false, ""},
        {"https://example.org/a.mp3", false, ""},
        {"file:a.mp3", false, ""},
        {"file:///a%2", false, ""},
        {"file:///a%zz", false, ""},
        {"file:///a%00b", false, ""},  // a NUL would cut the name short
        {"file:///a%2fb", true, "/a/b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        // The start value shows that a refused URL leaves the output string as it was, so a caller
        // must go by the return value and not by an empty path.
        std::string path = "unchanged";
        EXPECT_EQ(PathFromFileUrl(c.url, path), c.local);
        EXPECT_EQ(path, c.local ? c.path : "unchanged");
    }
}

TEST(FileListData, CopyCutAndDragCarryTheirMarks) {
    const std::vector<std::string> paths = {"/m/one.mp3", "/m/two \xFF.mp3"};
    // A null mark means the format must be missing altogether, not present and empty. The
    // GNOME-family text has the mark on its first line and no line end after the last URL.
    const struct {
        DropEffect effect;
        const char* gnome;
        const char* kde;
    } cases[] = {
        {DropEffect::Copy, "copy\nfile:///m/one.mp3\nfile:///m/two%20%FF.mp3", "0"},
        {DropEffect::Move, "cut\nfile:///m/one.mp3\nfile:///m/two%20%FF.mp3", "1"},
        {DropEffect::None, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.effect));
        const auto data = MakeFileListData(paths, c.effect);
        // The URI list is the same for the three effects and ends every URL with CR LF, the last
        // one too, unlike the GNOME-family text with its bare LF between lines.
        EXPECT_EQ(data->data(kUriListFormat).toStdString(),
                  "file:///m/one.mp3\r\nfile:///m/two%20%FF.mp3\r\n");
        EXPECT_EQ(data->hasFormat(kGnomeCopiedFilesFormat), c.gnome != nullptr);
        EXPECT_EQ(data->hasFormat(kKdeCutSelectionFormat), c.kde != nullptr);
        // The comparison would read a null string for the case without marks, so the content is
        // looked at only where one is expected.
        if (c.gnome) {
            EXPECT_EQ(data->data(kGnomeCopiedFilesFormat).toStdString(), c.gnome);
        }
        if (c.kde) {
            EXPECT_EQ(data->data(kKdeCutSelectionFormat).toStdString(), c.kde);
        }
        EXPECT_TRUE(HasFileList(*data));
        // The data is read back with the functions used for other programs' data, so what is
        // written here must also be understood here, the FF byte included.
        EXPECT_EQ(FileListPaths(*data), paths);
        EXPECT_EQ(PreferredEffect(*data), c.effect);
    }
}

// Having a list and having paths are two questions: a selection of nothing still answers yes to
// the first, and it keeps its copy mark. Code that needs a path has to look at FileListPaths.
TEST(FileListData, AnEmptySelectionGivesAnEmptyFileList) {
    const auto data = MakeFileListData({}, DropEffect::Copy);
    EXPECT_TRUE(HasFileList(*data));
    EXPECT_TRUE(FileListPaths(*data).empty());
    EXPECT_EQ(PreferredEffect(*data), DropEffect::Copy);
}

TEST(FileListData, WhatOtherProgramsPutOnTheClipboard) {
    struct Format {
        const char* name;
        const char* bytes;
    };
    // Two formats naming the same file give one path, not two, as the copy with both the URI list
    // and the GNOME-family format shows. Comment lines and blank lines are skipped. Plain text
    // counts only when its first line is the nautilus name; "cut" and a URL alone remain text.
    const struct {
        const char* what;
        std::vector<Format> formats;
        bool hasList;
        std::vector<std::string> paths;
        // None also covers a mark that is neither copy nor cut: "link" gives no effect, but the
        // paths beside it are still used.
        DropEffect effect;
    } cases[] = {
        {"a text selection", {{"text/plain", "/m/a.mp3"}}, false, {}, DropEffect::None},
        {"a browser's web links",
         {{kUriListFormat, "https://example.org/a.mp3\r\n"}},
         true,
         {},
         DropEffect::None},
        {"a drag with comments and LF ends",
         {{kUriListFormat, "# comment\nfile:///m/a.mp3\n\nfile:///m/b.mp3"}},
         true,
         {"/m/a.mp3", "/m/b.mp3"},
         DropEffect::None},
        {"a copy in a GNOME-family manager",
         {{kUriListFormat, "file:///m/a.mp3\r\n"},
          {kGnomeCopiedFilesFormat, "copy\nfile:///m/a.mp3"}},
         true,
         {"/m/a.mp3"},
         DropEffect::Copy},
        {"a cut with only the GNOME-family format",
         {{kGnomeCopiedFilesFormat, "cut\nfile:///m/a.mp3\nfile:///m/b.mp3\n"}},
         true,
         {"/m/a.mp3", "/m/b.mp3"},
         DropEffect::Move},
        {"a cut in a KDE manager",
         {{kUriListFormat, "file:///m/a.mp3\r\n"}, {kKdeCutSelectionFormat, "1"}},
         true,
         {"/m/a.mp3"},
         DropEffect::Move},
        {"a copy in a KDE manager",
         {{kUriListFormat, "file:///m/a.mp3\r\n"}, {kKdeCutSelectionFormat, "0"}},
         true,
         {"/m/a.mp3"},
         DropEffect::Copy},
        {"a cut from GNOME's file manager read as plain text",
         {{"text/plain", "x-special/nautilus-clipboard\ncut\nfile:///m/a.mp3\nfile:///m/b.mp3\n"}},
         true,
         {"/m/a.mp3", "/m/b.mp3"},
         DropEffect::Move},
        {"a copy with the plain text beside the URI list",
         {{kUriListFormat, "file:///m/a.mp3\r\n"},
          {"text/plain", "x-special/nautilus-clipboard\ncopy\nfile:///m/a.mp3\n"}},
         true,
         {"/m/a.mp3"},
         DropEffect::Copy},
        {"text that only looks like it",
         {{"text/plain", "cut\nfile:///m/a.mp3\n"}},
         false,
         {},
         DropEffect::None},
        {"an unknown mark",
         {{kUriListFormat, "file:///m/a.mp3\r\n"},
          {kGnomeCopiedFilesFormat, "link\nfile:///m/a.mp3"}},
         true,
         {"/m/a.mp3"},
         DropEffect::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QMimeData data;
        // A case can hold several formats, and they are put into one object, so the readers have
        // to choose between them as they would on a real clipboard.
        for (const Format& f : c.formats) data.setData(QString::fromLatin1(f.name), f.bytes);
        // The three answers are checked apart because they vary independently: web links give a
        // list, no paths and no effect.
        EXPECT_EQ(HasFileList(data), c.hasList);
        EXPECT_EQ(FileListPaths(data), c.paths);
        EXPECT_EQ(PreferredEffect(data), c.effect);
    }
}

}  // namespace
