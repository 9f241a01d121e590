// The about box: its title is the version title, its links go to the maker's addresses, and Ok,
// Esc and the close box all end it.

#include <gtest/gtest.h>

#include <QtCore/QTimer>
#include <QtGui/QCloseEvent>
#include <QtGui/QDesktopServices>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTextBrowser>
#include <cstdlib>
#include <functional>
#include <vector>

#include "about/about_dialog.h"
#include "about/about_texts.h"
#include "filelist/product_info.h"

namespace {

TEST(AboutTexts, LinkLabelsAndTargets) {
    const struct {
        const char* address;
        const char* label;
    } cases[] = {
        {"https://tavlero.example.org/", "tavlero.example.org"},
        {"https://tavlero.example.org/page/", "tavlero.example.org/page/"},
        {"http://example.org", "example.org"},
        {"example.org/", "example.org"},
    };
    for (const auto& c : cases) EXPECT_EQ(WebLinkLabel(c.address), c.label) << c.address;
    EXPECT_EQ(MailLinkTarget("a@example.org"), "mailto:a@example.org");
    // Both arguments are escaped. A bare quote in the address would end the href attribute early,
    // and a bare "<e>" in the label would be read as a tag instead of being shown.
    EXPECT_EQ(LinkHtml("https://e.org/?a=1&b=\"2\"", "<e>"),
              "<a href=\"https://e.org/?a=1&amp;b=&quot;2&quot;\">&lt;e&gt;</a>");
}

// The box is never shown here, so these checks hold for the links' contents even where the
// addresses are placeholders and the labels stay hidden.
TEST(AboutBox, TitleLinksAndCredits) {
    CAboutDlg box(nullptr);
    EXPECT_EQ(box.windowTitle().toStdString(), VersionTitle());
    // ASSERT rather than EXPECT, because both pointers are dereferenced below.
    ASSERT_NE(box.MailLink(), nullptr);
    ASSERT_NE(box.WebLink(), nullptr);
    EXPECT_EQ(box.MailLink()->text().toStdString(),
              LinkHtml("mailto:" + MakerMailAddress(), MakerMailAddress()));
    EXPECT_EQ(box.WebLink()->text().toStdString(),
              LinkHtml(MakerWebAddress(), WebLinkLabel(MakerWebAddress())));
    EXPECT_EQ(box.WebLink()->toolTip().toStdString(), MakerWebAddress());
    for (QLabel* link : {box.MailLink(), box.WebLink()}) {
        // With this flag QLabel passes a followed link to QDesktopServices itself; without it the
        // label would only emit linkActivated.
        EXPECT_TRUE(link->openExternalLinks());
        EXPECT_TRUE(link->textInteractionFlags() & Qt::LinksAccessibleByKeyboard);
    }
    EXPECT_TRUE(box.Credits()->isReadOnly());
    EXPECT_TRUE(box.Credits()->toPlainText().contains(QStringLiteral("the Tavlero contributors")));
    EXPECT_NE(TranslationCreditText().find("the Tavlero contributors"), std::string::npos);
}

// Records the addresses the box hands to the desktop instead of starting a mail program or a
// browser.
class CUrlRecorder : public QObject {
    Q_OBJECT
public:
    std::vector<QUrl> opened;
public slots:
    // Must stay a slot taking one QUrl: setUrlHandler is given the name "open" and finds it
    // through the meta-object. That is also why the moc output is included at the end.
    void open(const QUrl& url) { opened.push_back(url); }
};

// Addresses a build could configure (not placeholders), so the links are shown.
const AboutAddresses kRealAddresses = {"maker@tavlero.test", "https://tavlero.test/"};

// Follows the whole path of a link: key press, label, QDesktopServices, then the handler
// registered for the address's scheme. The explicit addresses are needed because a box with
// placeholder addresses hides its links, and a hidden label takes no focus.
TEST(AboutBox, TheLinksOpenTheirAddressesWithTheDesktopsPrograms) {
    CUrlRecorder recorder;
    for (const char* scheme : {"mailto", "http", "https"})
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &recorder, "open");
    CAboutDlg box(nullptr, kRealAddresses);
    box.show();
    QCoreApplication::processEvents();
    for (QLabel* link : {box.MailLink(), box.WebLink()}) {
        // Tab moves the focus onto the link, Enter follows it.
        link->setFocus();
        QTest::keyClick(link, Qt::Key_Tab, Qt::NoModifier);  // into the label's one link
        QTest::keyClick(link, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    // The handlers are global to the process while the recorder is local. They are removed before
    // the ASSERT, which leaves the test at once when it fails and would skip the clean-up.
    for (const char* scheme : {"mailto", "http", "https"})
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    // Exactly two: one address for each Enter, in the order the loop visits the links. It also
    // guards the indexing below.
    ASSERT_EQ(recorder.opened.size(), 2u);
    EXPECT_EQ(recorder.opened[0], QUrl(QString::fromStdString("mailto:" + kRealAddresses.mail)));
    EXPECT_EQ(recorder.opened[1], QUrl(QString::fromStdString(kRealAddresses.web)));
}

TEST(AboutTexts, PlaceholderAndEmptyAddressesAreNotConfigured) {
    const struct {
        const char* address;
        bool configured;
    } cases[] = {
        {"", false},
        {"tavlero@example.org", false},
        {"https://tavlero.example.org/", false},
        {"http://example.com", false},
        {"someone@mail.EXAMPLE.COM", false},
        {"https://example.net:8080/page", false},
        {"https://www.example.org./", false},
        {"https://", false},
        {"maker@tavlero.test", true},
        {"https://tavlero.test/", true},
        {"https://notexample.org/", true},  // only the domain itself and its subdomains
        {"https://example.org.tavlero.test/", true},
        {"https://tavlero.test/example.org", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsConfiguredAddress(c.address), c.configured) << c.address;
}

// The build's own settings are placeholders: the box shows no address, and still the version,
// Qt's version and the licence.
TEST(AboutBox, PlaceholderAddressesAreNotShownButTheVersionsAndLicenceAre) {
    const struct {
        AboutAddresses addresses;
        bool mailShown, webShown;
    } cases[] = {
        {BuildAboutAddresses(), false, false},
        {{"", ""}, false, false},
        {kRealAddresses, true, true},
        {{"maker@tavlero.test", "https://tavlero.example.org/"}, true, false},
    };
    // The two links are decided separately: in the last case the mail address is shown while the
    // web address stays hidden.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.addresses.mail + " " + c.addresses.web);
        CAboutDlg box(nullptr, c.addresses);
        // isVisible() is false for every child of an unshown window, so without this the cases
        // expecting a hidden link would pass for the wrong reason.
        box.show();
        QCoreApplication::processEvents();
        EXPECT_EQ(box.MailLink()->isVisible(), c.mailShown);
        EXPECT_EQ(box.WebLink()->isVisible(), c.webShown);
        EXPECT_TRUE(box.VersionLine()->isVisible());
        EXPECT_EQ(box.VersionLine()->text(),
                  QStringLiteral("Version %1, Qt %2")
                      .arg(QString::fromLatin1(TAVLERO_TEST_FULL_VERSION),
                           QString::fromLatin1(qVersion())));
        EXPECT_TRUE(box.Licence()->isVisible());
        EXPECT_TRUE(box.Licence()->text().contains(QStringLiteral("GPL-3.0-or-later")));
    }
}

TEST(AboutBox, OkEscAndTheCloseBoxEndIt) {
    const std::function<void(CAboutDlg&)> ways[] = {
        [](CAboutDlg& box) {
            // The button is found by its caption. If none reads "Ok", nothing is clicked and the
            // test fails through the timer's code 99.
            for (QPushButton* b : box.findChildren<QPushButton*>())
                if (b->text() == QStringLiteral("Ok")) b->click();
        },
        [](CAboutDlg& box) { QTest::keyClick(&box, Qt::Key_Escape); },
        [](CAboutDlg& box) { box.close(); },
    };
    int way = 0;
    for (const auto& end : ways) {
        SCOPED_TRACE(way++);
        CAboutDlg box(nullptr);
        // exec() blocks, so the action is queued first and runs inside the dialog's own event
        // loop.
        QTimer::singleShot(0, &box, [&] { end(box); });
        // The box is the timer's context object, so the pending call is dropped with it and cannot
        // touch a destroyed dialog. 99 is neither Accepted (1) nor Rejected (0), which lets the
        // check below tell a forced end from a real one.
        QTimer::singleShot(5000, &box, [&] {
            if (box.isVisible()) box.done(99);  // only ends a test that would hang
        });
        const int code = box.exec();
        EXPECT_NE(code, 99);
        EXPECT_FALSE(box.isVisible());
    }
}

}  // namespace

#include "about_test.moc"
