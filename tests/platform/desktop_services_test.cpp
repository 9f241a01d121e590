// The desktop's own services on the offscreen platform: the system clipboard and the opener,
// with a recorder in place of the programs the desktop would start, and the box when nothing
// opens an address.

#include "platform/desktop_services.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QtCore/QFile>
#include <QtCore/QMimeData>
#include <QtCore/QUrl>
#include <QtGui/QClipboard>
#include <QtGui/QDesktopServices>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QApplication>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"

namespace {

class CUrlRecorder : public QObject {
    Q_OBJECT

public:
    std::vector<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened.push_back(url); }
};

TEST(DesktopServices, TheClipboardIsTheSystemsOne) {
    CDesktopServices desktop;
    auto data = std::make_unique<QMimeData>();
    data->setData(QStringLiteral("text/uri-list"), "file:///music/a.mp3\r\n");
    desktop.SetClipboardData(std::move(data));
    ASSERT_NE(desktop.ClipboardData(), nullptr);
    EXPECT_EQ(desktop.ClipboardData()->data(QStringLiteral("text/uri-list")),
              QByteArray("file:///music/a.mp3\r\n"));
    EXPECT_EQ(desktop.ClipboardData(), QGuiApplication::clipboard()->mimeData());

    desktop.SetClipboardData(nullptr);  // empties it
    const QMimeData* left = desktop.ClipboardData();
    EXPECT_TRUE(!left || !left->hasFormat(QStringLiteral("text/uri-list")));

    desktop.SetClipboardText("/music/Caf\xC3\xA9.mp3");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("/music/Caf\xC3\xA9.mp3"));
}

// A file is opened by its address, built from the bytes of its path: a name that is not UTF-8
// names the same bytes, not a replacement mark.
TEST(DesktopServices, FilesAndAddressesGoToTheDesktopsOpener) {
    CDesktopServices desktop;
    CUrlRecorder recorder;
    for (const char* scheme : {"file", "https"})
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &recorder, "open");
    const struct {
        std::string path;
        QByteArray address;
    } files[] = {
        {"/music/Caf\xC3\xA9 #1.mp3", "file:///music/Caf%C3%A9%20%231.mp3"},
        {"/music/Caf\xE9 cr\xE8me.mp3", "file:///music/Caf%E9%20cr%E8me.mp3"},
    };
    for (const auto& file : files) EXPECT_TRUE(desktop.OpenFile(file.path));
    EXPECT_TRUE(desktop.OpenUrl(QUrl(QStringLiteral("https://example.org/help"))));
    EXPECT_FALSE(desktop.OpenUrl(QUrl())) << "no address, nothing to open";
    for (const char* scheme : {"file", "https"})
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    ASSERT_EQ(recorder.opened.size(), 3u);
    for (size_t i = 0; i < 2; ++i) EXPECT_EQ(recorder.opened[i].toEncoded(), files[i].address);
    EXPECT_EQ(QFile::encodeName(recorder.opened[0].toLocalFile()).toStdString(), files[0].path);
    EXPECT_EQ(recorder.opened[2], QUrl(QStringLiteral("https://example.org/help")));
}

// The desktop's services with the error box recorded instead of shown.
class CRecordingDesktop : public CDesktopServices {
public:
    std::vector<std::string> errors;
    void ShowError(QWidget*, const std::string& text) override { errors.push_back(text); }
};

// PATH set to one folder for the life of the object.
class CPathOverride {
public:
    explicit CPathOverride(const std::string& folder) {
        const char* path = std::getenv("PATH");
        m_saved = path ? path : "";
        ::setenv("PATH", folder.c_str(), 1);
    }
    ~CPathOverride() { ::setenv("PATH", m_saved.c_str(), 1); }

private:
    std::string m_saved;
};

// No application on the path: the real opener fails, and the box names the path (or the
// address) and what was tried, for every caller of the door.
TEST(DesktopServices, WhenNothingOpensItABoxSaysWhatAndHow) {
    const TempFolder nothing;
    const CPathOverride path(nothing.Path());
    CRecordingDesktop desktop;
    EXPECT_FALSE(desktop.OpenFile("/music/Caf\xC3\xA9 #1.mp3"));
    EXPECT_FALSE(desktop.OpenFile("/music"));
    EXPECT_FALSE(desktop.OpenUrl(QUrl(QStringLiteral("https://example.org/help"))));
    EXPECT_FALSE(desktop.OpenUrl(QUrl())) << "no address: nothing tried, nothing said";
    const std::string tried =
        ".\n\nEssay\xC3\xA9 : l'application par d\xC3\xA9"
        "faut du bureau pour ce type, par xdg-open, introuvable dans le PATH.";
    EXPECT_EQ(
        desktop.errors,
        (std::vector<std::string>{
            "Aucune application n'a pu ouvrir \xC2\xAB /music/Caf\xC3\xA9 #1.mp3 \xC2\xBB" + tried,
            "Aucune application n'a pu ouvrir \xC2\xAB /music \xC2\xBB" + tried,
            "Aucune application n'a pu ouvrir \xC2\xAB https://example.org/help \xC2\xBB" +
                tried}));
}

// An opener on the path is named with where it was found.
TEST(DesktopServices, TheFailureTextNamesTheOpenerFound) {
    const TempFolder bin;
    const std::string opener = bin / "xdg-open";
    {
        std::ofstream script(opener);
        script << "#!/bin/sh\nexit 3\n";
    }
    ::chmod(opener.c_str(), 0755);
    const CPathOverride path(bin.Path());
    const std::string text = OpenFailureText(QUrl::fromLocalFile(QStringLiteral("/doc/help.html")));
    EXPECT_EQ(
        text,
        "Aucune application n'a pu ouvrir \xC2\xAB /doc/help.html \xC2\xBB.\n\nEssay\xC3\xA9 : "
        "l'application par d\xC3\xA9"
        "faut du bureau pour ce type, par xdg-open (" +
            opener + "), sans succ\xC3\xA8s.");
}

}  // namespace

#include "desktop_services_test.moc"
