/*
 * Builds a ui::TabRows of twelve captions under a parent widget and checks how it places its tab
 * buttons, reports captions, rejects indexes out of range, emits currentChanged and shows only the
 * current page's children.
 */
#include "ui/tab_rows.h"

#include <vector>

#include <QToolButton>
#include <QWidget>
#include <gtest/gtest.h>

// The tab container in rows: tabs five to a row, pages under them, one current tab.
namespace {

// Gives n captions F1 to Fn, so tab index i reads F(i+1); n of 0 or less gives an empty list.
QStringList Captions(int n) {
    QStringList list;
    for (int i = 1; i <= n; ++i) list.append(QStringLiteral("F%1").arg(i));
    return list;
}

TEST(TabRows, TabsInRowsOverTheirPages) {
    QWidget parent;
    ui::TabRows tabs(&parent, "SSTab1", Captions(12), 5, QRect(10, 10, 500, 400), 20);
    EXPECT_EQ(tabs.objectName(), "SSTab1");
    ASSERT_EQ(tabs.count(), 12);
    EXPECT_EQ(tabs.stripHeight(), 60);  // three rows
    // Index 11 sits in row 2 and column 1 (11 = 2·5 + 1), so at top 40 and left 100, with 20-pixel
    // rows and 100-pixel columns.
    const struct {
        int index, left, top;
    } cases[] = {{0, 0, 0}, {4, 400, 0}, {5, 0, 20}, {9, 400, 20}, {11, 100, 40}};
    for (const auto& c : cases) {
        EXPECT_EQ(tabs.tabButton(c.index)->geometry(), QRect(c.left, c.top, 100, 20)) << c.index;
        EXPECT_EQ(tabs.tabText(c.index), QStringLiteral("F%1").arg(c.index + 1));
    }
    // Index 12 is one past the last tab: empty text and a null page.
    EXPECT_EQ(tabs.tabText(12), QString());
    EXPECT_EQ(tabs.page(12), nullptr);
    EXPECT_EQ(tabs.tabButton(-1), nullptr);

    std::vector<int> changed;
    QObject::connect(&tabs, &ui::TabRows::currentChanged, [&](int index) { changed.push_back(index); });
    EXPECT_EQ(tabs.currentIndex(), 0);
    tabs.tabButton(7)->click();
    EXPECT_EQ(tabs.currentIndex(), 7);
    EXPECT_TRUE(tabs.tabButton(7)->isChecked());
    EXPECT_FALSE(tabs.tabButton(0)->isChecked());
    tabs.setCurrentIndex(7);   // no change, no signal
    tabs.setCurrentIndex(40);  // outside: ignored
    EXPECT_EQ(tabs.currentIndex(), 7);
    EXPECT_EQ(changed, std::vector<int>{7});

    // A page's controls stand on that page only.
    auto* onPage = new QWidget(tabs.page(3));
    EXPECT_TRUE(tabs.isAncestorOf(onPage));
    // Until the parent is shown nothing is visible; page 3 stays hidden while tab 7 is current.
    parent.show();
    EXPECT_FALSE(onPage->isVisible());
    tabs.setCurrentIndex(3);
    EXPECT_TRUE(onPage->isVisible());
}

}  // namespace
