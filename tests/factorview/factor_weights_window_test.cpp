/*
 * Tests the three factor-weight viewer windows end to end from the main menu. Each test writes a
 * fixture model into a temporary application folder, clicks a menu button, and finds the window
 * among the visible top-level widgets by object name. It then checks the window's tabs, grids,
 * help boxes and age charts against the fixture. The fixture class writes one small model per
 * surface before each test and closes any open viewer after it, so no window carries into the next
 * test. kSurfaces holds, per window, the button, object names and expected counts that most tests
 * loop over. The last test runs on a generated demo week instead and saves a picture of each
 * window into the build directory.
 */
#include "factorview/factor_weights_window.h"

#include <filesystem>
#include <string>
#include <vector>

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QLineSeries>
#include <QPlainTextEdit>
#include <QFontMetrics>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QValueAxis>
#include <gtest/gtest.h>

#include "app/main_menu_window.h"
#include "common/numbers.h"
#include "engine/model_tables.h"
#include "generator.h"
#include "model_fixture.h"
#include "support/temp_folder.h"
#include "ui/flex_grid.h"
#include "ui/tab_rows.h"

namespace {

using Menu = app::TLMF1THISWEEKNVK31;
using factorviewtest::AgeLabel;
using factorviewtest::FixtureModel;
using factorviewtest::FixtureSurface;

// QString::fromStdString reads the bytes as UTF-8, so the Japanese expectations compare equal to
// the widgets' texts.
QString Q(const std::string& s) { return QString::fromStdString(s); }

// Returns the first top-level widget with that object name that is also visible, or nullptr. A
// window that failed to open, or one already closed, is therefore not found.
QWidget* TopLevel(const char* name) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String(name) && w->isVisible()) return w;
    return nullptr;
}

// Closes whichever of the three viewers is visible, then runs the pending DeferredDelete events so
// that any deleteLater posted while closing takes effect before the next test or click.
void CloseAll() {
    for (const char* name : {"FactorTURFZP", "FactorDIRTZP", "FactorHURDZP"})
        if (QWidget* w = TopLevel(name)) w->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Records a non-fatal failure naming the missing child, but still returns nullptr. Callers that
// dereference the result ASSERT on it first.
template <class T>
T* Child(QWidget* window, const char* name) {
    T* found = window->findChild<T*>(QLatin1String(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// The name must be one of the menu's buttons: the found button is clicked without a null check.
void Click(Menu& menu, const char* button) { menu.findChild<QPushButton*>(QLatin1String(button))->click(); }

// A small model of every surface: two categories on most items, item 12 laid out as the windows
// expect, and a few weights chosen for the cells read below.
FixtureModel SmallModel(FixtureSurface surface) {
    // Builds the model that the cell, chart and message tests read their expected values from.
    FixtureModel model;
    model.surface = surface;
    // Items 1 to 30 each get two categories, "K<k>a" and "K<k>b", with the label first and four
    // values after it. Expected grid rows such as "K1a" and "K1b" on item 1 come from here.
    for (int k = 1; k <= 30; ++k)
        model.items[static_cast<std::size_t>(k)] = {{"K" + std::to_string(k) + "a", "0.5", "0.25", "-0.125", "10"},
                                                      {"K" + std::to_string(k) + "b", "56.1", "-1.2", "3", "-2"}};
    // Item 12 takes the designed age layout instead, with the hurdle variant for the hurdle
    // surface. Its entry n-1 is category n, which the age charts draw.
    model.items[12] = factorviewtest::DesignedAgeLayout(surface == FixtureSurface::Shog);
    // Category 1 of item 12 gets 3.7 on all three weights. This is the first male chart point, and
    // it lies outside the fixed Y axis of -2.5 to 2.5 that must not move.
    model.items[12][0].agari = model.items[12][0].pace = model.items[12][0].soha = "3.7";
    // Item 20 has no categories, so the hurdle FatherArningHurdFG grid shows its header row only.
    model.items[20].clear();
    return model;
}

// Provides a folder holding all three surfaces' models and a main menu built on it. TearDown
// closes every viewer, so each test starts with none open.
class FactorWindows : public ::testing::Test {
protected:
    // All three models go into the same folder, so any of the three buttons can open its window in
    // any test.
    void SetUp() override {
        for (FixtureSurface s : {FixtureSurface::Siba, FixtureSurface::Dirt, FixtureSurface::Shog})
            factorviewtest::WriteModel(folder, SmallModel(s));
    }
    // Without this, a window left visible would be brought forward by the next test's click
    // instead of being loaded anew.
    void TearDown() override { CloseAll(); }

    // processEvents lets the click's work, including showing the window, finish before the lookup.
    // The result is nullptr when no window became visible, and the already open window when one
    // was.
    QWidget* Open(const char* button, const char* window) {
        Click(menu, button);
        QApplication::processEvents();
        return TopLevel(window);
    }

    // Members are initialised in declaration order. The temporary folder therefore exists before
    // the menu is built, and startupMessages is counted after the menu's start-up.
    testsupport::TempAppFolder folder;
    // In recorded mode the menu collects its messages in RecordedMessages, where the tests count
    // and read them.
    Menu menu{Menu::Interaction::Recorded};
    // The start-up asks for the statistics files the fixture lacks; the viewers add nothing.
    const std::size_t startupMessages = menu.RecordedMessages().size();
};

// Holds one viewer's expectations. openingTab and ageTabOpening are zero-based tab indexes,
// chartRows is the number of points per chart line, and firstAge is the first X-axis age code.
struct SurfaceCase {
    const char* button;
    const char* window;
    std::string caption;
    int openingTab;
    int ageTabOpening;
    const char* nested;
    const char* maleChart;
    const char* femaleChart;
    const char* bareiGrid;
    int chartRows;
    const char* firstAge;
};

// Turf opens on index 11 (F12) with nested tab 0, while dirt and hurdle open on index 1 with
// nested tab 2. The flat charts run over age codes 27 to 59, which is 33 points; the hurdle charts
// run over 40 to 59, which is 20 points.
const std::vector<SurfaceCase> kSurfaces = {
    {"Command5", "FactorTURFZP", "芝予想因子 Ver.2020.7.21  201901-202503", 11, 0, "SSTab3", "MaleAgeChart",
     "FemaleAgeChart", "BareiTurfFG", 33, "27"},
    {"Command9", "FactorDIRTZP", "ダート予想因子\u3000Ver.2020.7.21 201901-202503", 1, 2, "SSTab3", "MaleAgeChart",
     "FemaleAgeChart", "BareiDirtFG", 33, "27"},
    {"Command10", "FactorHURDZP", "障害予想因子\u3000Ver.2020.7.21 201901-202503", 1, 2, "SSTab5", "MaleAgeShogChart",
     "FemaleAgeShogChart", "BareiHurdFG", 20, "40"},
};

// Opening each window through its button: caption, thirty tabs five to a row, the opening tabs.
TEST_F(FactorWindows, OpenFromTheMainMenuOnTheirStoredTabs) {
    for (const SurfaceCase& c : kSurfaces) {
        SCOPED_TRACE(c.window);
        // The window must be a parentless, non-modal top-level with the stored caption.
        QWidget* window = Open(c.button, c.window);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->windowTitle(), Q(c.caption));
        EXPECT_EQ(window->parentWidget(), nullptr);
        EXPECT_FALSE(window->isModal());
        auto* tabs = Child<ui::TabRows>(window, "SSTab1");
        ASSERT_NE(tabs, nullptr);
        ASSERT_EQ(tabs->count(), 30);
        EXPECT_EQ(tabs->currentIndex(), c.openingTab);
        // Five tabs per row: tab i shares its top with tab i/5*5, the first of its row. For
        // example, tab 13 lines up with tab 10.
        for (int i = 0; i < 30; ++i) {
            EXPECT_TRUE(tabs->tabText(i).startsWith(QStringLiteral("F%1").arg(i + 1))) << i;
            // Same row, same height; a new row below the one before.
            const QRect r = tabs->tabButton(i)->geometry();
            const QRect first = tabs->tabButton(i / 5 * 5)->geometry();
            EXPECT_EQ(r.top(), first.top()) << i;
            // Each row's first tab, from the second row on, must stand lower than the first tab of
            // the row before.
            if (i % 5 == 0 && i > 0) {
                EXPECT_GT(r.top(), tabs->tabButton(i - 5)->geometry().top()) << i;
            }
        }
        // The nested age tabs hold three pages and sit on the page of tab 12 of SSTab1.
        auto* nested = Child<ui::TabRows>(window, c.nested);
        ASSERT_NE(nested, nullptr);
        EXPECT_EQ(nested->count(), 3);
        EXPECT_EQ(nested->currentIndex(), c.ageTabOpening);
        EXPECT_EQ(nested->parentWidget()->parentWidget()->parentWidget(), tabs);  // on a page of SSTab1 …
        EXPECT_EQ(tabs->page(11)->isAncestorOf(nested), true);                    // … the page of tab 12
        // Opening a viewer must add no message to those counted at start-up.
        EXPECT_EQ(menu.RecordedMessages().size(), startupMessages);
    }
}

// Captions character for character, where the blanks differ.
TEST_F(FactorWindows, TabCaptionsAsDesigned) {
    // tab is one-based here, while tabText takes a zero-based index.
    struct Caption {
        const char* window;
        int tab;  // 1 to 30
        std::string text;
    };
    // The captions differ between windows in full-width versus ASCII blanks, brackets and percent
    // signs, so each text is compared exactly.
    const std::vector<Caption> captions = {
        {"FactorTURFZP", 2, "F2 場所TC距離仮柵回次"},   {"FactorTURFZP", 10, "F10 負担重量％"},
        {"FactorTURFZP", 12, "F12 馬齢（月齢）"},        {"FactorTURFZP", 13, "F13 騎手アーニング"},
        {"FactorTURFZP", 23, "F23 父馬(種牡馬・距離）"}, {"FactorTURFZP", 24, "F24\u3000馬番土日"},
        {"FactorTURFZP", 29, "F29 前走3Fラップ比"},      {"FactorDIRTZP", 10, "F10 負担重量%"},
        {"FactorDIRTZP", 12, "F12 馬齢(月齢）"},         {"FactorDIRTZP", 17, "F17\u3000調教師アーニング"},
        {"FactorDIRTZP", 29, "F29 前走3Fタイム比"},      {"FactorHURDZP", 1, "F1 開催年度"},
        {"FactorHURDZP", 4, "F4\u3000負担重量"},         {"FactorHURDZP", 20, "F20\u3000種牡馬アーニング"},
        {"FactorHURDZP", 28, "F28\u3000登録頭数"},       {"FactorHURDZP", 29, "F29 前走Fタイム比"},
    };
    // All three windows are opened first and then looked up by name, so the captions can be
    // checked in any order.
    for (const SurfaceCase& c : kSurfaces) Open(c.button, c.window);
    for (const Caption& c : captions) {
        QWidget* window = TopLevel(c.window);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->findChild<ui::TabRows*>("SSTab1")->tabText(c.tab - 1), Q(c.text)) << c.window << c.tab;
    }
    // The third nested tab's caption differs: on hurdle it carries an "F12" prefix and a
    // full-width blank.
    const std::vector<std::pair<const char*, std::string>> nested = {
        {"FactorTURFZP", "馬齢（月齢）数値"}, {"FactorHURDZP", "F12\u3000馬齢（月齢）数値"}};
    for (const auto& [name, third] : nested) {
        // The hurdle window names its nested tab widget SSTab5; the flat windows name theirs
        // SSTab3.
        auto* tabs = TopLevel(name)->findChild<ui::TabRows*>(QString(name) == "FactorHURDZP" ? "SSTab5" : "SSTab3");
        EXPECT_EQ(tabs->tabText(0), Q("牡馬"));
        EXPECT_EQ(tabs->tabText(1), Q("牝馬"));
        EXPECT_EQ(tabs->tabText(2), Q(third));
    }
}

// The item grids on their tabs, cells against the fixture, and the particular grids.
TEST_F(FactorWindows, ItemGridsShowTheModel) {
    QWidget* turf = Open("Command5", "FactorTURFZP");
    QWidget* dirt = Open("Command9", "FactorDIRTZP");
    QWidget* hurdle = Open("Command10", "FactorHURDZP");
    ASSERT_TRUE(turf && dirt && hurdle);

    // Item 1's grid must stand on the page of the first tab.
    auto* year = Child<ui::FlexGrid>(turf, "YearTurfFG");
    ASSERT_NE(year, nullptr);
    EXPECT_TRUE(turf->findChild<ui::TabRows*>("SSTab1")->page(0)->isAncestorOf(year));
    const ui::FlexGridModel& m = year->Model();
    // One header row plus the fixture's two categories of item 1.
    ASSERT_EQ(m.rowCount(), 3);
    // The grid's number formatting turns the fixture's 56.1 and -1.2 into 56.099 and -1.201, while
    // 0.5, 0.25, -0.125, 10 and -2 show unchanged. The last column holds the category's position,
    // 1 and 2.
    const std::vector<std::vector<std::string>> rows = {
        {"コード番号", "上がり速度", "ペース速度", "走破速度", "延出走数", "参照番地"},
        {"K1a", "0.5", "0.25", "-0.125", "10", "1"},
        {"K1b", "56.099", "-1.201", "3", "-2", "2"},
    };
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 6; ++c) EXPECT_EQ(m.Text(r, c), Q(rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)])) << r << c;
    // The label column of a data row carries the fixed-cell colour.
    EXPECT_EQ(m.data(m.index(1, 0), Qt::BackgroundRole).value<QColor>(), ui::FixedCellColour());

    // Hurdle: Soha in all three weight columns; an item without categories has the header only.
    const ui::FlexGridModel& h = Child<ui::FlexGrid>(hurdle, "KishuFukushoHurdFG")->Model();
    // Category b has the values 56.1, -1.2 and 3. Showing "3" in all three value columns means the
    // hurdle grid repeats its third value throughout.
    for (int c = 1; c <= 3; ++c) EXPECT_EQ(h.Text(2, c), "3") << c;
    // The emptied item 20 leaves only the header, whose sixth column still carries its caption.
    const ui::FlexGridModel& father = Child<ui::FlexGrid>(hurdle, "FatherArningHurdFG")->Model();
    EXPECT_EQ(father.rowCount(), 1);
    EXPECT_EQ(father.Text(0, 5), Q("参照番地"));

    // Item 2: the label column 1200 twips wide; the others keep the default.
    for (const auto& [window, name] : std::vector<std::pair<QWidget*, const char*>>{
             {turf, "KijunSpeedFG"}, {dirt, "KijunSpeedDFG"}, {hurdle, "KijunSpeedHFG"}})
        EXPECT_EQ(Child<ui::FlexGrid>(window, name)->DesignedColWidth(0), 1200) << name;
    EXPECT_EQ(year->DesignedColWidth(0), Child<ui::FlexGrid>(turf, "RaceSuuTurfFG")->DesignedColWidth(0));
    EXPECT_NE(year->DesignedColWidth(0), 1200);

    // Item 6 and hurdle item 20: columns and fixed label column per surface.
    struct Particular {
        QWidget* window;
        const char* grid;
        int cols, fixedCols;
    };
    // Item 6 has six columns on turf and seven on dirt and hurdle. Hurdle item 6 and dirt item 20
    // have a fixed label column; turf item 6 and hurdle item 20 do not.
    for (const Particular& p : std::vector<Particular>{{turf, "KyosokigoTurfFG", 6, 0},
                                                       {dirt, "KyosokigoDirtFG", 7, 0},
                                                       {hurdle, "KyosokigoHurdFG", 7, 1},
                                                       {hurdle, "FatherArningHurdFG", 6, 0},
                                                       {dirt, "FatherArningDirtFG", 6, 1}}) {
        const ui::FlexGridModel& g = Child<ui::FlexGrid>(p.window, p.grid)->Model();
        EXPECT_EQ(g.columnCount(), p.cols) << p.grid;
        EXPECT_EQ(g.FixedCols(), p.fixedCols) << p.grid;
        EXPECT_EQ(g.FixedRows(), 1) << p.grid;
        // In the seven-column grids the extra last header cell is blank.
        if (p.cols == 7) {
            EXPECT_EQ(g.Text(0, 6), "") << p.grid;
        }
    }
    const ui::FlexGridModel& six = Child<ui::FlexGrid>(turf, "KyosokigoTurfFG")->Model();
    // Without a fixed column, turf item 6's label cells carry no background colour.
    EXPECT_FALSE(six.data(six.index(1, 0), Qt::BackgroundRole).isValid());

    // Item 12's grid stands on the third nested page and lists every category.
    auto* barei = Child<ui::FlexGrid>(hurdle, "BareiHurdFG");
    // The hurdle item-12 grid stands on the third nested page. It has 54 rows: the header plus
    // each category of the designed hurdle age layout.
    EXPECT_TRUE(hurdle->findChild<ui::TabRows*>("SSTab5")->page(2)->isAncestorOf(barei));
    EXPECT_EQ(barei->Model().rowCount(), 54);
    EXPECT_EQ(barei->Model().Text(34, 0), "240");
}

TEST_F(FactorWindows, LegendTextsAndColours) {
    struct LegendCase {
        const char* button;
        const char* window;
        const char* grid;
        int rows;
        std::vector<std::string> texts;
    };
    // Both flat windows show these four texts in a single row. The hurdle window repeats one line
    // text three times, writes its own note, and adds a blank second row.
    const std::vector<std::string> flat = {"上がり(ゴール前3F）影響速度", "ペース(スタートから3F地点）影響速度",
                                           "走破(スタートからゴール）影響速度", "縦軸の単位はKm/hr(時速)"};
    const std::vector<LegendCase> cases = {
        {"Command5", "FactorTURFZP", "TurfBonreiFG", 1, flat},
        {"Command9", "FactorDIRTZP", "DirtBonreiFG", 1, flat},
        {"Command10", "FactorHURDZP", "shogBonreiFG", 2,
         {"走破（１F平均）影響速度", "走破（１F平均）影響速度", "走破（１F平均）影響速度",
          "単位はKm/hr(時速)、3つにしているのは計算精度チェックの為"}},
    };
    // The first three legend cells are coloured like the chart lines, in red, green and blue
    // order; the fourth cell holds the note and is not checked.
    const std::vector<QColor> colours = {QColor(255, 0, 0), QColor(0, 255, 0), QColor(0, 0, 255)};
    for (const LegendCase& c : cases) {
        QWidget* window = Open(c.button, c.window);
        ASSERT_NE(window, nullptr);
        const ui::FlexGridModel& m = Child<ui::FlexGrid>(window, c.grid)->Model();
        ASSERT_EQ(m.rowCount(), c.rows) << c.grid;
        ASSERT_EQ(m.columnCount(), 4) << c.grid;
        for (int col = 0; col < 4; ++col) EXPECT_EQ(m.Text(0, col), Q(c.texts[static_cast<std::size_t>(col)])) << c.grid << col;
        for (int col = 0; col < 3; ++col)
            EXPECT_EQ(m.data(m.index(0, col), Qt::BackgroundRole).value<QColor>(), colours[static_cast<std::size_t>(col)]) << c.grid;
        if (c.rows == 2) {
            EXPECT_EQ(m.Text(1, 0), "");
        }
    }
}

// The legend of the chart lines stands whole in the window, below the tabs: every cell's text
// fits its cell (wrapped where the cell is narrow), and every cell lies within the grid, the grid
// within the window.
TEST_F(FactorWindows, LegendStandsWholeInTheWindow) {
    const std::vector<std::pair<const char*, const char*>> legends = {
        {"FactorTURFZP", "TurfBonreiFG"}, {"FactorDIRTZP", "DirtBonreiFG"}, {"FactorHURDZP", "shogBonreiFG"}};
    for (const SurfaceCase& c : kSurfaces) Open(c.button, c.window);
    for (const auto& [name, gridName] : legends) {
        SCOPED_TRACE(name);
        QWidget* window = TopLevel(name);
        ASSERT_NE(window, nullptr);
        auto* grid = Child<ui::FlexGrid>(window, gridName);
        ASSERT_NE(grid, nullptr);
        EXPECT_TRUE(window->rect().contains(grid->geometry()))
            << "grid " << grid->geometry().bottom() << " window " << window->rect().bottom();
        EXPECT_GE(grid->geometry().top(), Child<ui::TabRows>(window, "SSTab1")->geometry().bottom());
        const QFontMetrics metrics(grid->font());
        // The usable cell width is taken as the cell width less the style's focus-frame horizontal
        // margin plus one pixel, on each side.
        const int margin = grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1;
        const ui::FlexGridModel& m = grid->Model();
        for (int row = 0; row < m.rowCount(); ++row)
            for (int col = 0; col < m.columnCount(); ++col) {
                const QRect cell = grid->visualRect(m.index(row, col));
                EXPECT_TRUE(grid->viewport()->rect().contains(cell)) << "cell " << row << "," << col;
                const QString text = m.Text(row, col);
                if (text.isEmpty()) continue;
                // A 10000-pixel height leaves wrapping limited by the width alone. The needed
                // height can then be compared with the cell's real height.
                const QRect needed = metrics.boundingRect(QRect(0, 0, cell.width() - 2 * margin, 10000),
                                                          Qt::AlignLeft | Qt::TextWordWrap, text);
                // The width check catches any unbreakable run of text wider than the cell, since
                // wrapping cannot shorten it.
                EXPECT_LE(needed.width(), cell.width() - 2 * margin) << "cell " << row << "," << col;
                EXPECT_LE(needed.height(), cell.height()) << "cell " << row << "," << col << " " << text.toStdString();
            }
    }
}

// Which box stands on which page and which text it shows.
TEST_F(FactorWindows, HelpBoxesOnTheirPages) {
    // Describes one help box. A page of 0 means the nested third page, and a text of 0 means the
    // box must stay empty.
    struct Box {
        const char* window;
        const char* name;
        int page;        // tab 1 to 30; 0: the item-12 grid's nested page
        int text;        // 0: the load writes nothing
    };
    // Several box names stand on different pages per window. For example, Text25 is on page 28 in
    // turf but page 30 in dirt.
    const std::vector<Box> boxes = {
        {"FactorTURFZP", "Text11", 1, 1},  {"FactorDIRTZP", "Text11", 1, 1},  {"FactorHURDZP", "Text11", 4, 1},
        {"FactorTURFZP", "Text5", 2, 2},   {"FactorDIRTZP", "Text5", 2, 20},  {"FactorHURDZP", "Text5", 24, 20},
        {"FactorHURDZP", "Text6", 2, 12},  {"FactorTURFZP", "Text6", 12, 12}, {"FactorDIRTZP", "Text6", 12, 12},
        {"FactorTURFZP", "Text25", 28, 17}, {"FactorDIRTZP", "Text27", 28, 19},
        {"FactorTURFZP", "Text27", 30, 19}, {"FactorDIRTZP", "Text25", 30, 17},
        {"FactorTURFZP", "Text2", 8, 8},   {"FactorDIRTZP", "Text2", 8, 8},   {"FactorHURDZP", "Text2", 8, 8},
        {"FactorTURFZP", "Text21", 17, 6}, {"FactorHURDZP", "Text21", 17, 6},
        {"FactorTURFZP", "Text24", 7, 7},  {"FactorTURFZP", "Text19", 16, 15}, {"FactorTURFZP", "Text31", 24, 16},
        {"FactorTURFZP", "Text26", 29, 18}, {"FactorTURFZP", "Text28", 3, 3}, {"FactorTURFZP", "Text30", 13, 13},
        {"FactorTURFZP", "Text32", 25, 11}, {"FactorTURFZP", "Text33", 26, 11}, {"FactorTURFZP", "Text29", 11, 11},
        {"FactorHURDZP", "Text1", 1, 6},   {"FactorHURDZP", "Text8", 30, 6},  {"FactorHURDZP", "Text3", 5, 14},
        {"FactorTURFZP", "Text23", 22, 0}, {"FactorDIRTZP", "Text23", 22, 0}, {"FactorHURDZP", "Text17", 11, 0},
        {"FactorHURDZP", "Text20", 16, 0}, {"FactorHURDZP", "Text23", 19, 0}, {"FactorHURDZP", "Text16", 0, 0},
    };
    // For these text numbers, the literal text is compared as well as HelpText. A change inside
    // HelpText therefore fails here too.
    const std::vector<std::pair<int, std::string>> texts = {
        {1, "数値の単位は時速(Km/hr)です。所謂定数です。時速55Kmから58Km辺りの数字を示します。"},
        {3, "数値の単位は時速(Km/hr)です。"},
        {6, "数値の単位は時速(Km/hr)です。基本的な理解としては数値が大きいほど、能力、技量が高いと考えて下さい。"},
        {11, "縦軸の単位は時速(Km/hr)です。基本的な理解としては数値が大きいほど影響度が強いと考えて下さい。"},
        {13, "縦軸の単位は時速(Km/hr)です。基本的な理解としては数値が大きいほど影響度が強いと考えて下さい。上位2桁が実日数、下位二桁は季節です"},
    };
    for (const SurfaceCase& c : kSurfaces) Open(c.button, c.window);
    for (const Box& b : boxes) {
        SCOPED_TRACE(std::string(b.window) + " " + b.name);
        QWidget* window = TopLevel(b.window);
        ASSERT_NE(window, nullptr);
        // Exactly one box of that name in the window, so a duplicate name is caught.
        const auto found = window->findChildren<QPlainTextEdit*>(QLatin1String(b.name));
        ASSERT_EQ(found.size(), 1);
        QPlainTextEdit* box = found.front();
        EXPECT_TRUE(box->isReadOnly());
        EXPECT_EQ(box->lineWrapMode(), QPlainTextEdit::WidgetWidth);
        const bool hurdle = std::string(b.window) == "FactorHURDZP";
        // Pages are looked up one-based, and page 0 resolves to the third page of the window's
        // nested age tabs.
        QWidget* page = b.page > 0 ? window->findChild<ui::TabRows*>("SSTab1")->page(b.page - 1)
                                   : window->findChild<ui::TabRows*>(hurdle ? "SSTab5" : "SSTab3")->page(2);
        EXPECT_EQ(box->parentWidget(), page);
        if (b.text == 0) {
            EXPECT_EQ(box->toPlainText(), "");
        } else {
            EXPECT_EQ(box->toPlainText(), Q(std::string(factorview::HelpText(b.text))));
        }
        for (const auto& [number, text] : texts)
            if (number == b.text) {
                EXPECT_EQ(box->toPlainText(), Q(text));
            }
        // Below everything else on its page.
        for (QWidget* other : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (other != box) {
                EXPECT_LT(other->geometry().bottom(), box->geometry().top()) << other->objectName().toStdString();
            }
    }
    // Every window's boxes: 30 on turf and dirt, 27 on hurdle; the hurdle pages F12, F15, F21, F27 carry none.
    const std::vector<std::pair<const char*, int>> counts = {{"FactorTURFZP", 30}, {"FactorDIRTZP", 30}, {"FactorHURDZP", 27}};
    for (const auto& [name, count] : counts)
        EXPECT_EQ(TopLevel(name)->findChildren<QPlainTextEdit*>().size(), count) << name;
    auto* hurdleTabs = TopLevel("FactorHURDZP")->findChild<ui::TabRows*>("SSTab1");
    for (int page : {12, 15, 21, 27})
        EXPECT_EQ(hurdleTabs->page(page - 1)->findChildren<QPlainTextEdit*>(Qt::FindDirectChildrenOnly).size(), 0) << page;
    // Text 6 on nine pages of each window.
    const std::vector<std::pair<const char*, std::vector<int>>> six = {
        {"FactorTURFZP", {6, 15, 17, 18, 19, 20, 21, 23, 27}}, {"FactorHURDZP", {1, 3, 13, 17, 18, 20, 23, 25, 30}}};
    for (const auto& [name, pages] : six) {
        auto* tabs = TopLevel(name)->findChild<ui::TabRows*>("SSTab1");
        int found = 0;
        for (int p = 1; p <= 30; ++p)
            for (QPlainTextEdit* box : tabs->page(p - 1)->findChildren<QPlainTextEdit*>(Qt::FindDirectChildrenOnly))
                if (box->toPlainText() == Q(std::string(factorview::HelpText(6)))) {
                    ++found;
                    EXPECT_NE(std::find(pages.begin(), pages.end(), p), pages.end()) << name << " F" << p;
                }
        EXPECT_EQ(found, 9) << name;
    }
}

// Holds the chart's three line series in the chart's own order.
struct ChartSeries {
    QLineSeries* series[3];
};

// Slots stay null when the chart has fewer than three series or a series is not a QLineSeries, so
// callers ASSERT before use.
ChartSeries SeriesOf(QWidget* window, const char* name) {
    auto* view = window->findChild<QChartView*>(QLatin1String(name));
    EXPECT_NE(view, nullptr) << name;
    const auto all = view->chart()->series();
    EXPECT_EQ(all.size(), 3) << name;
    ChartSeries s{};
    for (int i = 0; i < 3 && i < all.size(); ++i) s.series[i] = qobject_cast<QLineSeries*>(all[i]);
    return s;
}

// Both charts: three named, coloured lines, a point per age, the fixed Y axis.
TEST_F(FactorWindows, AgeChartsDrawTheAgeCategories) {
    const std::vector<std::string> names = {"上がり", "ペース", "走破"};
    const std::vector<QColor> colours = {QColor(255, 0, 0), QColor(0, 255, 0), QColor(0, 0, 255)};
    for (const SurfaceCase& c : kSurfaces) {
        SCOPED_TRACE(c.window);
        QWidget* window = Open(c.button, c.window);
        ASSERT_NE(window, nullptr);
        // A chart with 20 rows identifies the hurdle window.
        const bool hurdle = c.chartRows == 20;
        auto* nested = window->findChild<ui::TabRows*>(c.nested);
        for (const char* chartName : {c.maleChart, c.femaleChart}) {
            const bool female = chartName == c.femaleChart;
            auto* view = window->findChild<QChartView*>(QLatin1String(chartName));
            ASSERT_NE(view, nullptr);
            // The male chart lives on nested page 0 and the female chart on page 1.
            EXPECT_TRUE(nested->page(female ? 1 : 0)->isAncestorOf(view));
            QChart* chart = view->chart();
            EXPECT_TRUE(chart->title().isEmpty());
            const ChartSeries s = SeriesOf(window, chartName);
            for (int t = 0; t < 3; ++t) {
                ASSERT_NE(s.series[t], nullptr);
                EXPECT_EQ(s.series[t]->name(), Q(names[static_cast<std::size_t>(t)]));
                EXPECT_EQ(s.series[t]->color(), colours[static_cast<std::size_t>(t)]);
                ASSERT_EQ(s.series[t]->count(), c.chartRows);
                // Row i shows category i (male) or 33 + i (female); the fixture's weights name it.
                for (int i = 1; i <= c.chartRows; ++i) {
                    // Category n's first value is n/100. For example, female row 1 is category 34,
                    // drawn at 0.34, 1.34 and 2.34 on turf and dirt, but at 0.34 on all three
                    // hurdle lines.
                    const int category = female ? 33 + i : i;
                    const double agari = category / 100.0;
                    const double expected = hurdle ? agari : agari + t;
                    // Male row 1 is category 1, whose weights were all set to 3.7 by SmallModel.
                    if (!female && i == 1) {
                        EXPECT_DOUBLE_EQ(s.series[t]->at(0).y(), 3.7);
                    } else {
                        EXPECT_DOUBLE_EQ(s.series[t]->at(i - 1).y(), expected) << i;
                    }
                }
            }
            // One labelled tick per age code, "27" (hurdle "40") to "59", each point over its age.
            const auto xs = chart->axes(Qt::Horizontal);
            ASSERT_EQ(xs.size(), 1);
            auto* x = qobject_cast<QValueAxis*>(xs.front());
            ASSERT_NE(x, nullptr);
            EXPECT_EQ(x->min(), std::stoi(c.firstAge));
            EXPECT_EQ(x->max(), 59);
            EXPECT_EQ(x->tickCount(), c.chartRows);
            EXPECT_EQ(x->labelFormat(), "%d");
            for (int i = 0; i < c.chartRows; ++i) EXPECT_EQ(s.series[0]->at(i).x(), std::stoi(c.firstAge) + i);
            const auto ys = chart->axes(Qt::Vertical);
            ASSERT_EQ(ys.size(), 1);
            auto* y = qobject_cast<QValueAxis*>(ys.front());
            // Eleven ticks from -2.5 to 2.5 mark every 0.5.
            EXPECT_EQ(y->min(), -2.5);  // a weight of 3.7 in the file does not move it
            EXPECT_EQ(y->max(), 2.5);
            EXPECT_EQ(y->tickCount(), 11);
        }
    }
}

// A second click only brings the open window forward; closed, the next click reads the model
// again and opens on the stored tab.
TEST_F(FactorWindows, SingleWindowReloadedOnlyAfterItWasClosed) {
    QWidget* first = Open("Command5", "FactorTURFZP");
    ASSERT_NE(first, nullptr);
    auto* tabs = first->findChild<ui::TabRows*>("SSTab1");
    // The user's tab choice is used to check that a second click keeps it.
    tabs->tabButton(4)->click();
    EXPECT_EQ(tabs->currentIndex(), 4);

    FixtureModel changed = SmallModel(FixtureSurface::Siba);
    changed.items[1][0].label = "NEW";
    // The model on disk changes while the window is open.
    factorviewtest::WriteModel(folder, changed);

    // The second click returns the same window with the tab and the old grid text kept, so no
    // reload happened.
    EXPECT_EQ(Open("Command5", "FactorTURFZP"), first);
    EXPECT_EQ(tabs->currentIndex(), 4);
    EXPECT_EQ(first->findChild<ui::FlexGrid*>("YearTurfFG")->Model().Text(1, 0), "K1a");

    first->close();
    // The flush makes sure the closed window is gone before the next click.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QWidget* second = Open("Command5", "FactorTURFZP");
    ASSERT_NE(second, nullptr);
    // A fresh window opens on the stored tab 11 again, not on the tab chosen before closing, and
    // shows the rewritten model.
    EXPECT_EQ(second->findChild<ui::TabRows*>("SSTab1")->currentIndex(), 11);
    EXPECT_EQ(second->findChild<ui::FlexGrid*>("YearTurfFG")->Model().Text(1, 0), "NEW");
    EXPECT_EQ(menu.RecordedMessages().size(), startupMessages);
}

// An age list shorter than the female rows need draws them at 0, also after a longer one.
TEST_F(FactorWindows, ShortAgeListDrawsZeroAfterALongerOne) {
    QWidget* first = Open("Command5", "FactorTURFZP");
    ASSERT_NE(first, nullptr);
    // Row 33 of the female chart is category 66, drawn at 0.66.
    EXPECT_DOUBLE_EQ(SeriesOf(first, "FemaleAgeChart").series[0]->at(32).y(), 0.66);
    first->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    FixtureModel shorter = SmallModel(FixtureSurface::Siba);
    // Keeping 40 entries leaves categories 1 to 40. The female rows 1 to 7 (categories 34 to 40)
    // keep their values, and the row at index 6 is 0.40.
    shorter.items[12].resize(40);  // the female ages 27 to 33 only
    factorviewtest::WriteModel(folder, shorter);
    QWidget* second = Open("Command5", "FactorTURFZP");
    ASSERT_NE(second, nullptr);
    const ChartSeries female = SeriesOf(second, "FemaleAgeChart");
    EXPECT_DOUBLE_EQ(female.series[0]->at(6).y(), 0.40);
    // Rows 8 to 33 have no category, and all three lines must draw exactly 0 there, not values
    // left from the longer list drawn before.
    for (int i = 7; i < 33; ++i)
        for (QLineSeries* s : female.series) EXPECT_EQ(s->at(i).y(), 0.0) << i;
}

// A model file that cannot be read: the message names it, and no window opens; the next click
// tries again.
TEST_F(FactorWindows, UnreadableModelGivesAMessageAndNoWindow) {
    struct Broken {
        const char* button;
        const char* window;
        std::string file;
        // An empty content means the test removes the file instead of writing it.
        std::string content;  // empty: the file is removed
    };
    // Each case breaks one file in a way the loader must reject: a removed file, short contents,
    // or a line that is not a number.
    const std::vector<Broken> cases = {
        {"Command9", "FactorDIRTZP", "DirtItemCategoryCount201901N2025.dat", ""},
        {"Command10", "FactorHURDZP", "QA1ShogSohaWeightData201901N2025.dat", "1\r\n2\r\n"},
        {"Command5", "FactorTURFZP", "QA1SibaTotalData201901N2025.dat", "2\r\n6001\r\n"},
        {"Command5", "FactorTURFZP", "QA1SibaPaceWeightData201901N2025.dat", "0.5\r\nabc\r\n"},
    };
    for (const Broken& b : cases) {
        SCOPED_TRACE(b.file);
        const std::filesystem::path path = folder / ("OPTION1N/" + b.file);
        // The good contents are kept so that the file can be restored after the case.
        const std::string kept = folder.Read("OPTION1N/" + b.file);
        if (b.content.empty()) {
            std::filesystem::remove(path);
        } else {
            folder.Write("OPTION1N/" + b.file, b.content);
        }

        const std::size_t before = menu.RecordedMessages().size();
        EXPECT_EQ(Open(b.button, b.window), nullptr);
        // Exactly one new message, which must begin with the fixed prefix (rfind at position 0)
        // and name the broken file.
        ASSERT_EQ(menu.RecordedMessages().size(), before + 1);
        const std::string& message = menu.RecordedMessages().back();
        EXPECT_EQ(message.rfind("予想因子ウエイトのファイルを読み込めません。", 0), 0u) << message;
        EXPECT_NE(message.find(b.file), std::string::npos) << message;

        folder.Write("OPTION1N/" + b.file, kept);
        // With the file restored, the next click must open the window, so no failure state stays
        // behind.
        EXPECT_NE(Open(b.button, b.window), nullptr);
        // Closing here makes the next case's click load anew instead of bringing this window
        // forward.
        CloseAll();
    }
}

// The demo week's model in all three windows; one picture of each for a person to look at.
TEST(FactorWindowsOnTheDemoWeek, EveryGridListsItsItemAndTheHurdleChartsFindTheirAges) {
    testsupport::TempAppFolder folder;
    demoweek::Options options;
    options.folder = folder.Path();
    options.scale = demoweek::SmallScale();
    demoweek::GenerateWeek(options);
    // The menu is built only after the week is generated, so its start-up sees the generated
    // files.
    Menu menu(Menu::Interaction::Recorded);
    // TALMOR_BUILD_DIR comes from the build; screenshots are written under it.
    const std::filesystem::path shots = std::filesystem::path(TALMOR_BUILD_DIR) / "screenshots";
    std::filesystem::create_directories(shots);

    for (const SurfaceCase& c : kSurfaces) {
        SCOPED_TRACE(c.window);
        Click(menu, c.button);
        QApplication::processEvents();
        QWidget* window = TopLevel(c.window);
        ASSERT_NE(window, nullptr);
        // The surface follows from the case: 20 chart rows means hurdle, otherwise the window name
        // picks dirt or turf.
        const engine::Surface surface = c.chartRows == 20 ? engine::Surface::Shog
                                        : std::string(c.window) == "FactorDIRTZP" ? engine::Surface::Dirt
                                                                                  : engine::Surface::Siba;
        // Tables are loaded separately through the engine and serve as the reference for the grid
        // row counts.
        const engine::ModelTables tables = engine::LoadModelTables(surface, engine::ModelScope::Weights);
        const auto& tabs = factorview::DesignOf(surface).tabs;
        for (int k = 1; k <= 30; ++k) {
            auto* grid = window->findChild<ui::FlexGrid*>(Q(std::string(tabs[static_cast<std::size_t>(k - 1)].grid)));
            ASSERT_NE(grid, nullptr) << k;
            // Every item grid has one row per category of the tables plus its header.
            EXPECT_EQ(grid->Model().rowCount(), tables.TotalData(k) + 1) << k;
        }
        if (surface == engine::Surface::Shog) {
            // Each point against the item-12 grid's row of the label "1nn" / "2nn".
            const ui::FlexGridModel& barei = window->findChild<ui::FlexGrid*>("BareiHurdFG")->Model();
            for (const auto& [chartName, sex] : std::vector<std::pair<const char*, int>>{{c.maleChart, 1}, {c.femaleChart, 2}}) {
                const ChartSeries s = SeriesOf(window, chartName);
                // Point age - 40 of each line shows age code 40 to 59.
                for (int age = 40; age <= 59; ++age) {
                    int row = 0;
                    // The last grid row whose label matches is the one used.
                    for (int r = 1; r < barei.rowCount(); ++r)
                        if (barei.Text(r, 0) == Q(AgeLabel(sex, age))) row = r;
                    ASSERT_GT(row, 0) << AgeLabel(sex, age);
                    const double shown = common::Val(barei.Text(row, 3).toStdString());
                    const double drawn = s.series[2]->at(age - 40).y();
                    // The drawn value must agree with the grid's fourth column within 0.0011. It
                    // must also print through WeightText exactly as the grid shows it.
                    EXPECT_NEAR(drawn, shown, 0.0011) << AgeLabel(sex, age);
                    EXPECT_EQ(common::WeightText(static_cast<float>(drawn)), barei.Text(row, 3).toStdString())
                        << AgeLabel(sex, age);
                }
            }
        }
        // Each window is saved as "<object name>.png" before it is closed, ready for the next
        // surface.
        window->grab().save(QString::fromStdString((shots / (std::string(c.window) + ".png")).string()));
        window->close();
    }
    // The generated week leaves the start-up and the viewers nothing to report, so no message is
    // expected at all.
    EXPECT_TRUE(menu.RecordedMessages().empty());
}

}  // namespace
