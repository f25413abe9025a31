/*
 * Checks the big-payout list window that the main menu opens with its Command15 button. Each
 * fixture writes a code table and stored day reports into a temporary app folder and builds a menu
 * with recorded interaction. Every text the menu puts in its Text6 box is captured through that
 * box's textChanged signal. The tests then find the window and its grid by object name and check
 * the title, cell texts, widths and colours, what a second click does while the window is still
 * open, and the end text when a report cannot be read.
 */
#include "history/atari_list_window.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include "common/step_marks.h"
#include "app/main_menu_window.h"
#include "history/stored_days.h"
#include "support/temp_folder.h"
#include "ui/flex_grid.h"

// The big-payout window opened from the main menu, found and read by its controls' names.
namespace {

using historytest::Line;
using Menu = app::TLMF1THISWEEKNVK31;

std::string Str(const QString& s) { return s.toStdString(); }

// Builds one race: an RC line whose race name repeats the race number, followed by an AT hit line
// on 2-5 with the given payout.
std::string Race(std::string_view raceNum, std::string_view payout) {
    return Line({"RC", "1", "1010", raceNum, "", "レース" + std::string(raceNum), "３歳未勝利", "", "芝", "1600", "35", "晴良"}) +
           Line({"AT", "1", "1", "本線1点目 的中", " 2- 5", payout});
}

struct BigPayoutWindow : testing::Test {
    testsupport::TempAppFolder dir;
    std::vector<std::string> text6;

    void SetUp() override {
        dir.Write("JRACODE/CodeTable.csv", common::ToCp932("2001,06,,,中山,,,\r\n"));
        // Only the 23450 and 10010 payouts reach grid rows 1 and 2 below; the 980 hit appears only
        // in ATARILIST.txt, which is counted at the end of the first test.
        dir.Write("TEKICHU/20250309060205lupRCM.txt", Race("01", "23450") + Race("02", "980"));
        dir.Write("TEKICHU/20250302060202lupRCM.txt", Race("11", "10010"));
    }
    std::unique_ptr<Menu> MakeMenu() {
        auto menu = std::make_unique<Menu>(Menu::Interaction::Recorded);
        auto* box = menu->findChild<QPlainTextEdit*>("Text6");
        // The connection has to be in place before any click so that every intermediate progress
        // text is recorded, not just the last one.
        QObject::connect(box, &QPlainTextEdit::textChanged, [this, box] { text6.push_back(Str(box->toPlainText())); });
        return menu;
    }
    static void Click(Menu& menu) {
        menu.findChild<QPushButton*>("Command15")->click();
        // Lets the events posted by the click be handled before the test reads Text6 or looks for
        // the window.
        QApplication::processEvents();
    }
    static history::TekichuListVK31* Window(Menu& menu) {
        return menu.findChild<history::TekichuListVK31*>("TekichuListVK31");
    }
};

TEST_F(BigPayoutWindow, Command15OpensTheListAndTellsItsProgressInText6) {
    auto menu = MakeMenu();
    Click(*menu);
    EXPECT_EQ(text6, (std::vector<std::string>{"過去の的中リストを開始しました。しばらくお待ちください。。。。。。。",
                                               "2025年03月09日検索中", "2025年03月02日検索中", "過去の的中リスト終了"}));
    history::TekichuListVK31* window = Window(*menu);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(Str(window->windowTitle()), "万馬券的中リスト　Ver.2024.8.12A");
    auto* Label1 = window->findChild<QLabel*>("Label1");
    ASSERT_NE(Label1, nullptr);
    EXPECT_EQ(Str(Label1->text()), "的中目はタイム合計法（指数和）で求めています。馬連・馬単は6点区切り、3連複は7点区切り、"
                                   "3連単は42点区切りの3区分（本・準・伏）です。");
    auto* grid = window->findChild<ui::FlexGrid*>("tekichuFG");
    ASSERT_NE(grid, nullptr);
    const ui::FlexGridModel& cells = grid->Model();
    ASSERT_EQ(cells.rowCount(), 5000);
    ASSERT_EQ(cells.columnCount(), 20);
    EXPECT_EQ(Str(cells.Text(0, 0)), "年  本数");
    EXPECT_EQ(Str(cells.Text(1, 0)), " 2025年 1");
    EXPECT_EQ(Str(cells.Text(1, 11)), "  2- 5");
    EXPECT_EQ(Str(cells.Text(1, 9)), "23450");
    EXPECT_EQ(Str(cells.Text(2, 0)), " 2025年 2");
    EXPECT_EQ(Str(cells.Text(2, 6)), "11R");
    EXPECT_EQ(Str(cells.Text(3, 0)), "");
    EXPECT_EQ(grid->DesignedColWidth(7), 2200);
    EXPECT_EQ(cells.data(cells.index(0, 5), Qt::BackgroundRole).value<QColor>(), ui::FixedCellColour());
    EXPECT_EQ(cells.data(cells.index(1, 0), Qt::BackgroundRole).value<QColor>(), ui::FixedCellColour());

    // While it is open a click only brings it forward and says that it read nothing, naming a
    // failed list the window may be showing; closed, the next click collects afresh.
    text6.clear();
    Click(*menu);
    EXPECT_EQ(Window(*menu), window);
    EXPECT_EQ(text6, (std::vector<std::string>{"過去の的中リストを開始しました。しばらくお待ちください。。。。。。。",
                                               "万馬券リストの画面が開いているため、読み直していません。"
                                               "画面を閉じてから、もう一度実行して下さい。"}));
    // Leaves a failed AtariList step mark standing, so the next click's refusal text also names
    // the error log.
    common::EndStepMark(common::MarkedStep::AtariList, false);
    text6.clear();
    Click(*menu);
    EXPECT_EQ(text6.back(), "万馬券リストの画面が開いているため、読み直していません。画面を閉じてから、もう一度実行して下さい。"
                            "（万馬券リストでエラーがありました。ERRORLOG.txtを確認して下さい。）");
    // Clears the mark so that the fresh collection after closing is not reported as failed.
    common::ClearStepMark(common::MarkedStep::AtariList);
    window->close();
    // The closed window only disappears once deferred deletions are delivered; without this step
    // Window would still find it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Window(*menu), nullptr);
    dir.Write("TEKICHU/20250301060201lupRCM.txt", Race("05", "98760"));
    text6.clear();
    Click(*menu);
    ASSERT_NE(Window(*menu), nullptr);
    // Five texts: the start text, one search text for each of 9 March, 2 March and 1 March, and
    // the end text.
    EXPECT_EQ(text6.size(), 5u);
    // The new 1 March payout lands at row 3, after the 9 March and 2 March rows.
    EXPECT_EQ(Str(Window(*menu)->findChild<ui::FlexGrid*>("tekichuFG")->Model().Text(3, 9)), "98760");
    const std::string file = dir.Read("TEKICHU/ATARILIST.txt");
    EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), 4);  // every hit, big or not
}

// The end text counts what the load passed over.
TEST_F(BigPayoutWindow, TheEndTextCountsFailures) {
    // A folder standing under a report's name cannot be read, which counts as one error; the 2
    // March payout still fills row 2.
    std::filesystem::create_directories(dir / "TEKICHU/20250303060201lupRCM.txt");
    auto menu = MakeMenu();
    Click(*menu);
    ASSERT_FALSE(text6.empty());
    EXPECT_EQ(text6.back(), "過去の的中リスト終了　エラー1件（ERRORLOG.txt）");
    ASSERT_NE(Window(*menu), nullptr);
    EXPECT_EQ(Str(Window(*menu)->findChild<ui::FlexGrid*>("tekichuFG")->Model().Text(2, 9)), "10010");
}

}  // namespace

int main(int argc, char** argv) {
    // The QApplication has to exist before any test creates a widget.
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
