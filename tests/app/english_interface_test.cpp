// The windows with English chosen: the program as it starts (main window, menus, toolbar, status
// bar, list headers, tree), every page of the options sheet, the details dialog over a real file
// and the about box are walked widget by widget, and no text they show may still be French: none
// may be a French text of the catalogue that English says differently, and none may hold a
// letter English does not use. With French, no text is one of the catalogue's English ones. Also
// the catalogue itself: finished, and every translation keeps the markers and keys its source has.

#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QTranslator>
#include <QtCore/QXmlStreamReader>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTextEdit>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QTreeWidget>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "about/about_dialog.h"
#include "app/qt_translations.h"
#include "details/info_dialog.h"
#include "engine/integrity_scan.h"
#include "engine/mp3_file.h"
#include "engine/mp3_texts.h"
#include "options/option_pages.h"
#include "options/options_sheet.h"
#include "options/prop_pages.h"
#include "platform/window_factory.h"
#include "tests/app/gui_test_support.h"

namespace {

struct Message {
    QString context, source, translation;
    bool finished = true;
};

std::vector<Message> ReadCatalogue() {
    QFile file(QStringLiteral(TAVLERO_ENGLISH_TS));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << TAVLERO_ENGLISH_TS;
    std::vector<Message> messages;
    QXmlStreamReader xml(&file);
    QString context;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        if (xml.name() == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("message")) {
            messages.push_back({context, {}, {}, true});
        } else if (xml.name() == QLatin1String("source") && !messages.empty()) {
            messages.back().source = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation") && !messages.empty()) {
            const QString type = xml.attributes().value(QLatin1String("type")).toString();
            messages.back().finished = type.isEmpty();
            messages.back().translation = xml.readElementText();
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return messages;
}

// Every form a text of the catalogue takes on screen: whole, without its shortcut marks, and
// each part a window shows alone (a menu item's text before its key, a prompt or a tooltip).
std::set<QString> Forms(const QString& text) {
    std::set<QString> forms;
    const auto add = [&](QString form) {
        form = form.trimmed();
        if (form.isEmpty()) return;
        forms.insert(form);
        forms.insert(QString(form).remove(QLatin1Char('&')));
    };
    add(text);
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        add(line);
        add(line.section(QLatin1Char('\t'), 0, 0));
    }
    return forms;
}

// The forms one language shows where the other says it differently: a form both use (a word
// both languages write alike, "Type", "Bitrate") is no sign of either.
std::set<QString> FormsOnlyIn(const std::vector<Message>& catalogue, bool french) {
    std::set<QString> only, other;
    for (const Message& m : catalogue) {
        for (const QString& form : Forms(french ? m.translation : m.source)) other.insert(form);
        if (m.translation == m.source) continue;
        for (const QString& form : Forms(french ? m.source : m.translation)) only.insert(form);
    }
    for (const QString& form : other) only.erase(form);
    return only;
}

const QRegularExpression kFrenchLetters(QString::fromUtf8("[àâæçéèêëîïôœùûüÿÀÂÆÇÉÈÊËÎÏÔŒÙÛÜŸ«»]"));

struct Seen {
    std::string where;
    QString text;
};

void AddModelTexts(const QAbstractItemModel* model, const QModelIndex& parent, int depth,
                   const std::string& where, std::vector<Seen>& seen) {
    if (!model || depth > 2) return;
    for (int row = 0; row < std::min(model->rowCount(parent), 50); ++row) {
        for (int column = 0; column < model->columnCount(parent); ++column) {
            const QModelIndex index = model->index(row, column, parent);
            for (int role : {int(Qt::DisplayRole), int(Qt::ToolTipRole)})
                seen.push_back({where + " cell", model->data(index, role).toString()});
        }
        AddModelTexts(model, model->index(row, 0, parent), depth + 1, where, seen);
    }
}

// What `root` and everything in it show: titles, captions, items, headers, tips and actions.
std::vector<Seen> VisibleTexts(QWidget* root) {
    std::vector<Seen> seen;
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(root);
    for (QWidget* w : widgets) {
        const std::string where =
            w->metaObject()->className() + std::string(" ") + w->objectName().toStdString();
        if (w->isWindow()) seen.push_back({where + " title", w->windowTitle()});
        seen.push_back({where + " tooltip", w->toolTip()});
        seen.push_back({where + " status tip", w->statusTip()});
        if (auto* label = qobject_cast<QLabel*>(w)) seen.push_back({where, label->text()});
        if (auto* button = qobject_cast<QAbstractButton*>(w))
            seen.push_back({where, button->text()});
        if (auto* group = qobject_cast<QGroupBox*>(w)) seen.push_back({where, group->title()});
        if (auto* bar = qobject_cast<QToolBar*>(w)) seen.push_back({where, bar->windowTitle()});
        if (auto* menu = qobject_cast<QMenu*>(w)) seen.push_back({where, menu->title()});
        if (auto* text = qobject_cast<QTextEdit*>(w)) seen.push_back({where, text->toPlainText()});
        if (auto* edit = qobject_cast<QLineEdit*>(w))
            seen.push_back({where + " placeholder", edit->placeholderText()});
        if (auto* tabs = qobject_cast<QTabWidget*>(w))
            for (int i = 0; i < tabs->count(); ++i)
                seen.push_back({where + " tab", tabs->tabText(i)});
        if (auto* combo = qobject_cast<QComboBox*>(w))
            for (int i = 0; i < combo->count(); ++i) seen.push_back({where, combo->itemText(i)});
        if (auto* view = qobject_cast<QAbstractItemView*>(w)) {
            const QAbstractItemModel* model = view->model();
            for (int section = 0; model && section < model->columnCount(); ++section)
                seen.push_back(
                    {where + " header", model->headerData(section, Qt::Horizontal).toString()});
            AddModelTexts(model, QModelIndex(), 0, where, seen);
        }
    }
    for (QAction* action : root->findChildren<QAction*>()) {
        const std::string where = "action " + action->objectName().toStdString();
        seen.push_back({where + " text", action->text()});
        seen.push_back({where + " tooltip", action->toolTip()});
        seen.push_back({where + " status tip", action->statusTip()});
    }
    return seen;
}

class EnglishInterfaceTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(InstallInterfaceTranslations(*qApp, InterfaceLanguage::English))
            << "the English catalogue among the resources";
    }

    // Fails on every text of `root` that is still French.
    void ExpectEnglish(QWidget* root, const std::set<QString>& allowed = {}) {
        static const std::set<QString> french = FormsOnlyIn(ReadCatalogue(), true);
        // Each language is offered by its own name; the program's name is its own.
        std::set<QString> exceptions = {QString::fromUtf8("Français"), QStringLiteral("Tavlero")};
        exceptions.insert(allowed.begin(), allowed.end());
        int checked = 0;
        for (const Seen& s : VisibleTexts(root)) {
            if (s.text.trimmed().isEmpty() || exceptions.count(s.text)) continue;
            ++checked;
            for (const QString& form : Forms(s.text))
                EXPECT_EQ(french.count(form), 0u)
                    << s.where << " shows the French \"" << s.text.toStdString() << '"';
            EXPECT_FALSE(kFrenchLetters.match(s.text).hasMatch())
                << s.where << " shows \"" << s.text.toStdString() << '"';
        }
        EXPECT_GT(checked, 0) << "the walk found texts to look at";
    }

    CTestHome m_env;
};

TEST_F(EnglishInterfaceTest, TheMainWindowItsMenusAndItsPanes) {
    CTestHome::MakeFolder(m_env.Home() + "/Desktop/Albums");
    std::unique_ptr<CFrameWindowStuff> frame = CreateWindowObject(kMainFrameWindowId, nullptr);
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(frame->Create(nullptr, nullptr), nullptr);
    auto* window = static_cast<QMainWindow*>(frame->GetHwnd());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    ProcessEvents();
    ExpectEnglish(window);

    // A sample of what the English reads as, so a walk that saw nothing cannot pass.
    std::vector<QString> titles;
    for (QAction* menu : window->menuBar()->actions()) titles.push_back(menu->text());
    EXPECT_EQ(titles, (std::vector<QString>{"&File", "&Edit", "&View", "&Options", "&Help"}));

    // Within each menu, and along the bar, no two items share a shortcut letter.
    const auto expectDistinctKeys = [](const QList<QAction*>& actions, const QString& where) {
        std::map<QChar, QString> taken;
        for (const QAction* action : actions) {
            if (action->isSeparator() || !action->isVisible()) continue;
            const QString text = action->text().section(QLatin1Char('\t'), 0, 0);
            const qsizetype mark = text.indexOf(QLatin1Char('&'));
            if (mark < 0 || mark + 1 >= text.size()) continue;
            const QChar key = text[mark + 1].toLower();
            EXPECT_EQ(taken.count(key), 0u) << where.toStdString() << ": \"" << text.toStdString()
                                            << "\" and \"" << taken[key].toStdString() << '"';
            taken[key] = text;
        }
    };
    expectDistinctKeys(window->menuBar()->actions(), QStringLiteral("menu bar"));
    for (QAction* menu : window->menuBar()->actions())
        if (menu->menu()) expectDistinctKeys(menu->menu()->actions(), menu->text());

    window->close();
    ProcessEvents();
    frame.reset();
}

TEST_F(EnglishInterfaceTest, EveryPageOfTheOptionsSheet) {
    CPropListGeneral general;
    CPropListQuality quality;
    CPropListColumns columns;
    columns.m_used = {"Nom ", "Codeur (estim°)", "Qualité"};
    columns.m_available = {"Durée  (h:m:s)", "Fréq. (Hz)", "Problèmes"};
    CPropListFiletypes filetypes;
    filetypes.m_strFiletypes = ".mp3;.mp2;";
    CPropTree tree;
    COptionsSheet sheet(nullptr);
    AddOptionPage(sheet, general);
    AddOptionPage(sheet, quality);
    AddOptionPage(sheet, columns);
    AddOptionPage(sheet, filetypes);
    AddOptionPage(sheet, tree);
    sheet.show();
    ProcessEvents();
    ASSERT_EQ(sheet.findChild<QTabWidget*>()->count(), 5);
    ExpectEnglish(&sheet);
    sheet.reject();
}

TEST_F(EnglishInterfaceTest, TheDetailsDialogOverAFileWithALameTag) {
    const std::string path = TAVLERO_CORPUS_DIR "/gen/lame/cbr-128k.mp3";
    CMessageRecorder owner;
    auto* dialog = new CInfoDlg(path, nullptr, &owner);
    dialog->show();
    ASSERT_TRUE(dialog->Worker().WaitDone(-1));
    ProcessEvents();
    ASSERT_GT(dialog->IntegrityList()->topLevelItemCount(), 1) << "the report is shown";
    // The report's findings are the scanner's sentences, written as tavlero-scan writes them:
    // the evidence for the encoder's name and each problem.
    std::set<QString> scannerWords = {QString::fromStdString(path)};
    CMp3File file;
    ASSERT_TRUE(file.Open(path));
    IntegrityOptions options;
    options.checkMusicCrc = true;
    CIntegrityScan gather(file, options);
    Mp3Result result{};
    ASSERT_TRUE(file.ProcessFrames(result, -1, nullptr));
    Mp3Texts texts;
    MakeTexts(texts, result, false);
    const IntegrityReport report = gather.Finish(result, texts, options);
    scannerWords.insert(QString::fromStdString(report.evidence));
    for (const Problem& problem : report.problems)
        scannerWords.insert(QString::fromStdString(problem.text));
    ExpectEnglish(dialog, scannerWords);
    delete dialog;
}

TEST_F(EnglishInterfaceTest, TheAboutBox) {
    CAboutDlg about(nullptr, AboutAddresses{"someone@tavlero.org", "https://tavlero.org/"});
    about.show();
    ProcessEvents();
    ExpectEnglish(&about);
}

// French, the default: the program's texts as they are written, none of them English.
TEST(FrenchInterface, TheMainWindowAndTheOptionsShowTheTextsAsWritten) {
    for (QTranslator* installed : qApp->findChildren<QTranslator*>())
        QCoreApplication::removeTranslator(installed);
    ASSERT_TRUE(InstallInterfaceTranslations(*qApp, InterfaceLanguage::French));
    const std::set<QString> english = FormsOnlyIn(ReadCatalogue(), false);
    CTestHome env;
    CTestHome::MakeFolder(env.Home() + "/Desktop");
    std::unique_ptr<CFrameWindowStuff> frame = CreateWindowObject(kMainFrameWindowId, nullptr);
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(frame->Create(nullptr, nullptr), nullptr);
    auto* window = static_cast<QMainWindow*>(frame->GetHwnd());
    ProcessEvents();
    std::vector<QString> titles;
    for (QAction* menu : window->menuBar()->actions()) titles.push_back(menu->text());
    EXPECT_EQ(titles,
              (std::vector<QString>{"&Fichier", "&Edition", "&Affichage", "&Options", "&Aide"}));
    CPropListGeneral general;
    COptionsSheet sheet(nullptr);
    AddOptionPage(sheet, general);
    for (QWidget* root : {static_cast<QWidget*>(window), static_cast<QWidget*>(&sheet)})
        for (const Seen& s : VisibleTexts(root))
            for (const QString& form : Forms(s.text))
                EXPECT_EQ(english.count(form), 0u)
                    << s.where << " shows the English \"" << s.text.toStdString() << '"';
    window->close();
    ProcessEvents();
}

// The catalogue as it lies in the repository: nothing left to translate, and no translation
// that drops a %1, a line or the key after a TAB.
TEST(EnglishCatalogue, EveryTranslationIsFinishedAndKeepsItsSourcesMarkers) {
    const std::vector<Message> catalogue = ReadCatalogue();
    ASSERT_GT(catalogue.size(), 0u);
    static const QRegularExpression markers(QStringLiteral("%\\d"));
    const auto markersOf = [](const QString& text) {
        std::multiset<QString> found;
        for (const QRegularExpressionMatch& m : markers.globalMatch(text))
            found.insert(m.captured());
        return found;
    };
    for (const Message& m : catalogue) {
        const std::string what = m.context.toStdString() + ": " + m.source.toStdString();
        EXPECT_TRUE(m.finished && !m.translation.isEmpty()) << what;
        EXPECT_EQ(markersOf(m.translation), markersOf(m.source)) << what;
        EXPECT_EQ(m.translation.count(QLatin1Char('\n')), m.source.count(QLatin1Char('\n')))
            << what;
        EXPECT_EQ(m.translation.section(QLatin1Char('\t'), 1),
                  m.source.section(QLatin1Char('\t'), 1))
            << what;
    }
}

}  // namespace
