#pragma once
// The modal about box: the version title in its caption, the logo, the credits, a mail link and a
// web link that open with the desktop's default programs, and "Ok".

#include <QtWidgets/QDialog>

class QLabel;
class QTextBrowser;

class CAboutDlg : public QDialog {
public:
    explicit CAboutDlg(QWidget* owner);

    QLabel* MailLink() const { return m_mailLink; }
    QLabel* WebLink() const { return m_webLink; }
    QTextBrowser* Credits() const { return m_credits; }

private:
    QLabel* m_mailLink = nullptr;
    QLabel* m_webLink = nullptr;
    QTextBrowser* m_credits = nullptr;
};
