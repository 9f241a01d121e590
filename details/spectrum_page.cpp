/*
 * Shows a spectrogram growing while its file decodes, then the verdict under it, and lets the user
 * save the picture. Show receives each update: it moves the picture into the view, which holds the
 * sole copy that painting and saving use, and puts the progress in the verdict label. The finished
 * update fills the labels from MakeSpectrumTexts and sets m_finished, after which ShowWaiting and
 * Show change nothing.
 */
#include "details/spectrum_page.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QAction>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/file_name_text.h"
#include "platform/platform_services.h"
#include "spectrum/png_writer.h"
#include "spectrum/spectrogram_picture.h"

CSpectrogramView::CSpectrogramView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("spectrogram"));
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Agrees with the hasHeightForWidth override; heightForWidth supplies the height.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setMinimumSize(160, 80);
}

int CSpectrogramView::heightForWidth(int width) const {
    // Works from the layout's natural size, not the held picture, so the height is the same before
    // one arrives. With a natural size of 1000 by 500, a width of 400 gives 200, and 2000 still
    // gives 500. Multiplying before dividing keeps the integer ratio from dropping to 0.
    const QSize natural = sizeHint();
    return std::min(width, natural.width()) * natural.height() / natural.width();
}

void CSpectrogramView::SetPicture(RgbPicture picture) {
    m_picture = std::move(picture);
    update();
}

QSize CSpectrogramView::sizeHint() const {
    const SpectrogramLayout l = LayoutSpectrogram(kSpectrogramColumns, kSpectrogramRows);
    return {l.width, l.height};
}

// The row length is handed to QImage because the picture's rows are packed: 101 pixels take 303
// bytes, where QImage would otherwise expect rows padded to 304.
void CSpectrogramView::paintEvent(QPaintEvent*) {
    if (m_picture.width == 0 || m_picture.height == 0) return;
    // The bytes stay the picture's: the image only looks at them while it is painted.
    const QImage image(m_picture.rgb.data(), m_picture.width, m_picture.height, m_picture.width * 3,
                       QImage::Format_RGB888);
    QSize fitted = image.size().scaled(size(), Qt::KeepAspectRatio);
    if (fitted.width() > image.width()) fitted = image.size();  // never blown up
    // Centres the picture: 600 pixels in a view 800 wide start at x = 100.
    const QRect target(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2),
                       fitted);
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, image);
}

CSpectrumPage::CSpectrumPage(std::string path, QWidget* parent)
    : QWidget(parent), m_path(std::move(path)) {
    setObjectName(QStringLiteral("spectrum"));
    m_view = new CSpectrogramView(this);
    m_save = new QAction(QCoreApplication::translate("Details", "Enregistrer l'image..."), m_view);
    // Stays disabled until Show brings a first picture.
    m_save->setEnabled(false);
    connect(m_save, &QAction::triggered, this, &CSpectrumPage::SavePicture);
    m_view->addAction(m_save);
    // With this policy Qt builds the context menu from the view's own actions, here the save
    // action.
    m_view->setContextMenuPolicy(Qt::ActionsContextMenu);

    m_verdict = new QLabel(this);
    m_verdict->setObjectName(QStringLiteral("spectrumVerdict"));
    QFont bold = m_verdict->font();
    bold.setBold(true);
    m_verdict->setFont(bold);
    m_reasons = new QLabel(this);
    m_reasons->setObjectName(QStringLiteral("spectrumReasons"));
    m_cutoffs = new QLabel(this);
    m_cutoffs->setObjectName(QStringLiteral("spectrumCutoffs"));
    for (QLabel* label : {m_verdict, m_reasons, m_cutoffs}) {
        label->setWordWrap(true);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_view);
    layout->addWidget(m_verdict);
    layout->addWidget(m_reasons);
    layout->addWidget(m_cutoffs);
    // Takes up the spare height, so the texts stay close under the picture.
    layout->addStretch(1);
}

void CSpectrumPage::ShowWaiting(const QString& text) {
    if (m_finished) return;
    m_verdict->setText(text);
}

void CSpectrumPage::Show(DetailsSpectrumUpdate update) {
    if (m_finished) return;  // the finished picture stays
    m_share = update.share;
    m_view->SetPicture(std::move(update.picture));
    m_save->setEnabled(true);
    if (!update.finished) {
        // Only the text is capped: a share of 1.02 reads 100 %, while Share() still returns 1.02.
        m_verdict->setText(QCoreApplication::translate("Details", "Décodage du fichier : %1 %")
                               .arg(std::lround(std::min(1.0, m_share) * 100)));
        return;
    }
    m_finished = true;
    const SpectrumTexts texts = MakeSpectrumTexts(update.summary);
    m_verdict->setText(texts.verdict);
    m_reasons->setText(texts.reasons.join(QLatin1Char('\n')));
    QStringList cutoffs{texts.measured};
    // An empty expected text would otherwise add a blank second line.
    if (!texts.expected.isEmpty()) cutoffs << texts.expected;
    m_cutoffs->setText(cutoffs.join(QLatin1Char('\n')));
}

void CSpectrumPage::SavePicture() {
    // A reference, not a copy: what gets written is the picture the view holds once the path is
    // chosen, which may be a partial one if decoding is still going on.
    const RgbPicture& picture = m_view->Picture();
    if (picture.width == 0) return;
    // The audio extension is kept: "a.mp3" suggests "a.mp3.png".
    const std::string suggested = m_path + ".png";
    const std::string target = PlatformServices().ChooseImagePath(window(), suggested);
    if (target.empty()) return;
    // A non-zero result is read as an errno value, which strerror puts into words in the local
    // encoding.
    if (const int code = WritePngFile(target, picture); code != 0) {
        PlatformServices().ShowError(
            window(),
            QCoreApplication::translate("Details", "Impossible d'enregistrer l'image « %1 » : %2")
                .arg(FileNameToQString(target), QString::fromLocal8Bit(std::strerror(code)))
                .toStdString());
    }
}
