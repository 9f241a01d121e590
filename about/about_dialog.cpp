/*
 * Lays out the about box as one column of widgets over the wording and address rules of
 * about_texts. The constructor does all the work: it translates the marked texts through
 * AboutText, makes the links and the centred lines with the two helpers, and hides a link whose
 * address is not configured. The widgets belong to the dialog through Qt's parent mechanism, so
 * the member pointers behind the accessors are valid as long as the dialog lives.
 */
#include "about/about_dialog.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QtGlobal>
#include <QtGui/QPixmap>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTextBrowser>
#include <QtWidgets/QVBoxLayout>

#include "about/about_texts.h"
#include "filelist/product_info.h"

namespace {

QLabel* MakeLink(QWidget* parent, const std::string& target, const std::string& label,
                 const char* name) {
    // LinkHtml escapes both parts, so an address with & or a quote stays inside the markup that
    // RichText then parses.
    auto* link = new QLabel(QString::fromStdString(LinkHtml(target, label)), parent);
    link->setObjectName(QString::fromLatin1(name));
    link->setTextFormat(Qt::RichText);
    link->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    link->setOpenExternalLinks(true);  // the desktop's handler for mailto: and https:
    link->setToolTip(QString::fromStdString(target));
    link->setCursor(Qt::PointingHandCursor);
    // Comes after setTextInteractionFlags, which sets StrongFocus for keyboard links; from here
    // Tab reaches the link but a click does not move the focus.
    link->setFocusPolicy(Qt::TabFocus);
    return link;
}

QLabel* MakeCentredLine(QWidget* parent, const std::string& text, const char* name) {
    auto* line = new QLabel(QString::fromStdString(text), parent);
    line->setObjectName(QString::fromLatin1(name));
    line->setTextFormat(Qt::PlainText);
    line->setAlignment(Qt::AlignCenter);
    line->setWordWrap(true);
    return line;
}

// A fixed text of the about box (about_texts.cpp) in the interface's language.
QString AboutText(const std::string& text) {
    // The source text itself is the lookup key; when no translation is found, translate returns it
    // unchanged.
    return QCoreApplication::translate("About", text.c_str());
}

}  // namespace

AboutAddresses BuildAboutAddresses() { return {MakerMailAddress(), MakerWebAddress()}; }

CAboutDlg::CAboutDlg(QWidget* owner, const AboutAddresses& addresses) : QDialog(owner) {
    setObjectName(QStringLiteral("aboutBox"));
    setWindowTitle(QString::fromStdString(VersionTitle()));
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    auto* logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("logo"));
    logo->setAlignment(Qt::AlignCenter);
    const QPixmap pixmap(QStringLiteral(":/icons/tavlero-128.png"));
    // A missing image leaves the label empty; scaling to a height of 96 keeps the proportions.
    if (!pixmap.isNull()) logo->setPixmap(pixmap.scaledToHeight(96, Qt::SmoothTransformation));
    auto* name = new QLabel(QString::fromStdString(VersionTitle()), this);
    name->setAlignment(Qt::AlignCenter);
    QFont bold = name->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.3);
    name->setFont(bold);
    auto* translation = new QLabel(AboutText(TranslationCreditText()), this);
    translation->setAlignment(Qt::AlignCenter);

    m_credits = new QTextBrowser(this);
    m_credits->setObjectName(QStringLiteral("credits"));
    m_credits->setPlainText(AboutText(CreditsText()));
    // Tab stops are 16 letter widths apart, for the TAB inside the credits.
    m_credits->setTabStopDistance(m_credits->fontMetrics().horizontalAdvance(QLatin1Char('x')) *
                                  16);
    // The height is fixed at seven line spacings, so longer credits scroll rather than stretch the
    // box.
    m_credits->setFixedHeight(m_credits->fontMetrics().lineSpacing() * 7);

    // VersionLineText has already translated its line, so it does not pass through AboutText.
    m_versionLine =
        MakeCentredLine(this, VersionLineText(TAVLERO_FULL_VERSION, qVersion()), "versionLine");
    m_licence = MakeCentredLine(this, AboutText(LicenceText()).toStdString(), "licence");

    m_mailLink = MakeLink(this, MailLinkTarget(addresses.mail), addresses.mail, "mailLink");
    m_webLink = MakeLink(this, addresses.web, WebLinkLabel(addresses.web), "webLink");
    // A placeholder would send mail and visitors nowhere.
    m_mailLink->setVisible(IsConfiguredAddress(addresses.mail));
    // Hidden links are still created, so MailLink() and WebLink() return a widget in either case.
    m_webLink->setVisible(IsConfiguredAddress(addresses.web));

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QCoreApplication::translate("About", "Ok"),
                                         QDialogButtonBox::AcceptRole);
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    layout->addWidget(logo);
    layout->addWidget(name);
    layout->addWidget(translation);
    layout->addWidget(m_credits);
    layout->addWidget(m_versionLine);
    layout->addWidget(m_licence);
    layout->addWidget(m_mailLink);
    layout->addWidget(m_webLink);
    layout->addWidget(buttons);
    setMinimumWidth(340);
}
