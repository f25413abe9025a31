/*
 * Tests pin down the local settings file, a line-based "key=value" text with root, pace and an
 * optional downloadfail key, and how LocalJVLink uses it. Loading is lenient key by key, and a
 * missing file gives the defaults. Saving refuses values that would break the line form and leaves
 * an earlier file whole. LocalJVLink reads the file at JVInit and writes it from JVSetUIProperties
 * through an editor callback. Each test works in a fresh TempAppFolder, which the default-path
 * tests treat as the run's application folder.
 */
#include "dataservice/local_settings.h"

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "common/paths.h"
#include "dataservice/local_jvlink.h"
#include "support/temp_folder.h"

namespace dataservice {
namespace {

namespace fs = std::filesystem;

TEST(LocalSettings, SavedFileReadsBackAndHasItsSimpleForm) {
    testsupport::TempAppFolder app;
    // Neither "cfg" nor "deep" exists yet, so the save must create the parent folders itself.
    const fs::path file = app / "cfg/deep/settings";
    ASSERT_TRUE(SaveSettings(file, {"/data/jv 週", 2.5}));
    // The root is written as given, space and non-ASCII included, and a pace of 2.5 prints as
    // "2.5".
    EXPECT_EQ(app.Read("cfg/deep/settings"), "root=/data/jv 週\npace=2.5\n");
    EXPECT_EQ(LoadSettings(file), (LocalSettings{"/data/jv 週", 2.5}));
    // A download failure set for a test is kept; none writes no line.
    ASSERT_TRUE(SaveSettings(file, {"/a", 1000, -502}));
    // A whole pace of 1000 prints with no decimal point, and the third field adds the downloadfail
    // line after pace.
    EXPECT_EQ(app.Read("cfg/deep/settings"), "root=/a\npace=1000\ndownloadfail=-502\n");
    EXPECT_EQ(LoadSettings(file), (LocalSettings{"/a", 1000, -502}));
}

TEST(LocalSettings, LoadingIsLenient) {
    testsupport::TempAppFolder app;
    struct Case {
        const char* content;
        LocalSettings expected;
    };
    // Together these cases show that CRLF endings are accepted and unknown keys are ignored. A
    // non-numeric, negative or trailing-junk pace falls back to 0, and the last of duplicate keys
    // wins.
    const Case cases[] = {
        {"", {"", 0}},
        {"root=/a\r\npace=4\r\n", {"/a", 4}},
        {"pace=abc\nroot=/a\nfoo=bar\n", {"/a", 0}},
        {"pace=-3\n", {"", 0}},
        {"pace=3x\n", {"", 0}},
        {"root=/a\nroot=/b\n", {"/b", 0}},
        {"pace=4\ndownloadfail=-502\n", {"", 4, -502}},
        // Only a code below 0 is a failure.
        {"downloadfail=0\n", {"", 0, 0}},
        {"downloadfail=3\n", {"", 0, 0}},
        {"downloadfail=-5x\n", {"", 0, 0}},
        {"downloadfail=\n", {"", 0, 0}},
    };
    // The same file is rewritten for each case, so no case sees another's content, and a failure
    // prints the content that caused it.
    for (const Case& c : cases) {
        app.Write("settings", c.content);
        EXPECT_EQ(LoadSettings(app / "settings"), c.expected) << c.content;
    }
    EXPECT_EQ(LoadSettings(app / "missing"), (LocalSettings{"", 0}));
    // Loading a missing file must not create it.
    EXPECT_FALSE(app.Exists("missing"));
}

// A settings file that is there but cannot be read is not a missing one: its settings are not the
// defaults, and it is told, naming the file.
TEST(LocalSettings, AFileThatCannotBeReadThrowsRatherThanGivingTheDefaults) {
    testsupport::TempAppFolder app;
    // Writing "settings/inside" makes "settings" a folder, so the path exists but cannot be read
    // as a file.
    app.Write("settings/inside", "root=/elsewhere\n");  // a folder where the file should be
    try {
        LoadSettings(app / "settings");
        ADD_FAILURE() << "read as the defaults";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find((app / "settings").string()), std::string::npos) << e.what();
    }

    // The stand-in tells it at JVInit, and serves nothing until settings can be read.
    LocalJVLink::Config config;
    config.settingsFile = app / "settings";
    LocalJVLink link(std::move(config));
    // JVInit passes the load error on instead of running with defaults.
    EXPECT_THROW(link.JVInit("sid"), std::exception);
    int readCount = 0, downloadCount = 0;
    std::string timestamp;
    // After that failed JVInit, the link still counts as not initialised.
    EXPECT_EQ(link.JVOpen("RACE", "00000000000000", 2, readCount, downloadCount, timestamp), kRcNotInitialised);
}

TEST(LocalSettings, SaveFailsRatherThanWritingSomethingElse) {
    testsupport::TempAppFolder app;
    // A root holding a newline would smuggle in a "pace=9" line, so the save is refused and no
    // file is created.
    EXPECT_FALSE(SaveSettings(app / "settings", {"/a\npace=9", 0}));
    EXPECT_FALSE(app.Exists("settings"));
    app.Write("blocker", "a file where a folder should be");
    // The parent "blocker" is a file, so the folder cannot be made.
    EXPECT_FALSE(SaveSettings(app / "blocker/settings", {"/a", 0}));

    // A failed save leaves the earlier file whole.
    ASSERT_TRUE(SaveSettings(app / "settings", {"/old", 1}));
    // A carriage return is refused as well, since loading strips it from CRLF lines.
    EXPECT_FALSE(SaveSettings(app / "settings", {"/new\r", 1}));
    EXPECT_EQ(LoadSettings(app / "settings"), (LocalSettings{"/old", 1}));
}

TEST(LocalSettings, RootDefaultsToJvdataInTheAppFolder) {
    testsupport::TempAppFolder app;
    // An empty root resolves to "jvdata" in the app folder, a relative root is taken against that
    // folder, and an absolute one is kept.
    EXPECT_EQ(RootFolderOf({}), app.Path() / "jvdata");
    EXPECT_EQ(RootFolderOf({"week/jv", 0}), app.Path() / "week/jv");
    EXPECT_EQ(RootFolderOf({"/srv/jv", 0}), fs::path("/srv/jv"));
}

TEST(LocalSettings, KeptInTheApplicationFolderOfTheRun) {
    testsupport::TempAppFolder app;
    EXPECT_EQ(DefaultSettingsFile(), app.Path() / "JVLINKSETTINGS.txt");

    // A stand-in made with the default place saves the dialog's choice into the folder...
    LocalJVLink link(LocalJVLink::Config{{}, [](LocalSettings& s) { s = {"week", 2}; return true; }, {}});
    ASSERT_EQ(link.JVSetUIProperties(), 0);
    EXPECT_EQ(app.Read("JVLINKSETTINGS.txt"), "root=week\npace=2\n");

    // ...and one made for another folder neither sees nor changes them.
    testsupport::TempAppFolder other;
    // Made after "other", this link takes "other" as its application folder and holds the defaults
    // until JVInit loads that folder's file.
    LocalJVLink elsewhere;
    EXPECT_EQ(elsewhere.Settings(), (LocalSettings{"", 0}));
    other.Write("JVLINKSETTINGS.txt", "pace=5\n");
    elsewhere.JVInit("UNKNOWN");
    EXPECT_EQ(elsewhere.Settings(), (LocalSettings{"", 5}));
    EXPECT_EQ(app.Read("JVLINKSETTINGS.txt"), "root=week\npace=2\n");
}

class SetUIPropertiesTest : public ::testing::Test {
protected:
    testsupport::TempAppFolder app;
    fs::path settingsFile = app / "cfg/settings";

    // Builds a link with the given editor and settings file.
    LocalJVLink Make(SettingsEditor editor, const fs::path& file) {
        return LocalJVLink(LocalJVLink::Config{file, std::move(editor), {}});
    }
};

TEST_F(SetUIPropertiesTest, OkSavesCancelKeepsFailureGivesMinusOne) {
    ASSERT_TRUE(SaveSettings(settingsFile, {"/before", 1}));
    int shown = 0;
    LocalSettings seen;

    // The editor changes the settings but returns false, so the change is dropped while the call
    // still reports 0.
    auto cancelling = Make([&](LocalSettings& s) { ++shown; seen = s; s.rootFolder = "/ignored"; return false; },
                           settingsFile);
    EXPECT_EQ(cancelling.JVSetUIProperties(), 0);
    EXPECT_EQ(seen, (LocalSettings{"/before", 1}));  // the dialog starts from the kept settings
    EXPECT_EQ(LoadSettings(settingsFile), (LocalSettings{"/before", 1}));
    EXPECT_EQ(cancelling.Settings(), (LocalSettings{"/before", 1}));

    auto accepting = Make([&](LocalSettings& s) { ++shown; s = {"/after", 3}; return true; }, settingsFile);
    EXPECT_EQ(accepting.JVSetUIProperties(), 0);  // before any JVInit
    EXPECT_EQ(LoadSettings(settingsFile), (LocalSettings{"/after", 3}));
    EXPECT_EQ(accepting.Settings(), (LocalSettings{"/after", 3}));
    EXPECT_EQ(shown, 2);

    // Another instance made earlier picks the change up at its next JVInit.
    EXPECT_EQ(cancelling.Settings().rootFolder, "/before");
    cancelling.JVInit("UNKNOWN");
    EXPECT_EQ(cancelling.Settings(), (LocalSettings{"/after", 3}));

    app.Write("blocker", "x");
    auto unsaveable = Make([](LocalSettings& s) { s.rootFolder = "/x"; return true; }, app / "blocker/settings");
    // A failed save returns kRcSettingsFailed, and the link does not keep the edited root.
    EXPECT_EQ(unsaveable.JVSetUIProperties(), kRcSettingsFailed);
    EXPECT_EQ(unsaveable.Settings().rootFolder, "");

    // A link with no editor cannot run the dialog.
    auto withoutDialog = Make({}, settingsFile);
    EXPECT_EQ(withoutDialog.JVSetUIProperties(), kRcSettingsFailed);
}

TEST_F(SetUIPropertiesTest, ChosenRootIsServedAfterInit) {
    // Folder "one" holds one RACE file and "two" holds two, so readCount shows which root is
    // served.
    app.Write("one/stored/RACE/f", "RA1\r\n");
    app.Write("two/stored/RACE/f", "RA2\r\n");
    app.Write("two/stored/RACE/g", "RA3\r\n");
    ASSERT_TRUE(SaveSettings(settingsFile, {(app / "one").string(), 0}));
    auto link = Make([&](LocalSettings& s) { s.rootFolder = (app / "two").string(); return true; }, settingsFile);
    link.JVInit("UNKNOWN");
    OpenCounts counts;
    ASSERT_EQ(link.JVOpen("RACE", "00000000000000", 2, counts), 0);
    EXPECT_EQ(counts.readCount, 1);
    link.JVClose();
    // Accepting the dialog after JVClose switches the root to "two" without another JVInit.
    ASSERT_EQ(link.JVSetUIProperties(), 0);
    ASSERT_EQ(link.JVOpen("RACE", "00000000000000", 2, counts), 0);
    EXPECT_EQ(counts.readCount, 2);
}

}  // namespace
}  // namespace dataservice
