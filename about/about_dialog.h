#pragma once
// The modal about box: the version title in its caption, the logo, the credits, the version, the
// Qt version and the licence, a mail link and a web link that open with the desktop's default
// programs, and "Ok". A link whose address the build left as a placeholder is not shown.

#include <QtWidgets/QDialog>
#include <string>

class QLabel;
class QTextBrowser;

struct AboutAddresses {
    std::string mail;
    std::string web;
};
// The addresses this build was configured with.
AboutAddresses BuildAboutAddresses();

class CAboutDlg : public QDialog {
public:
    explicit CAboutDlg(QWidget* owner, const AboutAddresses& addresses = BuildAboutAddresses());

    QLabel* MailLink() const { return m_mailLink; }
    QLabel* WebLink() const { return m_webLink; }
    QTextBrowser* Credits() const { return m_credits; }
    QLabel* VersionLine() const { return m_versionLine; }
    QLabel* Licence() const { return m_licence; }

private:
    QLabel* m_mailLink = nullptr;
    QLabel* m_webLink = nullptr;
    QTextBrowser* m_credits = nullptr;
    QLabel* m_versionLine = nullptr;
    QLabel* m_licence = nullptr;
};
