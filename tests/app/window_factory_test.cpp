// The window factory: registration before main, creation by id, the first registration of an id
// winning, and what happens for an id nobody registered or after the factory is gone.

#include "platform/window_factory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/fake_platform_services.h"

namespace {

constexpr int kRegisteredId = 901;
constexpr int kUnusedId = 902;

// A window object registered with the factory by its base class alone.
class CRegisteredWindow : public CFrameWindowStuffImpl<CRegisteredWindow>,
                          public CCreator<CRegisteredWindow, kRegisteredId> {
public:
    explicit CRegisteredWindow(QWidget** parentHandle) : parent(parentHandle) { ++constructed; }
    ~CRegisteredWindow() override { ++destroyed; }
    QWidget* Create(QWidget*, const QRect*) override { return nullptr; }
    QWidget** parent;
    static inline int constructed = 0;
    static inline int destroyed = 0;

private:
    // The widget, null before Create and after its destruction; GetHwnd() reads it.
    QWidget* m_hWnd = nullptr;
    friend class CFrameWindowStuffImpl<CRegisteredWindow>;
};

// Its constructor is the only thing that names the registration; one object is enough to make
// the class (and its creator) part of the program.
[[maybe_unused]] const bool kInstantiated = [] {
    delete new CRegisteredWindow(nullptr);
    return true;
}();

class CountingCreator : public winfact_private::CWinCreatorBase {
public:
    explicit CountingCreator(std::string name, std::vector<std::string>& log)
        : m_name(std::move(name)), m_log(log) {}
    ~CountingCreator() override { m_log.push_back("deleted " + m_name); }
    std::unique_ptr<CFrameWindowStuff> Create(QWidget**) override {
        m_log.push_back("created by " + m_name);
        return nullptr;
    }

private:
    std::string m_name;
    std::vector<std::string>& m_log;
};

// Collects what would have been shown in message boxes.
class MessageBoxes {
public:
    MessageBoxes() {
        m_services.showMessageBox = [this](const std::string& text, const std::string& caption) {
            shown.push_back({text, caption});
        };
    }
    std::vector<std::pair<std::string, std::string>> shown;

private:
    tavlero_test::CFakePlatformServices m_services;
};

TEST(WindowFactoryTest, ARegisteredClassIsCreatedByIdWithItsParentHandle) {
    MessageBoxes boxes;
    QWidget* parentWidget = nullptr;
    const int before = CRegisteredWindow::constructed;
    std::unique_ptr<CFrameWindowStuff> window = CreateWindowObject(kRegisteredId, &parentWidget);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(CRegisteredWindow::constructed, before + 1);
    auto* registered = dynamic_cast<CRegisteredWindow*>(window.get());
    ASSERT_NE(registered, nullptr);
    EXPECT_EQ(registered->parent, &parentWidget);
    EXPECT_EQ(window->GetHwnd(), nullptr) << "no widget before Create";
    EXPECT_FALSE(window->PreTranslateMessage(nullptr));
    const int destroyedBefore = CRegisteredWindow::destroyed;
    window.reset();
    EXPECT_EQ(CRegisteredWindow::destroyed, destroyedBefore + 1)
        << "deleting the interface deletes the window";
    EXPECT_TRUE(boxes.shown.empty());
}

TEST(WindowFactoryTest, AnUnregisteredIdShowsTheMessageAndGivesNoWindow) {
    MessageBoxes boxes;
    QWidget* parentWidget = nullptr;
    EXPECT_EQ(CreateWindowObject(kUnusedId, &parentWidget), nullptr);
    EXPECT_EQ(CreateWindowObject(kUnusedId, nullptr), nullptr);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Window not registered", ""}, {"Window not registered", ""}};
    EXPECT_EQ(boxes.shown, expected);
}

TEST(WindowFactoryTest, TheFirstCreatorOfAnIdStaysAndTheFactoryOwnsThem) {
    std::vector<std::string> log;
    {
        winfact_private::CWinFactoryPrivate factory;
        factory.Register(7, std::make_unique<CountingCreator>("first", log));
        factory.Register(7, std::make_unique<CountingCreator>("second", log));
        factory.Register(8, std::make_unique<CountingCreator>("other", log));
        EXPECT_EQ(log, (std::vector<std::string>{"deleted second"}))
            << "the refused creator is not kept";
        ASSERT_NE(factory.Find(7), nullptr);
        factory.Find(7)->Create(nullptr);
        factory.Find(8)->Create(nullptr);
        EXPECT_EQ(factory.Find(9), nullptr);
    }
    ASSERT_EQ(log.size(), 5u);
    std::sort(log.begin() + 3, log.end());
    EXPECT_EQ(log,
              (std::vector<std::string>{"deleted second", "created by first", "created by other",
                                        "deleted first", "deleted other"}));
}

// The factory is one instance of the singleton below; any use after its destruction at exit throws.
struct CSingletonSubject {
    int value = 42;
};

// Constructed before the singleton's first use, so destroyed after it.
struct CLateUser {
    ~CLateUser() {
        try {
            winfact_private::singleton<CSingletonSubject>::instance();
            std::fputs("singleton still answered\n", stderr);
            std::_Exit(1);
        } catch (const winfact_private::CDeadReference& dead) {
            std::fprintf(stderr, "caught: %s\n", dead.what());
            std::_Exit(3);
        }
    }
};

TEST(WindowFactoryDeathTest, UseAfterTheSingletonIsGoneThrowsDeadReference) {
    EXPECT_EXIT(
        {
            static CLateUser user;
            EXPECT_EQ(winfact_private::singleton<CSingletonSubject>::instance().value, 42);
            EXPECT_EQ(&winfact_private::singleton<CSingletonSubject>::instance(),
                      &winfact_private::singleton<CSingletonSubject>::instance());
            std::exit(0);
        },
        testing::ExitedWithCode(3), "caught: Dead reference!!");
}

}  // namespace
