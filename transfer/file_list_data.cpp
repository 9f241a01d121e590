/*
 * Writes a list of paths as clipboard or drag data and reads such data back. MakeFileListData
 * stores the same paths as a URI list, as plain text and, when an effect is given, with the copy
 * or cut marks. For reading, UriLines cuts the bytes into lines and PathFromFileUrl turns each URL
 * into a path or rejects it. FileListPaths prefers the URI list to the stated lines, while
 * PreferredEffect looks at the stated lines first and at the KDE mark after them.
 */
#include "transfer/file_list_data.h"

#include <QtCore/QMimeData>
#include <QtCore/QString>

#include "platform/file_name_text.h"
#include "platform/file_system.h"

namespace {

QString Format(const char* name) { return QString::fromLatin1(name); }

// Returns -1 for a character that is no hex digit, so that a broken escape is not taken for a
// zero.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The lines of a URI list (CRLF or LF), without comments and blank lines.
std::vector<std::string> UriLines(const QByteArray& bytes) {
    std::vector<std::string> lines;
    for (QByteArray line : bytes.split('\n')) {
        // Left in place, the carriage return of a CRLF line would become part of the file name.
        if (line.endsWith('\r')) line.chop(1);
        if (line.isEmpty() || line.startsWith('#')) continue;
        lines.push_back(line.toStdString());
    }
    return lines;
}

// GNOME's file manager also states a copy or cut in plain text, for programs that read no other
// format: a first line "x-special/nautilus-clipboard", then "copy" or "cut", then the URLs.
constexpr const char* kNautilusTextMark = "x-special/nautilus-clipboard";

// The lines of a copy or cut statement after its mark ("copy" or "cut" first), or none.
std::vector<std::string> StatedLines(const QMimeData& data) {
    // This format has no mark line, so "copy" or "cut" already comes first.
    if (data.hasFormat(Format(kGnomeCopiedFilesFormat)))
        return UriLines(data.data(Format(kGnomeCopiedFilesFormat)));
    if (data.hasText()) {
        std::vector<std::string> lines = UriLines(data.text().toUtf8());
        // Without the mark as its first line, text is ordinary text and not a file list.
        if (!lines.empty() && lines.front() == kNautilusTextMark) {
            lines.erase(lines.begin());
            return lines;
        }
    }
    return {};
}

std::vector<std::string> LocalPaths(const std::vector<std::string>& urls) {
    std::vector<std::string> paths;
    for (const std::string& url : urls) {
        std::string path;
        if (PathFromFileUrl(url, path)) paths.push_back(std::move(path));
    }
    return paths;
}

}  // namespace

std::string FileUrlFromPath(const std::string& path) {
    return "file://" + PercentEncodedPath(path);
}

bool PathFromFileUrl(const std::string& url, std::string& path) {
    static const std::string kScheme = "file://";
    if (url.size() < kScheme.size() || url.compare(0, kScheme.size(), kScheme) != 0) return false;
    std::string rest = url.substr(kScheme.size());
    const size_t slash = rest.find('/');
    if (slash == std::string::npos) return false;
    const std::string host = rest.substr(0, slash);
    if (!host.empty() && host != "localhost") return false;
    rest.erase(0, slash);
    std::string decoded;
    decoded.reserve(rest.size());
    for (size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] == '%') {
            // Both digits must lie inside the string: in "/a%4" the percent sign is at 2 and the
            // size is 4, so the URL is rejected.
            if (i + 2 >= rest.size()) return false;
            const int hi = HexValue(rest[i + 1]), lo = HexValue(rest[i + 2]);
            if (hi < 0 || lo < 0) return false;
            decoded += static_cast<char>(hi * 16 + lo);
            // Skips the two digits; the loop's own step passes the percent sign.
            i += 2;
        } else {
            decoded += rest[i];
        }
    }
    // A NUL inside a name would cut it short in every system call.
    if (decoded.find('\0') != std::string::npos) return false;
    path = std::move(decoded);
    return true;
}

std::unique_ptr<QMimeData> MakeFileListData(const std::vector<std::string>& paths,
                                            DropEffect preferred) {
    auto data = std::make_unique<QMimeData>();
    QByteArray uris;
    for (const std::string& path : paths) {
        uris += QByteArray::fromStdString(FileUrlFromPath(path));
        uris += "\r\n";
    }
    data->setData(Format(kUriListFormat), uris);
    if (preferred != DropEffect::None) {
        const bool cut = preferred == DropEffect::Move;
        QByteArray gnome = cut ? "cut" : "copy";
        // The line break goes before each URL, so the data does not end in an empty line.
        for (const std::string& path : paths)
            gnome += "\n" + QByteArray::fromStdString(FileUrlFromPath(path));
        data->setData(Format(kGnomeCopiedFilesFormat), gnome);
        data->setData(Format(kKdeCutSelectionFormat), cut ? "1" : "0");
    }
    // Plain text for editors: the paths, one a line.
    QString text;
    for (const std::string& path : paths) {
        if (!text.isEmpty()) text += QLatin1Char('\n');
        text += FileNameToQString(path);
    }
    data->setText(text);
    return data;
}

// True does not promise any path: a list of web links counts here, yet FileListPaths returns
// nothing for it.
bool HasFileList(const QMimeData& data) {
    return data.hasFormat(Format(kUriListFormat)) ||
           data.hasFormat(Format(kGnomeCopiedFilesFormat)) || !StatedLines(data).empty();
}

std::vector<std::string> FileListPaths(const QMimeData& data) {
    // A URI list that is present decides alone, even when none of its URLs is local.
    if (data.hasFormat(Format(kUriListFormat)))
        return LocalPaths(UriLines(data.data(Format(kUriListFormat))));
    std::vector<std::string> lines = StatedLines(data);
    if (!lines.empty()) lines.erase(lines.begin());  // "copy" or "cut"
    return LocalPaths(lines);
}

DropEffect PreferredEffect(const QMimeData& data) {
    const std::vector<std::string> lines = StatedLines(data);
    if (!lines.empty() && lines.front() == "copy") return DropEffect::Copy;
    if (!lines.empty() && lines.front() == "cut") return DropEffect::Move;
    if (data.hasFormat(Format(kKdeCutSelectionFormat))) {
        // Trimming lets a mark followed by a line break still match.
        const QByteArray mark = data.data(Format(kKdeCutSelectionFormat)).trimmed();
        if (mark == "1") return DropEffect::Move;
        if (mark == "0") return DropEffect::Copy;
    }
    return DropEffect::None;
}
