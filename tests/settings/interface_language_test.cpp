// The interface language choice: how it is stored in group "global", read before any window, and
// resolved against the system's locale variables.
#include "settings/interface_language.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "settings/global_settings.h"
#include "settings/ini_file.h"
#include "settings/settings_file.h"
#include "tests/support/temp_folder.h"

namespace {

// The choice is a process-wide value: every case leaves it at the default.
class InterfaceLanguageTest : public testing::Test {
protected:
    // Runs after each case, so a choice set or loaded by one test cannot become the starting value
    // of the next.
    void TearDown() override { SetChosenInterfaceLanguage(InterfaceLanguage::French); }
};

// Writes out just the groups named kGlobalGroup, so the expected text stays independent of other
// groups in the file. With no such group the result is an empty string.
std::string GlobalGroupText(const CIniFile& ini) {
    std::ostringstream out;
    for (const CIniFile::Group& group : ini.Groups())
        if (group.name == kGlobalGroup) CIniFile::WriteGroup(out, group);
    return out.str();
}

TEST_F(InterfaceLanguageTest, StoredNumbersOutsideTheThreeChoicesAreFrench) {
    const struct {
        const char* stored;
        InterfaceLanguage expected;
    } cases[] = {
        {"0", InterfaceLanguage::French},  {"1", InterfaceLanguage::English},
        {"2", InterfaceLanguage::System},  {"3", InterfaceLanguage::French},
        {"-1", InterfaceLanguage::French}, {"en", InterfaceLanguage::French},
        {"", InterfaceLanguage::French},
    };
    // The cases share one process-wide choice, so their order matters: "3" comes right after "2"
    // has selected System, and passes only if the load sets French itself rather than leaving the
    // old value alone.
    for (const auto& c : cases) {
        CIniFile ini("unused");
        ini.WriteString(kGlobalGroup, kInterfaceLanguageKey, c.stored);
        LoadGlobalSettings(ini);
        EXPECT_EQ(ChosenInterfaceLanguage(), c.expected) << "stored \"" << c.stored << '"';
    }
}

TEST_F(InterfaceLanguageTest, TheDefaultLeavesTheGlobalGroupAsItWasAndAChoiceIsKeptAfterLogging) {
    CIniFile plain("unused");
    LoadGlobalSettings(plain);  // no key: French
    // Saves into the same ini that was loaded. The expected text has no interface_language line,
    // so a French choice must not add the key.
    SaveGlobalSettings(plain);
    EXPECT_EQ(GlobalGroupText(plain), "global\r\nlogging\t0\r\n\r\n");

    for (InterfaceLanguage choice : {InterfaceLanguage::English, InterfaceLanguage::System}) {
        SetChosenInterfaceLanguage(choice);
        CIniFile ini("unused");
        SaveGlobalSettings(ini);
        // The number stored is the enum's own value, 1 for English and 2 for System, matching the
        // strings the loading test reads.
        EXPECT_EQ(GlobalGroupText(ini), "global\r\nlogging\t0\r\ninterface_language\t" +
                                            std::to_string(int(choice)) + "\r\n\r\n");
        // Back to French before the load, otherwise the final check would pass even if the load
        // did nothing.
        SetChosenInterfaceLanguage(InterfaceLanguage::French);
        LoadGlobalSettings(ini);
        EXPECT_EQ(ChosenInterfaceLanguage(), choice) << "read back by the next start";
    }
}

TEST_F(InterfaceLanguageTest, TheStartUpReadsTheChoiceStraightFromTheFile) {
    const TempFolder folder;
    const std::string path = folder.Path() + "/tavlero.ini";
    EXPECT_EQ(ReadInterfaceLanguage(path), InterfaceLanguage::French) << "no file yet";
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before the next read. Binary mode keeps the \r\n pairs as written.
    std::ofstream(path, std::ios::binary)
        << "list_settings\r\nframeres\t0\r\n\r\nglobal\r\nlogging\t0\r\ninterface_"
           "language\t1\r\n\r\n";
    EXPECT_EQ(ReadInterfaceLanguage(path), InterfaceLanguage::English);
    EXPECT_EQ(ChosenInterfaceLanguage(), InterfaceLanguage::French)
        << "reading ahead of the windows changes nothing the settings will save";
}

// A fake environment: only the variables named are set.
std::map<std::string, std::string> g_environment;
// Has the shape of getenv: null for an unset variable, otherwise a pointer into the string held by
// g_environment, which is valid only until the map is next changed.
const char* FakeEnvironment(const char* name) {
    const auto it = g_environment.find(name);
    return it == g_environment.end() ? nullptr : it->second.c_str();
}

TEST_F(InterfaceLanguageTest, TheSystemChoiceFollowsTheFirstLocaleVariableSet) {
    using L = InterfaceLanguage;
    const struct {
        std::map<std::string, std::string> environment;
        L expected;
    } cases[] = {
        {{}, L::French},
        {{{"LANG", "en_GB.UTF-8"}}, L::English},
        {{{"LANG", "fr_FR.UTF-8"}}, L::French},
        {{{"LANG", "de_DE.UTF-8"}}, L::French},
        {{{"LANG", "C.UTF-8"}}, L::French},
        {{{"LC_MESSAGES", "en_US.UTF-8"}, {"LANG", "fr_FR.UTF-8"}}, L::English},
        {{{"LC_ALL", "fr_CA.UTF-8"}, {"LC_MESSAGES", "en_US.UTF-8"}}, L::French},
        {{{"LANGUAGE", "en_GB:fr"}, {"LC_ALL", "fr_FR.UTF-8"}}, L::English},
        {{{"LANGUAGE", ""}, {"LANG", "en_AU.UTF-8"}}, L::English},  // empty counts as unset
        {{{"LANG", "e"}}, L::French},
    };
    for (const auto& c : cases) {
        // The map is replaced as a whole, so no variable of the previous case stays set. Where
        // several are set, the table fixes the winner: LC_ALL=fr_CA beats LC_MESSAGES=en_US and
        // gives French, while LANGUAGE=en_GB:fr beats LC_ALL=fr_FR and gives English.
        g_environment = c.environment;
        std::string shown;
        for (const auto& [name, value] : c.environment) shown += name + "=" + value + " ";
        EXPECT_EQ(ResolveInterfaceLanguage(L::System, FakeEnvironment), c.expected) << shown;
        // An explicit choice must come back unchanged whatever the environment says; only System
        // looks at the variables.
        EXPECT_EQ(ResolveInterfaceLanguage(L::French, FakeEnvironment), L::French) << shown;
        EXPECT_EQ(ResolveInterfaceLanguage(L::English, FakeEnvironment), L::English) << shown;
    }
    g_environment.clear();
    // Without a lookup function there is nothing to consult, and System falls back to French.
    EXPECT_EQ(ResolveInterfaceLanguage(L::System, nullptr), L::French);
}

}  // namespace
