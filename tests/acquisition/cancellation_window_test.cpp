/*
 * Drives the CHUSIRIALTIME window offscreen against files in a temporary app folder, and checks
 * what it leaves on screen and on disk. The first two tests build the window directly. They pass a
 * ScriptedJVLink, whose call log shows the fetch, and a RecordingHost, which collects messages.
 * The window's load has already run when construction returns, since the second test reads Text1
 * without ever showing it. The MenuWithWeek tests instead reach the window through the main menu's
 * Command4, after structure building has written the week's files. Every test flushes deferred
 * deletes, so no window outlives it.
 */
#include "acquisition/race_cancellation_window.h"

#include <memory>
#include <string>

#include <QApplication>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "acquisition/structure_building_window.h"
#include "app/main_menu_window.h"
#include "cancellation_fixtures.h"
#include "dataservice/scripted_jvlink.h"
#include "support/recording_host.h"
#include "support/temp_folder.h"

// The race-cancellation window offscreen: what it shows once its load has run, its button, and how
// the main menu's ② opens it after structure building.
namespace {

using namespace cancellationtest;
using ::testing::ElementsAre;
using Menu = app::TLMF1THISWEEKNVK31;

// Turns UTF-8 literals into QString so the Japanese texts compare with what the widgets hold.
QString Q(const std::string& utf8) { return QString::fromStdString(utf8); }

// One race key shared by the run file and the scripted record, so the record names a race the file
// holds.
const At kRace{"20241012", "05", "04", "02", "01"};

// Only visible windows count, so a window already closed but not yet deleted is not found.
QList<acquisition::CHUSIRIALTIME*> CancellationWindows() {
    QList<acquisition::CHUSIRIALTIME*> found;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* c = qobject_cast<acquisition::CHUSIRIALTIME*>(w); c && c->isVisible()) found.push_back(c);
    return found;
}

// Dereferences the result directly, so a window without a Text1 child crashes the test rather than
// failing it.
QString Text1Of(QWidget* window) { return window->findChild<QPlainTextEdit*>(QStringLiteral("Text1"))->toPlainText(); }

TEST(CancellationWindow, HasDoneItsWorkWhenItShowsAndItsButtonCloses) {
    testsupport::TempAppFolder folder;
    // Both run files get the same two races, which differ only in the last key field and their
    // tags A and B.
    const std::string races = Race('2', kRace, "A") + Race('2', At{"20241012", "05", "04", "02", "02"}, "B");
    folder.Write("RATHISWEEKNNEW.dat", races);
    folder.Write("RATHISWEEKNNEWd.dat", races);
    folder.Write("SETHISWEEKNNEWd.dat", "");
    testsupport::RecordingHost host;
    auto link = std::make_unique<dataservice::ScriptedJVLink>();
    // The raw pointer is taken before ownership moves into the window, so the call log stays
    // readable afterwards.
    dataservice::ScriptedJVLink* script = link.get();
    // The read that returns -203 ends the window's read loop, which is why the log below holds
    // exactly two JVRead calls before JVClose.
    script->QueueRecord(Race('9', kRace, "X")).QueueReadCode(-203);

    // QPointer turns null once the window is deleted, which the last check relies on.
    QPointer<acquisition::CHUSIRIALTIME> window = new acquisition::CHUSIRIALTIME(host, nullptr, std::move(link));
    window->show();

    EXPECT_EQ(window->objectName(), "CHUSIRIALTIME");
    EXPECT_EQ(window->windowTitle(), Q("中止処理 Ver.2024.6.29Z"));
    EXPECT_EQ(Text1Of(window), Q("中止処理終了コマンドボタンはソフトを完全に終了する時まではクリックしないで下さい。"));
    // The window's own data service did the fetch; race 01 is gone, race 02 stays.
    EXPECT_THAT(script->log, ElementsAre("JVInit SA583920/SD271539/TALMOR7THISWEEKN/ver.2020.3.2",
                                         "JVRTOpen 0B12 20241012", "JVRead", "JVRead", "JVClose"));
    // Race A shares kRace with the queued record and is dropped; race B, whose key differs only in
    // its last field, is left exactly as written.
    EXPECT_EQ(folder.Read("RATHISWEEKNNEW.dat"), Race('2', At{"20241012", "05", "04", "02", "02"}, "B"));

    auto* command1 = window->findChild<QPushButton*>(QStringLiteral("Command1"));
    ASSERT_NE(command1, nullptr);
    EXPECT_EQ(command1->text(), Q("触れないで"));
    command1->click();
    // The click leaves the deletion posted, so only flushing DeferredDelete events makes the
    // QPointer null.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
}

TEST(CancellationWindow, AnEmptyRaceFileSaysThereWasNoInput) {
    testsupport::TempAppFolder folder;
    folder.Write("RATHISWEEKNNEW.dat", "");
    testsupport::RecordingHost host;
    QPointer<acquisition::CHUSIRIALTIME> window =
        new acquisition::CHUSIRIALTIME(host, nullptr, std::make_unique<dataservice::ScriptedJVLink>());

    // With an empty run file the window still finishes its load, showing the no-input text and
    // giving the host exactly one message.
    EXPECT_EQ(Text1Of(window), Q("中止処理終了（入力ファイルがありません。先に①を実行して下さい。ERRORLOG.txtを確認して下さい。）"));
    EXPECT_THAT(host.Messages(), ElementsAre("該当するデータがありません。"));
    window->close();
    // Flushed here so the closed window is gone before the next test looks at top-level widgets.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The main menu's ② makes the window with the stand-in data service of the application folder's
// settings; the test's folder has none, so the stand-in serves AppFolder/jvdata.
class MenuWithWeek : public ::testing::Test {
protected:
    MenuWithWeek() {
        folder.Write("OPTION1N/KYOSOBA.dat", "weights");
        folder.Write("RATHISWEEKN.dat", structuretest::Ra('2', "20241012", "05", "01", "A") +
                                            structuretest::Ra('2', "20241012", "05", "02", "B"));
        folder.Write("SETHISWEEKN.dat", structuretest::Se('2', "20241012", "05", "01", "03", "2019100001", "s1"));
        folder.Write("UMTHISWEEKN.dat", structuretest::Um("2019100001", "1000000001", "u1"));
        // Race 01 of the 12th (meeting 04, day 02 in the fixtures) and its runner are called off.
        folder.Write("jvdata/realtime/0B12/20241012",
                     Race('9', kRace, "X") + Runner('9', kRace, "03", "2019100001", "x1"));
    }
    // Closes any cancellation or structure-building window a test left open and flushes its
    // deletion, so CancellationWindows in a later test finds none.
    ~MenuWithWeek() override {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<acquisition::CHUSIRIALTIME*>(w) || qobject_cast<acquisition::KOUZOUTAIVK31*>(w)) w->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    testsupport::TempAppFolder folder;
};

TEST_F(MenuWithWeek, StructureButtonWithOption1OpensTheCancellationWindowAfterStructureBuilding) {
    Menu menu(Menu::Interaction::Recorded);
    menu.show();
    menu.findChild<QRadioButton*>(QStringLiteral("Option1"))->setChecked(true);
    menu.findChild<QPushButton*>(QStringLiteral("Command4"))->click();

    // With Option1 checked the flag ends at 0; the test without Option1 expects 1.
    EXPECT_EQ(menu.ZansaFlag, 0);
    const auto windows = CancellationWindows();
    ASSERT_EQ(windows.size(), 1);
    EXPECT_EQ(Text1Of(windows.front()),
              Q("中止処理終了コマンドボタンはソフトを完全に終了する時まではクリックしないで下さい。"));
    // Structure building wrote both races; cancellation, which came after it, took race 01 out of
    // the working copy and the run file.
    EXPECT_EQ(structuretest::RaTags(folder.Read("RATHISWEEKNNEWd.dat")), (std::vector<std::string>{"X", "B"}));
    EXPECT_EQ(structuretest::RaTags(folder.Read("RATHISWEEKNNEW.dat")), (std::vector<std::string>{"B"}));
    // The run's only runner belonged to race 01, so the runner file is left empty.
    EXPECT_EQ(folder.Read("SETHISWEEKNNEW.dat"), "");
    EXPECT_TRUE(folder.Exists("UMAGOTOTHISWEEKN/2019100001.dat"));
    // The horse's file is created but holds nothing.
    EXPECT_EQ(folder.Read("UMAGOTOTHISWEEKN/2019100001.dat"), "");
    EXPECT_TRUE(menu.RecordedMessages().empty());
}

TEST_F(MenuWithWeek, StructureButtonWithoutOption1OpensNoCancellationWindow) {
    Menu menu(Menu::Interaction::Recorded);
    menu.show();
    menu.findChild<QPushButton*>(QStringLiteral("Command4"))->click();

    EXPECT_EQ(menu.ZansaFlag, 1);
    EXPECT_TRUE(CancellationWindows().isEmpty());
    // With no cancellation pass both races keep their original tags, and no realtime race file is
    // made.
    EXPECT_EQ(structuretest::RaTags(folder.Read("RATHISWEEKNNEW.dat")), (std::vector<std::string>{"A", "B"}));
    EXPECT_FALSE(folder.Exists("RARIALTIME.dat"));
}

}  // namespace
