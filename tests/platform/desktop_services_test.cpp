// The desktop's own services on the offscreen platform: the system clipboard and the opener,
// with a recorder in place of the programs the desktop would start.

#include "platform/desktop_services.h"

#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtCore/QMimeData>
#include <QtCore/QUrl>
#include <QtGui/QClipboard>
#include <QtGui/QDesktopServices>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QApplication>
#include <vector>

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

}  // namespace

#include "desktop_services_test.moc"
