// The options sheet on the offscreen platform over a real file list and folder tree: what each
// page shows, what OK hands back, what Cancel keeps, and when the list rescans.

#include "options/options_sheet.h"

#include <gtest/gtest.h>

#include <QtWidgets/QLabel>

#include "tests/options/options_sheet_fixture.h"

namespace {

using namespace tavlero_test;

// The runs end with Cancel, as only the opening state matters here. Page 0 is the one marked as
// shown before a tab is picked, and the field and boxes must carry the list's defaults: 1000
// frames, unknown ticked, initial not.
TEST_F(OptionsSheetTest, FivePagesInOrderTheFirstShownAndCentredOverTheOwner) {
    // Moves the owner off the origin, so that a sheet left at the screen's corner could not pass
    // for a centred one.
    m_parent->move(50, 40);
    Run([&](COptionsSheet& sheet) {
        EXPECT_EQ(sheet.windowTitle(), QStringLiteral("Settings"));
        const QStringList expected = {QString::fromUtf8("Général"), QString::fromUtf8("Qualité"),
                                      QStringLiteral("Affichage des Colonnes"),
                                      QStringLiteral("Types de Fichiers lus"),
                                      QString::fromUtf8("Démarrage")};
        QStringList captions;
        for (int i = 0; i < sheet.Tabs()->count(); ++i) captions << sheet.Tabs()->tabText(i);
        EXPECT_EQ(captions, expected);
        EXPECT_EQ(sheet.Tabs()->currentIndex(), 0);
        EXPECT_TRUE(sheet.Page(0)->WasShown());
        EXPECT_FALSE(sheet.Page(1)->WasShown());
        const QPoint centre = sheet.frameGeometry().center();
        // A few pixels are allowed for the rounding of halves and the window frames.
        EXPECT_LE((centre - m_parent->frameGeometry().center()).manhattanLength(), 4);
        EXPECT_EQ(Find<QLineEdit>(sheet, "frames")->text(), QStringLiteral("1000"));
        EXPECT_TRUE(Find<QCheckBox>(sheet, "readAllUnknown")->isChecked());
        EXPECT_FALSE(Find<QCheckBox>(sheet, "readAllInitial")->isChecked());
        return false;
    });
}

// The edits cover the frame count, a colour, the mono rule, the extensions and the start-up path,
// so both the list's and the tree's settings have something to lose.
TEST_F(OptionsSheetTest, CancelAfterEditingEveryPageKeepsEverything) {
    const ListSettings before = m_list->Settings();
    const std::string initDir = m_tree->InitDir();
    // The fake dialog answers blue at once, so the click really changes the page's colour and
    // Cancel has a change to drop.
    m_services->chooseColor = [](const QColor&, QWidget*, QColor& chosen) {
        chosen = Qt::blue;
        return true;
    };
    EXPECT_EQ(Run([&](COptionsSheet& sheet) {
                  Find<QLineEdit>(sheet, "frames")->setText(QStringLiteral("5"));
                  ShowTab(sheet, 1);
                  Find<QPushButton>(sheet, "colorGood")->click();
                  Find<QCheckBox>(sheet, "monoQuality")->click();
                  ShowTab(sheet, 3);
                  Find<QLineEdit>(sheet, "newExtension")->setText(QStringLiteral("mp2"));
                  Find<QPushButton>(sheet, "add")->click();
                  ShowTab(sheet, 4);
                  Find<QLineEdit>(sheet, "initDir")->setText(QStringLiteral("/elsewhere"));
                  return false;
              }),
              0);
    // Compares the whole settings object, so a value that leaks from a page not named here would
    // show as well.
    EXPECT_EQ(m_list->Settings(), before);
    EXPECT_EQ(m_tree->InitDir(), initDir);
    EXPECT_FALSE(Rescanned());
}

TEST_F(OptionsSheetTest, AChangedFrameCountRescansAndUpdatesTheFrameText) {
    Run([&](COptionsSheet& sheet) {
        Find<QLineEdit>(sheet, "frames")->setText(QStringLiteral("250"));
        return true;
    });
    EXPECT_EQ(m_list->Settings().frameres, 250);
    EXPECT_TRUE(Rescanned());
    // The text may arrive after the sheet has closed. The fatal check also keeps back() from
    // running on an empty vector.
    ASSERT_TRUE(WaitFor([&] { return !m_frameTexts.empty(); }));
    // The last text counts, as filling the list may have sent others before. The blanks in front
    // of the number are part of the text.
    EXPECT_EQ(m_frameTexts.back(), "Lire au moins   250 Trames");
}

// Both boxes are clicked, yet their settings stay 1 and 0: a field without a number stores 0 and
// the boxes are not read. The rescan comes from the count going from 1000 to 0.
TEST_F(OptionsSheetTest, AnEmptyFrameFieldStoresEveryFrameAndKeepsTheBoxes) {
    Run([&](COptionsSheet& sheet) {
        Find<QLineEdit>(sheet, "frames")->clear();
        Find<QCheckBox>(sheet, "readAllUnknown")->click();
        Find<QCheckBox>(sheet, "readAllInitial")->click();
        return true;
    });
    EXPECT_EQ(m_list->Settings().frameres, 0);
    EXPECT_EQ(m_list->Settings().readAllUnknown, 1);
    EXPECT_EQ(m_list->Settings().readAllInitial, 0);
    EXPECT_TRUE(Rescanned());
}

TEST_F(OptionsSheetTest, AFrameCountAbove65535StoresEveryFrameAndKeepsTheFocusOnTheField) {
    QLineEdit* frames = nullptr;
    Run([&](COptionsSheet& sheet) {
        frames = Find<QLineEdit>(sheet, "frames");
        frames->setText(QStringLiteral("65536"));
        Find<QCheckBox>(sheet, "readAllInitial")->click();
        // Puts the focus elsewhere first, so finding it on the field afterwards proves that it was
        // sent back.
        Find<QCheckBox>(sheet, "readAllUnknown")->setFocus();
        // Accepts here, while the sheet still exists and its focus can be read. Run then accepts
        // once more, which applies the same values.
        sheet.accept();
        EXPECT_EQ(sheet.focusWidget(), frames);
        return true;
    });
    EXPECT_EQ(m_list->Settings().frameres, 0);
    EXPECT_EQ(m_list->Settings().readAllInitial, 0) << "the boxes are not read";
    EXPECT_TRUE(Rescanned());
}

// The range stands beside the field; a count out of range also shows it in red under the field,
// and a count in range takes that line away again.
TEST_F(OptionsSheetTest, TheFrameFieldStatesItsRangeAndShowsItInRedWhenACountIsOutOfIt) {
    // Wrong and right counts alternate, so the red line has to go away as well as appear. The
    // empty text separates the two signs: the focus returns, but no range was exceeded and no line
    // shows.
    const struct {
        const char* typed;
        bool error;
        bool focusBack;
    } cases[] = {{"65536", true, true},
                 {"65535", false, false},
                 {"999999999999", true, true},
                 {"0", false, false},
                 {"", false, true}};  // empty: every frame, with the old beep and focus only
    Run([&](COptionsSheet& sheet) {
        auto* frames = Find<QLineEdit>(sheet, "frames");
        auto* range = Find<QLabel>(sheet, "framesRange");
        auto* error = Find<QLabel>(sheet, "framesRangeError");
        EXPECT_TRUE(range->isVisible());
        EXPECT_EQ(range->text(), QString::fromUtf8("(de 0 à 65535)"));
        // Compares the vertical centres on the screen; less than half a field's height apart means
        // the same row.
        EXPECT_LT(qAbs(range->mapToGlobal(range->rect().center()).y() -
                       frames->mapToGlobal(frames->rect().center()).y()),
                  frames->height() / 2)
            << "on the field's row";
        EXPECT_FALSE(error->isVisible()) << "nothing wrong yet";
        for (const auto& c : cases) {
            SCOPED_TRACE(c.typed);
            frames->setText(QString::fromLatin1(c.typed));
            // Starts each case with the focus away from the field, so a valid count must leave it
            // where it is.
            Find<QCheckBox>(sheet, "readAllUnknown")->setFocus();
            // Applies the page directly, which runs its checks without closing the sheet, so one
            // sheet serves all the cases.
            sheet.Page(0)->OnApply();
            EXPECT_EQ(error->isVisible(), c.error);
            EXPECT_EQ(sheet.focusWidget() == frames, c.focusBack) << "the focus goes back";
            if (!c.error) continue;
            EXPECT_EQ(error->text(),
                      QString::fromUtf8("Le nombre de trames doit être compris entre 0 et 65535."));
            EXPECT_GT(error->mapToGlobal(QPoint()).y(), frames->mapToGlobal(QPoint()).y())
                << "under the field";
            const QColor ink = error->palette().color(QPalette::WindowText);
            // Limits instead of an exact colour, so any clear red passes.
            EXPECT_GT(ink.red(), 150);
            EXPECT_LT(ink.green(), 60);
            EXPECT_LT(ink.blue(), 60);
        }
        return false;
    });
}

TEST_F(OptionsSheetTest, EnterIsOkAndEscIsCancel) {
    // Enter in any field presses OK (no button of a page takes it); Esc cancels.
    const struct {
        int tab;
        const char* focus;
        Qt::Key key;
    } cases[] = {
        {0, "frames", Qt::Key_Return},         {0, "frames", Qt::Key_Enter},
        {0, "readAllUnknown", Qt::Key_Escape}, {3, "newExtension", Qt::Key_Return},
        {3, "newExtension", Qt::Key_Escape},   {4, "initDir", Qt::Key_Return},
        {4, "initDir", Qt::Key_Escape},
    };
    // Follows what the list should hold: an OK moves it to the new number and Esc leaves it. The
    // cases type 11 to 17, and the stored values run 11, 12, 12, 14, 14, 16, 16.
    int stored = m_list->Settings().frameres;
    int typed = 10;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.focus) + " " + std::to_string(c.key));
        ++typed;
        const int result = Run([&](COptionsSheet& sheet) {
            // The frame count is the evidence in each case, whichever page receives the key, so it
            // is typed before the tab changes.
            Find<QLineEdit>(sheet, "frames")->setText(QString::number(typed));
            ShowTab(sheet, c.tab);
            auto* focus = Find<QWidget>(sheet, c.focus);
            // Find has already recorded the failure, and there is nothing to press a key on.
            if (!focus) return false;
            // Keyboard focus takes effect in the active window, so the sheet is activated before
            // the widget asks for it.
            sheet.activateWindow();
            focus->setFocus();
            QTest::keyClick(focus, c.key);
            QCoreApplication::processEvents();
            EXPECT_FALSE(sheet.isVisible()) << "the key ended the sheet";
            // Passes on how the key ended the sheet, so the accept or reject that Run adds repeats
            // the same outcome and can't hide it.
            return sheet.result() == QDialog::Accepted;
        });
        if (c.key != Qt::Key_Escape) stored = typed;
        EXPECT_EQ(result, c.key == Qt::Key_Escape ? 0 : 1);
        EXPECT_EQ(m_list->Settings().frameres, stored);
    }
    // "Ajouter" with the focus on it: Space presses it, and the sheet stays open.
    Run([&](COptionsSheet& sheet) {
        ShowTab(sheet, 3);
        Find<QLineEdit>(sheet, "newExtension")->setText(QStringLiteral("mp2"));
        auto* add = Find<QPushButton>(sheet, "add");
        sheet.activateWindow();
        add->setFocus();
        QTest::keyClick(add, Qt::Key_Space);
        // The click added the extension without ending the sheet; the OK that follows stores it.
        EXPECT_TRUE(sheet.isVisible());
        return true;
    });
    EXPECT_EQ(m_list->Settings().fileTypes, ".mp3;.mp2;");
}

// For each page, the controls that Tab should reach are collected first, then Tab is pressed from
// the tab bar and the two sets are compared.
TEST_F(OptionsSheetTest, TabReachesEveryControlOfEveryPageAndTheButtons) {
    Run([&](COptionsSheet& sheet) {
        sheet.activateWindow();
        for (int tab = 0; tab < sheet.PageCount(); ++tab) {
            SCOPED_TRACE(tab);
            ShowTab(sheet, tab);
            COptionsPage* page = sheet.Page(tab);
            std::set<QWidget*> controls;
            // Takes the children that accept Tab, are enabled and are not hidden on the page. A
            // greyed control is left out because Tab skips it.
            for (QWidget* w : page->findChildren<QWidget*>())
                if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(page))
                    controls.insert(w);
            // Without a lower limit, a page where nothing was found would pass, as two empty sets
            // are equal.
            EXPECT_GE(controls.size(), 2u);
            sheet.Tabs()->tabBar()->setFocus();
            std::set<QWidget*> reached;
            bool okReached = false;
            // A fixed number of presses, well above the controls of one page. The focus is asked
            // for again each time because the key goes to whichever widget holds it now.
            for (int press = 0; press < 30; ++press) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                QWidget* focus = QApplication::focusWidget();
                if (controls.count(focus)) reached.insert(focus);
                // The buttons belong to the sheet and not to the page, so OK is recognised by its
                // caption.
                if (auto* button = qobject_cast<QPushButton*>(focus))
                    okReached = okReached || button->text() == QStringLiteral("OK");
            }
            EXPECT_EQ(reached, controls);
            EXPECT_TRUE(okReached);
        }
        return false;
    });
}

TEST_F(OptionsSheetTest, TheKeyboardStartsOnTheFrameFieldAndTabGoesThroughThePageToOkAndCancel) {
    Run([&](COptionsSheet& sheet) {
        sheet.activateWindow();
        QCoreApplication::processEvents();
        // Read before any key or setFocus, so this is the focus the sheet itself chose on opening.
        EXPECT_EQ(QApplication::focusWidget(), Find<QLineEdit>(sheet, "frames"));
        std::vector<QString> order;
        for (int press = 0; press < 5; ++press) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* focus = QApplication::focusWidget();
            auto* button = qobject_cast<QPushButton*>(focus);
            // Buttons are noted by caption and other controls by object name, so one list can show
            // the order across both.
            order.push_back(button ? button->text() : focus->objectName());
        }
        // The interface language, the page's last control, comes before the buttons.
        EXPECT_EQ(order, (std::vector<QString>{QStringLiteral("readAllUnknown"),
                                               QStringLiteral("readAllInitial"),
                                               QStringLiteral("interfaceLanguage"),
                                               QStringLiteral("OK"), QStringLiteral("Annuler")}));
        return false;
    });
}

TEST_F(OptionsSheetTest, AColourButtonIsItsColourAndShowsTheKeyboardFocus) {
    Run([&](COptionsSheet& sheet) {
        sheet.activateWindow();
        ShowTab(sheet, 1);
        auto* good = Find<QPushButton>(sheet, "colorGood");
        auto* mono = Find<QCheckBox>(sheet, "monoQuality");
        // Counts the pixels of the drawn button that differ from the default good colour. Zero
        // means that no border, text or shading is drawn over it.
        const auto otherPixels = [&] {
            const QImage image = good->grab().toImage();
            int other = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    other += image.pixelColor(x, y) != QColor(150, 255, 150);
            return other;
        };
        // The focus goes to the check box first, so the button is drawn without it and the later
        // difference comes from the focus alone.
        mono->setFocus();
        EXPECT_EQ(otherPixels(), 0) << "nothing but the colour";
        good->setFocus();
        EXPECT_TRUE(good->hasFocus());
        EXPECT_GT(otherPixels(), 0) << "a frame shows the focus";
        return false;
    });
}

// The frame count stays at 1000 and the other box is untouched, so the scan can only come from
// this one value going from 1 to 0.
TEST_F(OptionsSheetTest, OnlyTheUnknownEncoderBoxStillRescans) {
    Run([&](COptionsSheet& sheet) {
        Find<QCheckBox>(sheet, "readAllUnknown")->click();
        return true;
    });
    EXPECT_EQ(m_list->Settings().readAllUnknown, 0);
    EXPECT_TRUE(Rescanned());
}

TEST_F(OptionsSheetTest, ColoursChangeWithoutARescanAndACancelledChoiceKeepsTheColour) {
    // What the fake dialog answers; empty stands for a cancelled dialog. The fake captures it by
    // reference, so resetting it between two clicks changes the second answer.
    std::optional<QColor> answer = QColor(10, 20, 30);
    QColor asked;
    m_services->chooseColor = [&](const QColor& initial, QWidget*, QColor& chosen) {
        asked = initial;
        if (answer) chosen = *answer;
        return answer.has_value();
    };
    Run([&](COptionsSheet& sheet) {
        ShowTab(sheet, 1);
        Find<QPushButton>(sheet, "colorBad")->click();
        EXPECT_EQ(asked, QColor(255, 150, 150)) << "the dialog starts at the button's colour";
        answer.reset();
        // This dialog is cancelled while the sheet itself is accepted, so the good colour must
        // reach the list unchanged.
        Find<QPushButton>(sheet, "colorGood")->click();
        return true;
    });
    // The colours are stored in the order bad, fair, good.
    EXPECT_EQ(m_list->Settings().colors[0], MakeColorRef(10, 20, 30));
    EXPECT_EQ(m_list->Settings().colors[1], kDefaultColorFair);
    EXPECT_EQ(m_list->Settings().colors[2], kDefaultColorGood);
    // The shown row (graded bad) takes the new colour at once.
    const std::vector<int> columns = ShownColumns();
    // The quality column is looked up among the shown ones, because the model's column numbers are
    // positions in that list.
    const auto quality = std::find(columns.begin(), columns.end(), kColumnQuality);
    ASSERT_NE(quality, columns.end());
    const QModelIndex cell = m_list->Model().index(0, int(quality - columns.begin()));
    EXPECT_EQ(m_list->Model().data(cell, Qt::BackgroundRole).value<QColor>(), QColor(10, 20, 30));
    // Colours affect drawing only, so the row changes without reading the file again.
    EXPECT_FALSE(Rescanned());
}

TEST(InsertMarkDrawing, PaintsExactlyTheMarksPixelsInItsColour) {
    QImage image(80, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    // With arrow size 4 the mark reaches seven pixels past both ends, here from x 5 to 67, and
    // four rows above and below 18. It fits the 80 by 40 image, so nothing is clipped.
    const MarkLine line{12, 60, 18};
    {
        // The block ends the painter before the image is read.
        QPainter painter(&image);
        DrawMark(painter, line, 4, QColor(255, 0, 0));
    }
    std::vector<QPoint> painted;
    // Goes row by row from left to right, the same order MarkPixels sorts in, so comparing the two
    // vectors shows a lacking pixel as well as an extra one.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) != QColor(Qt::white)) {
                EXPECT_EQ(image.pixelColor(x, y), QColor(255, 0, 0)) << x << "," << y;
                painted.emplace_back(x, y);
            }
    EXPECT_EQ(painted, MarkPixels(line, 4));
}

// Red sits in the lowest byte and blue in the third: 0x001E140A holds 0x0A = 10 red, 0x14 = 20
// green and 0x1E = 30 blue. The pure colours would catch red and blue being swapped, which the
// greys can't.
TEST(ColourButtons, StoredColoursAre0x00BBGGRR) {
    const struct {
        int colorRef;
        QColor color;
    } cases[] = {
        {0x000000FF, QColor(255, 0, 0)},  {0x0000FF00, QColor(0, 255, 0)},
        {0x00FF0000, QColor(0, 0, 255)},  {0x00969696, QColor(150, 150, 150)},
        {0x001E140A, QColor(10, 20, 30)}, {0x00FFFFFF, QColor(255, 255, 255)},
    };
    for (const auto& c : cases) {
        // Both directions are checked on each case, so a swap made twice could not cancel itself
        // out.
        EXPECT_EQ(QColorFromColorRef(c.colorRef), c.color) << std::hex << c.colorRef;
        EXPECT_EQ(ColorRefFromQColor(c.color), c.colorRef) << std::hex << c.colorRef;
    }
    EXPECT_EQ(ColorRefFromQColor(QColor(10, 20, 30, 7)), 0x001E140A) << "the alpha is not stored";
}

// Unlike the colours on the same page, this rule raises the page's change flag, which is what asks
// for the scan.
TEST_F(OptionsSheetTest, TheMonoRuleRescans) {
    Run([&](COptionsSheet& sheet) {
        ShowTab(sheet, 1);
        Find<QCheckBox>(sheet, "monoQuality")->click();
        return true;
    });
    EXPECT_EQ(m_list->Settings().monoQuality, 1);
    EXPECT_TRUE(Rescanned());
}

TEST_F(OptionsSheetTest, TheUnreadableFilesBoxIsStoredAndFillsTheListAgain) {
    // The setting starts at 0, so the first pass turns it on and the second turns it off again.
    for (const int expected : {1, 0}) {
        Run([&](COptionsSheet& sheet) {
            ShowTab(sheet, 3);
            auto* box = Find<QCheckBox>(sheet, "listUnreadable");
            // The box must show the value from before this pass: unticked when 1 is expected next,
            // ticked when 0 is.
            EXPECT_EQ(box->isChecked(), expected == 0) << "shows the setting";
            box->click();
            return true;
        });
        EXPECT_EQ(m_list->Settings().listUnreadable, expected);
        EXPECT_TRUE(Rescanned()) << expected;
        // Moves the noted count on, so the second pass needs a scan of its own to succeed.
        m_scansBefore = m_scans.load();
    }
}

TEST_F(OptionsSheetTest, AddedAndRemovedExtensionsAreStoredInListOrder) {
    Run([&](COptionsSheet& sheet) {
        ShowTab(sheet, 3);
        auto* list = Find<QListWidget>(sheet, "extensions");
        EXPECT_EQ(list->count(), 1);
        Find<QLineEdit>(sheet, "newExtension")->setText(QStringLiteral("mp2"));
        Find<QPushButton>(sheet, "add")->click();
        Find<QPushButton>(sheet, "remove")->click();  // nothing selected: nothing goes
        // The typed text stays in the field after "Ajouter", so it is cleared by hand before the
        // empty case is tried.
        EXPECT_EQ(Find<QLineEdit>(sheet, "newExtension")->text(), QStringLiteral("mp2"));
        Find<QLineEdit>(sheet, "newExtension")->clear();
        Find<QPushButton>(sheet, "add")->click();  // empty: nothing added
        // The default .mp3 plus the one added; neither the removal without a selection nor the
        // empty entry changed the count.
        EXPECT_EQ(list->count(), 2);
        return true;
    });
    EXPECT_EQ(m_list->Settings().fileTypes, ".mp3;.mp2;");
    EXPECT_FALSE(Rescanned()) << "this page never asks for a rescan";

    Run([&](COptionsSheet& sheet) {
        ShowTab(sheet, 3);
        auto* list = Find<QListWidget>(sheet, "extensions");
        // Row 0 is chosen again on each turn, since the removal shifts the next entry into its
        // place.
        while (list->count() > 0) {
            list->setCurrentRow(0);
            Find<QPushButton>(sheet, "remove")->click();
        }
        return true;
    });
    EXPECT_EQ(m_list->Settings().fileTypes, "");
    // With no extensions stored, even the file that was listed until now is refused.
    EXPECT_FALSE(m_list->FileTypeAccepted(m_dir + "/a.mp3"));
}

// The first page alone is shown here, so OK must hand back the values of the other four just as
// they came from the list and the tree.
TEST_F(OptionsSheetTest, APageNeverShownKeepsThePanesValues) {
    const ListSettings before = m_list->Settings();
    Run([&](COptionsSheet&) { return true; });
    EXPECT_EQ(m_list->Settings(), before);
    EXPECT_EQ(ShownColumns(), before.columns);
    EXPECT_FALSE(Rescanned());
}

// Global positions on the column page's lists.
TEST_F(OptionsSheetTest, TheStartupPageGreysThePathWhileTheRecentFolderIsUsed) {
    // 301 characters with the slash, so the cut at 259 keeps the slash and 258 letters.
    const std::string longPath = "/" + std::string(300, 'p');
    Run([&](COptionsSheet& sheet) {
        ShowTab(sheet, 4);
        auto* path = Find<QLineEdit>(sheet, "initDir");
        auto* recent = Find<QCheckBox>(sheet, "useRecent");
        EXPECT_TRUE(path->isEnabled());
        recent->click();
        EXPECT_FALSE(path->isEnabled());
        // Greying the field must not empty it, or clearing the box again would lose the path.
        EXPECT_EQ(path->text().toStdString(), m_tree->InitDir()) << "the path still shows";
        recent->click();
        EXPECT_TRUE(path->isEnabled());
        // The third click leaves the box ticked. The path typed into the greyed field is stored
        // all the same, next to the box.
        recent->click();
        path->setText(QStringLiteral("/music"));
        return true;
    });
    EXPECT_EQ(m_tree->InitDir(), "/music");
    EXPECT_EQ(m_tree->UseRecent(), 1);
    EXPECT_FALSE(Rescanned()) << "this page alone never rescans";

    // Too long: the first 259 characters are kept and the box is not read.
    Run([&](COptionsSheet& sheet) {
        ShowTab(sheet, 4);
        // This click clears the box, so the 1 found afterwards shows that the page did not read
        // it.
        Find<QCheckBox>(sheet, "useRecent")->click();
        Find<QLineEdit>(sheet, "initDir")->setText(QString::fromStdString(longPath));
        return true;
    });
    EXPECT_EQ(m_tree->InitDir(), longPath.substr(0, 259));
    EXPECT_EQ(m_tree->UseRecent(), 1);

    // A line break could not be kept in the settings file: the path and the box stay as they were.
    Run([&](COptionsSheet& sheet) {
        ShowTab(sheet, 4);
        Find<QCheckBox>(sheet, "useRecent")->click();
        Find<QLineEdit>(sheet, "initDir")->setText(QStringLiteral("/music\n/other"));
        return true;
    });
    // The path is still the cut one from the run before: unlike a long path, one with a line break
    // leaves nothing of itself behind.
    EXPECT_EQ(m_tree->InitDir(), longPath.substr(0, 259));
    EXPECT_EQ(m_tree->UseRecent(), 1);

    // Stored longer than the page keeps: shown cut.
    Run([&](COptionsSheet& sheet) {
        ShowTab(sheet, 4);
        EXPECT_EQ(Find<QLineEdit>(sheet, "initDir")->text().size(), 259);
        Find<QLineEdit>(sheet, "initDir")->clear();
        return true;
    });
    // An empty path is a valid value and replaces the old one.
    EXPECT_EQ(m_tree->InitDir(), "");
}

// Works on the modal sheet once it runs: `act` edits it and says whether to press OK.
void WhenSheetOpens(const std::function<bool(COptionsSheet&)>& act) {
    // The modal sheet blocks its caller in its own event loop, so this must be called before the
    // sheet is run. The timer then ticks inside that loop and finds the sheet.
    auto* poll = new QTimer;
    poll->setInterval(10);
    // Captures by value, because this function has returned long before the first tick and a
    // reference to `act` would no longer be valid.
    QObject::connect(poll, &QTimer::timeout, [poll, act] {
        auto* sheet = dynamic_cast<COptionsSheet*>(QApplication::activeModalWidget());
        // No modal window yet, or one of another type: try again at the next tick.
        if (!sheet) return;
        // Stopped before `act` runs, so events handled in there can't start it a second time. The
        // deletion is deferred because the timer is still in the middle of its own signal.
        poll->stop();
        poll->deleteLater();
        if (act(*sheet))
            sheet->accept();
        else
            sheet->reject();
    });
    poll->start();
}

// The other tests go through RunOptionPages with a sheet of their own; here the runner builds the
// sheet and runs it modally. The three calls cover Cancel, OK with a change for each pane, and a
// call without the list.
TEST_F(OptionsSheetTest, TheRegisteredRunnerRunsTheSheetModallyOverBothPanes) {
    const OptionsSheetRunner& run = GetOptionsSheetRunner();
    // An empty runner can't be called, so the test stops here if none was registered.
    ASSERT_TRUE(bool(run)) << "linked in with the sheet";

    WhenSheetOpens([](COptionsSheet& sheet) {
        EXPECT_EQ(sheet.PageCount(), 5);
        sheet.findChild<QLineEdit*>(QStringLiteral("frames"))->setText(QStringLiteral("7"));
        return false;
    });
    run(m_parent, m_list.get(), m_tree.get());
    EXPECT_EQ(m_list->Settings().frameres, 1000) << "cancelled";

    WhenSheetOpens([](COptionsSheet& sheet) {
        sheet.findChild<QLineEdit*>(QStringLiteral("frames"))->setText(QStringLiteral("7"));
        sheet.Tabs()->setCurrentIndex(4);
        sheet.findChild<QLineEdit*>(QStringLiteral("initDir"))->setText(QStringLiteral("/srv"));
        return true;
    });
    run(m_parent, m_list.get(), m_tree.get());
    // One OK reaches both panes: the frame count goes to the list and the path to the tree.
    EXPECT_EQ(m_list->Settings().frameres, 7);
    EXPECT_EQ(m_tree->InitDir(), "/srv");
    EXPECT_TRUE(Rescanned());

    // Either pane may be missing.
    WhenSheetOpens([](COptionsSheet& sheet) {
        // Without a list the sheet goes from five pages to one, and OK must still work with just
        // the tree to write to.
        EXPECT_EQ(sheet.PageCount(), 1);
        return true;
    });
    run(m_parent, nullptr, m_tree.get());
}

}  // namespace
