#include "details/info_dialog.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTimer>
#include <QtGui/QResizeEvent>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>
#include <optional>

#include "details/copy_info.h"
#include "details/histogram.h"
#include "details/integrity_content.h"
#include "details/spectrum_page.h"
#include "filelist/product_info.h"
#include "filelist/window/readable_name.h"
#include "platform/message_box.h"
#include "platform/message_payloads.h"
#include "platform/platform_services.h"
#include "platform/theme_colours.h"

namespace {
// The dialog's size in dialog units (a quarter of the average character width, an eighth of the
// line height), so it scales with the font.
constexpr int kWidthDlu = 378;
// The integrity section has a tab of its own: under the attributes it made the window too high
// for a 768-pixel screen.
constexpr int kHeightDlu = 327;
constexpr int kIntegrityMarginDlu = 7;  // around the section on its tab
constexpr int kFirstColumnWidth = 150;
const QColor kEvenRowColor(235, 235, 255);
// How often a closed dialog looks whether its worker has ended.
constexpr int kWorkerEndPollMs = 10;
// An attribute's value as the engine wrote it, but for the one French word among the engine's
// values ("non " for no emphasis), which the copied report keeps and the dialog translates.
QString ShownValue(const std::string& value) {
    static const char* const kFrenchWords[] = {QT_TRANSLATE_NOOP("Details", "non ")};
    for (const char* word : kFrenchWords)
        if (value == word) return QCoreApplication::translate("Details", word);
    return QString::fromUtf8(value.data(), static_cast<int>(value.size()));
}

// A chart caption in the interface's language.
std::string ChartLabel(const char* text) {
    return QCoreApplication::translate("Details", text).toStdString();
}

}  // namespace

CInfoDlg::CInfoDlg(std::string path, const Mp3Result* result, QWidget* owner,
                   const IntegrityReport* integrity)
    : QDialog(owner, Qt::Window),
      m_strPath(std::move(path)),
      m_hNotify(owner),
      m_thread(m_strPath) {
    if (result) {
        m_result = *result;
        m_bHaveResult = true;
    }
    setModal(false);
    setObjectName(QStringLiteral("details"));
    // The path as the list shows names: a byte that is not UTF-8 reads as its letter.
    setWindowTitle(QString::fromStdString(ReadableFileName(m_strPath)));
    setSizeGripEnabled(true);
    const QFontMetrics metrics(font());
    m_dluX = metrics.averageCharWidth() / 4.0;
    m_dluY = metrics.height() / 8.0;
    // The tabs above the page the window always had, which keeps its size and layout.
    m_tabs = new QTabBar(this);
    m_tabs->setObjectName(QStringLiteral("tabs"));
    m_tabs->setExpanding(false);
    m_tabs->addTab(QCoreApplication::translate("Details", "Détails"));
    m_tabs->addTab(QCoreApplication::translate("Details", "Intégrité"));
    m_tabs->addTab(QCoreApplication::translate("Details", "Spectre"));
    m_mainPage = new QWidget(this);
    m_mainPage->setObjectName(QStringLiteral("detailsPage"));
    QWidget* const page = m_mainPage;
    m_integrityPage = new QWidget(this);
    m_integrityPage->setObjectName(QStringLiteral("integrityPage"));
    m_integrityPage->hide();
    m_spectrumPage = new CSpectrumPage(m_strPath, this);
    m_spectrumPage->hide();
    resize(static_cast<int>(kWidthDlu * m_dluX),
           static_cast<int>(kHeightDlu * m_dluY) + m_tabs->sizeHint().height());
    m_startClient = size();
    PlacePages();

    auto* close = new QPushButton(QCoreApplication::translate("Details", "Fermer"), page);
    close->setObjectName(QStringLiteral("close"));
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto* copy = new QPushButton(QCoreApplication::translate("Details", "Copier les infos"), page);
    copy->setObjectName(QStringLiteral("copyInfo"));
    connect(copy, &QPushButton::clicked, this, &CInfoDlg::CopyInfo);
    m_group = new QGroupBox(QCoreApplication::translate("Details", "Informations"), page);
    auto* bitrateCaption = new QLabel(QCoreApplication::translate("Details", "Bitrate"), page);
    m_blockCaption = new QLabel(QCoreApplication::translate("Details", "Taille des Blocs"), page);
    m_stereoCaption =
        new QLabel(QCoreApplication::translate("Details", "Trames en Joint Stereo"), page);

    m_hList = new QTreeWidget(page);
    m_hList->setObjectName(QStringLiteral("attributes"));
    m_hList->setColumnCount(2);
    m_hList->setHeaderLabels({QCoreApplication::translate("Details", "Attributs Mp3"),
                              QCoreApplication::translate("Details", "Value")});
    m_hList->setRootIsDecorated(false);
    m_hList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_hList->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_hList->header()->setSectionsClickable(false);
    m_hList->header()->setStretchLastSection(false);
    for (int column = 0; column < 2; ++column)
        m_hList->setColumnWidth(
            column,
            m_hList->fontMetrics().horizontalAdvance(m_hList->headerItem()->text(column)) + 15);

    Place(close, 321, 306, 50, 14);
    Place(copy, 262, 306, 53, 14);
    Place(m_group, 233, 172, 138, 124);
    Place(bitrateCaption, 7, 4, 21, 8);
    Place(m_blockCaption, 260, 4, 55, 8);
    Place(m_stereoCaption, 260, 87, 85, 8);
    Place(m_hList, 7, 172, 211, 124);
    for (std::size_t i = 0; i < kDetailsFlagTexts.size(); ++i) {
        auto* box =
            new QCheckBox(QCoreApplication::translate("Details", kDetailsFlagTexts[i]), page);
        // They show the record and are never read back: no click changes them.
        box->setAttribute(Qt::WA_TransparentForMouseEvents);
        box->setFocusPolicy(Qt::NoFocus);
        const int width = i < 2 ? (i == 0 ? 54 : 61) : i == 5 ? 39 : i >= 6 ? 45 : 102;
        Place(box, 260, 190 + 12 * static_cast<int>(i), width, 10);
        m_flags.push_back(box);
    }
    // How each control follows the client area: buttons, box and flags to the right and down,
    // the list down only; the chart captions are placed with the charts.
    for (QWidget* w : std::initializer_list<QWidget*>{close, copy, m_group})
        m_moving.push_back({w, w->geometry(), true});
    for (QCheckBox* box : m_flags) m_moving.push_back({box, box->geometry(), true});
    m_moving.push_back({m_hList, m_hList->geometry(), false});

    m_integrityGroup = new QGroupBox(QCoreApplication::translate("Details", kIntegritySectionTitle),
                                     m_integrityPage);
    m_integrityGroup->setObjectName(QStringLiteral("integrity"));
    m_integrityList = new QTreeWidget(m_integrityGroup);
    m_integrityList->setObjectName(QStringLiteral("integrityRows"));
    m_integrityList->setColumnCount(2);
    m_integrityList->setHeaderLabels({QCoreApplication::translate("Details", "Champ"),
                                      QCoreApplication::translate("Details", "Valeur")});
    m_integrityList->setRootIsDecorated(false);
    m_integrityList->header()->setSectionsClickable(false);
    auto* integrityLayout = new QVBoxLayout(m_integrityGroup);
    integrityLayout->addWidget(m_integrityList);
    PlacePages();  // now that the section is there

    const QString face = font().family();
    m_histBitrate = new CHistogram(0, page);
    m_histBlock = new CHistogram(1, page);
    m_histStereo = new CHistogram(1, page);
    m_histStereo->m_colors = {QColor(202, 100, 42), QColor(227, 130, 61)};
    m_histStereo->SetLabels({"ss", "is", "ms", ChartLabel(QT_TRANSLATE_NOOP("Details", "mixé "))});
    m_histBlock->m_colors = {QColor(100, 202, 42), QColor(130, 227, 61)};
    m_histBlock->SetLabels({ChartLabel(QT_TRANSLATE_NOOP("Details", "long")),
                            ChartLabel(QT_TRANSLATE_NOOP("Details", "court")),
                            ChartLabel(QT_TRANSLATE_NOOP("Details", "mixé "))});
    for (CHistogram* chart : {m_histBitrate, m_histBlock, m_histStereo}) {
        chart->m_strFontName = face.toStdString();
        chart->hide();
    }
    m_histBitrate->setObjectName(QStringLiteral("bitrateChart"));
    m_histBlock->setObjectName(QStringLiteral("blockChart"));
    m_histStereo->setObjectName(QStringLiteral("stereoChart"));
    // A screen reader names each chart by its caption; the figures are its description.
    m_histBitrate->setAccessibleName(bitrateCaption->text());
    m_histBlock->setAccessibleName(m_blockCaption->text());
    m_histStereo->setAccessibleName(m_stereoCaption->text());
    LayoutHistograms();
    m_histBitrate->show();
    setMinimumSize(size());

    connect(m_tabs, &QTabBar::currentChanged, this, &CInfoDlg::ShowPage);
    if (m_bHaveResult) {
        m_thread.MarkDone();
        ShowResult();
        if (integrity)
            ShowIntegrity(*integrity);
        else
            ShowIntegrityPlaceholder(QT_TRANSLATE_NOOP("Details", "non disponible"));
        if (integrity && integrity->lameTag) m_lowpassHz = integrity->lameTag->lowpassHz;
        m_spectrumPage->ShowWaiting(QCoreApplication::translate(
            "Details", "Le fichier sera décodé à l'ouverture de cet onglet."));
    } else {
        ShowIntegrityPlaceholder(QT_TRANSLATE_NOOP("Details", "lecture du fichier en cours"));
        m_spectrumPage->ShowWaiting(
            QCoreApplication::translate("Details", "Lecture du fichier en cours..."));
        m_thread.DecodeSpectrumAfterScan();
        m_thread.Start(this);
    }
}

void CInfoDlg::PlacePages() {
    if (!m_tabs) return;
    const int bar = m_tabs->sizeHint().height();
    m_tabs->setGeometry(0, 0, width(), bar);
    const QRect below(0, bar, width(), std::max(0, height() - bar));
    m_mainPage->setGeometry(below);
    m_integrityPage->setGeometry(below);
    m_spectrumPage->setGeometry(below);
    if (m_integrityGroup) {
        const int x = static_cast<int>(kIntegrityMarginDlu * m_dluX);
        const int y = static_cast<int>(kIntegrityMarginDlu * m_dluY);
        m_integrityGroup->setGeometry(QRect(QPoint(0, 0), below.size()).adjusted(x, y, -x, -y));
    }
}

void CInfoDlg::ShowPage(int index) {
    m_mainPage->setVisible(index == kDetailsTab);
    m_integrityPage->setVisible(index == kIntegrityTab);
    m_spectrumPage->setVisible(index == kSpectrumTab);
    // A given result was never decoded: its spectrum waits until someone looks at it.
    if (index == kSpectrumTab && m_bHaveResult && !m_thread.Started() && !m_closed) {
        m_spectrumPage->ShowWaiting(
            QCoreApplication::translate("Details", "Décodage du fichier..."));
        m_thread.StartSpectrumOnly(this, m_result, m_lowpassHz);
    }
}

CInfoDlg::~CInfoDlg() = default;  // the worker is stopped by its own destructor

void CInfoDlg::Place(QWidget* w, int x, int y, int cx, int cy) {
    QRect r(static_cast<int>(x * m_dluX), static_cast<int>(y * m_dluY),
            static_cast<int>(cx * m_dluX), static_cast<int>(cy * m_dluY));
    // The sizes were made for a narrower font: a text control is never cut short. A button
    // grows to the left, so the two buttons keep their gap.
    const bool text = qobject_cast<QAbstractButton*>(w) || qobject_cast<QLabel*>(w);
    if (text && w->sizeHint().width() > r.width()) {
        if (qobject_cast<QPushButton*>(w))
            r.setLeft(r.right() + 1 - w->sizeHint().width());
        else
            r.setWidth(w->sizeHint().width());
    }
    if (text && w->sizeHint().height() > r.height()) r.setHeight(w->sizeHint().height());
    w->setGeometry(r);
}

void CInfoDlg::ShowResult() {
    const DetailsContent content = MakeDetailsContent(m_result);
    m_bShowStereo = content.showStereo;
    m_histStereo->setVisible(m_bShowStereo);
    m_stereoCaption->setVisible(m_bShowStereo);
    LayoutHistograms();
    m_histBlock->show();
    m_histBlock->SetValues(content.blockValues);
    m_histBlock->update();
    m_histStereo->SetValues(content.stereoValues);
    m_histStereo->update();
    m_histBitrate->SetLabels(content.bitrateCaptions);
    m_histBitrate->SetValues(content.bitrateValues);
    m_histBitrate->update();
    for (std::size_t i = 0; i < m_flags.size(); ++i) m_flags[i]->setChecked(content.flags[i]);
    m_hList->clear();
    for (const auto& [label, value] : content.rows) {
        auto* item = new QTreeWidgetItem(m_hList);
        item->setText(0, QCoreApplication::translate("Details", label.c_str()));
        item->setText(1, ShownValue(value));
    }
    TintRows();
    FitColumns();
}

void CInfoDlg::TintRows() {
    // Even rows (the first included) tinted; odd rows and the list below the last row keep the
    // plain window colour. The light palette's text colour is left to the style, as it always
    // was; a dark palette's rows get the text that reads on them.
    // The dialog's palette: on a theme change the dialog hears of it before its children.
    const QPalette palette = this->palette();
    const CellColours tint = RowTint(kEvenRowColor, palette);
    const bool dark = IsDarkPalette(palette);
    for (int row = 0; row < m_hList->topLevelItemCount(); row += 2) {
        QTreeWidgetItem* item = m_hList->topLevelItem(row);
        for (int column = 0; column < 2; ++column) {
            item->setBackground(column, tint.background);
            item->setData(column, Qt::ForegroundRole, dark ? QVariant(tint.text) : QVariant());
        }
    }
}

void CInfoDlg::ShowIntegrity(const IntegrityReport& report) {
    m_integrityList->clear();
    for (const IntegrityRow& row : MakeIntegrityRows(report)) {
        auto* item = new QTreeWidgetItem(m_integrityList);
        item->setText(0, QString::fromStdString(row.label));
        item->setText(1, QString::fromStdString(row.value));
        if (row.heading) {
            QFont bold = item->font(0);
            bold.setBold(true);
            item->setFont(0, bold);
            item->setFirstColumnSpanned(true);
        }
    }
    m_integrityList->resizeColumnToContents(0);
}

void CInfoDlg::ShowIntegrityPlaceholder(const char* text) {
    m_integrityList->clear();
    auto* item = new QTreeWidgetItem(m_integrityList);
    item->setText(0, QCoreApplication::translate("Details", "Rapport"));
    item->setText(1, QCoreApplication::translate("Details", text));
}

void CInfoDlg::FitColumns() {
    m_hList->setColumnWidth(0, kFirstColumnWidth);
    m_hList->resizeColumnToContents(1);
    const int header = m_hList->header()->sectionSizeHint(1);
    if (m_hList->columnWidth(1) < header) m_hList->setColumnWidth(1, header);
}

void CInfoDlg::LayoutHistograms() {
    const ChartLayout l = LayoutCharts(width(), m_group->geometry().top(), m_bShowStereo);
    const auto apply = [](QWidget* w, const ChartRect& r) {
        w->setGeometry(r.x, r.y, r.width, r.height);
    };
    apply(m_histBitrate, l.bitrate);
    apply(m_histBlock, l.block);
    if (m_bShowStereo) {
        apply(m_histStereo, l.stereo);
        apply(m_stereoCaption, l.stereoCaption);
    }
    apply(m_blockCaption, l.blockCaption);
}

void CInfoDlg::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    PlacePages();
    if (m_moving.empty()) return;
    const int dx = width() - m_startClient.width();
    const int dy = height() - m_startClient.height();
    for (const Placed& p : m_moving)
        p.widget->setGeometry(p.start.translated(p.right ? dx : 0, dy));
    // The box has moved already, so the charts follow it in the same step.
    LayoutHistograms();
    FitColumns();
}

bool CInfoDlg::event(QEvent* e) {
    if (e->type() == QEvent::PaletteChange && m_hList) TintRows();
    if (e->type() != CMessageEvent::eventType()) return QDialog::event(e);
    auto& message = *static_cast<CMessageEvent*>(e);
    if (message.message() != UWM_DETAILSUPDATE) return QDialog::event(e);
    if (std::optional<DetailsSpectrumUpdate> spectrum = message.Take<DetailsSpectrumUpdate>()) {
        if (!m_closed) m_spectrumPage->Show(std::move(*spectrum));
        message.setResult(0);
        return true;
    }
    std::optional<DetailsUpdate> update = message.Take<DetailsUpdate>();  // freed on return
    if (m_closed || !update) return true;
    if (update->kind == kDetailsProgress) {
        m_result = update->result;
        ShowResult();
    } else if (update->kind == kDetailsIntegrity) {
        ShowIntegrity(update->integrity);
    } else {
        ShowMessageBox(update->failure, m_strPath);  // the engine's text does not say which file
        reject();
    }
    message.setResult(0);
    return true;
}

void CInfoDlg::CopyInfo() {
    const std::string text =
        BuildCopyInfoText(m_result, m_strPath, VersionTitle(), MakerWebAddress());
    PlatformServices().SetClipboardText(text);
}

void CInfoDlg::done(int r) {
    QDialog::done(r);
    if (m_closed) return;
    m_closed = true;
    // The window goes at once; the object waits for its worker without holding up the user
    // interface: a scan on a slow disk may take long to reach its next report.
    m_thread.Stop(0);
    if (m_thread.IsDone()) {
        HandBack();
        return;
    }
    auto* wait = new QTimer(this);
    connect(wait, &QTimer::timeout, this, [this, wait] {
        if (!m_thread.IsDone()) return;
        wait->stop();
        HandBack();
    });
    wait->start(kWorkerEndPollMs);
}

void CInfoDlg::HandBack() {
    if (m_hNotify)
        PostMessage(m_hNotify, DetailsClosedNotice{this});
    else
        deleteLater();
}
