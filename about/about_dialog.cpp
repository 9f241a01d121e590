#include "about/about_dialog.h"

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
    auto* link = new QLabel(QString::fromStdString(LinkHtml(target, label)), parent);
    link->setObjectName(QString::fromLatin1(name));
    link->setTextFormat(Qt::RichText);
    link->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    link->setOpenExternalLinks(true);  // the desktop's handler for mailto: and https:
    link->setToolTip(QString::fromStdString(target));
    link->setCursor(Qt::PointingHandCursor);
    link->setFocusPolicy(Qt::TabFocus);
    return link;
}

}  // namespace

CAboutDlg::CAboutDlg(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("aboutBox"));
    setWindowTitle(QString::fromStdString(VersionTitle()));
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    auto* logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("logo"));
    logo->setAlignment(Qt::AlignCenter);
    const QPixmap pixmap(QStringLiteral(":/icons/tavlero-128.png"));
    if (!pixmap.isNull()) logo->setPixmap(pixmap.scaledToHeight(96, Qt::SmoothTransformation));
    auto* name = new QLabel(QString::fromStdString(VersionTitle()), this);
    name->setAlignment(Qt::AlignCenter);
    QFont bold = name->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.3);
    name->setFont(bold);
    auto* translation = new QLabel(QString::fromStdString(TranslationCreditText()), this);
    translation->setAlignment(Qt::AlignCenter);

    m_credits = new QTextBrowser(this);
    m_credits->setObjectName(QStringLiteral("credits"));
    m_credits->setPlainText(QString::fromStdString(CreditsText()));
    m_credits->setTabStopDistance(m_credits->fontMetrics().horizontalAdvance(QLatin1Char('x')) *
                                  16);
    m_credits->setFixedHeight(m_credits->fontMetrics().lineSpacing() * 7);

    m_mailLink = MakeLink(this, MailLinkTarget(MakerMailAddress()), MakerMailAddress(), "mailLink");
    m_webLink = MakeLink(this, MakerWebAddress(), WebLinkLabel(MakerWebAddress()), "webLink");

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("Ok"), QDialogButtonBox::AcceptRole);
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    layout->addWidget(logo);
    layout->addWidget(name);
    layout->addWidget(translation);
    layout->addWidget(m_credits);
    layout->addWidget(m_mailLink);
    layout->addWidget(m_webLink);
    layout->addWidget(buttons);
    setMinimumWidth(340);
}
