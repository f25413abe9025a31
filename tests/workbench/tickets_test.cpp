/*
 * Checks MakeTickets, which builds every pair and trio of runners from 1-based speed, correction
 * and value vectors. TicketsOf pads index 0 and passes the speeds again as the values, with zero
 * corrections. The key lists ("Str", with horse numbers ascending) and the ordered lists ("List",
 * with horses by value) are sorted by summed value, highest first. Each of these lists keeps an
 * empty slot 0. The "Created" lists keep generation order instead.
 */
#include "workbench/tickets.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Keys = std::vector<std::string>;

/// Values of horses 1..n with no correction: speed = value.
workbench::RaceTickets TicketsOf(const std::vector<float>& values) {
    // Slot 0 is padding, so horse h sits at index h.
    std::vector<float> v{0.0f};
    v.insert(v.end(), values.begin(), values.end());
    const std::vector<float> none(v.size(), 0.0f);
    // The same vector serves as speed and value, so each horse's value equals its speed.
    return workbench::MakeTickets(v, none, v, static_cast<int>(values.size()));
}

TEST(Tickets, ThreeRunnersThroughEveryList) {
    const auto t = TicketsOf({60, 61, 62});
    EXPECT_EQ(t.UmarenKumiCount, 3);
    // The sums are 61+62=123, 60+62=122 and 60+61=121, so pair 0203 comes first.
    EXPECT_EQ(t.UmarenKumiStr, (Keys{"", "0203", "0103", "0102"}));
    EXPECT_EQ(t.UmarenKumiList, (Keys{"", "0302", "0301", "0201"}));
    EXPECT_EQ(t.UmarenValue, (std::vector<float>{0, 123, 122, 121}));
    EXPECT_EQ(t.SanrenKumiCount, 1);
    EXPECT_EQ(t.SanrenKumiStr, (Keys{"", "010203"}));
    EXPECT_EQ(t.SanrenKumiList, (Keys{"", "030201"}));
    // Creation order stays for the ticket file.
    ASSERT_EQ(t.UmarenCreated.size(), 3u);
    EXPECT_EQ(t.UmarenCreated[0].Key, "0102");
    EXPECT_EQ(t.UmarenCreated[2].Key, "0203");
    EXPECT_EQ(t.UmarenCreated[2].Value, 123.0f);
}

TEST(Tickets, EqualValuesKeepTheLowerNumberFirst) {
    // Horses 2 and 4 are valued alike: pair 0204 stays 0204, and every trio keeps them ascending.
    const auto t = TicketsOf({60.5f, 61.2f, 59.8f, 61.2f, 58.0f});
    EXPECT_EQ(t.UmarenKumiStr,
              (Keys{"", "0204", "0104", "0102", "0304", "0203", "0103", "0405", "0205", "0105", "0305"}));
    EXPECT_EQ(t.UmarenKumiList,
              (Keys{"", "0204", "0401", "0201", "0403", "0203", "0103", "0405", "0205", "0105", "0305"}));
    EXPECT_EQ(t.SanrenKumiList[1], "020401");
    const auto trio = std::find(t.SanrenKumiStr.begin(), t.SanrenKumiStr.end(), "020304");
    ASSERT_NE(trio, t.SanrenKumiStr.end());
    EXPECT_EQ(t.SanrenKumiList[static_cast<std::size_t>(trio - t.SanrenKumiStr.begin())], "020403");
    // A trio's order by value, the lower number first among equals.
    EXPECT_EQ(TicketsOf({5, 5, 5}).SanrenKumiList[1], "010203");
    EXPECT_EQ(TicketsOf({1, 2, 3}).SanrenKumiList[1], "030201");
    // Horse 2 (3) leads, then horse 1 (2), then horse 3 (1).
    EXPECT_EQ(TicketsOf({2, 3, 1}).SanrenKumiList[1], "020103");
}

TEST(Tickets, CountsOfSmallAndFullFields) {
    struct Case {
        int runners;
        int pairs;
        int trios;
    };
    // There are n(n-1)/2 pairs and n(n-1)(n-2)/6 trios: 18 runners give 153 and 816.
    for (const Case c : {Case{0, 0, 0}, Case{1, 0, 0}, Case{2, 1, 0}, Case{3, 3, 1}, Case{4, 6, 4}, Case{18, 153, 816}}) {
        SCOPED_TRACE(c.runners);
        const auto t = TicketsOf(std::vector<float>(static_cast<std::size_t>(c.runners), 60.0f));
        EXPECT_EQ(t.UmarenKumiCount, c.pairs);
        EXPECT_EQ(t.SanrenKumiCount, c.trios);
        // The extra entry is the empty slot 0.
        EXPECT_EQ(t.UmarenKumiList.size(), static_cast<std::size_t>(c.pairs) + 1);
        EXPECT_EQ(t.SanrenKumiStr.size(), static_cast<std::size_t>(c.trios) + 1);
    }
    const auto t = TicketsOf(std::vector<float>(18, 60.0f));
    // Horse 1 pairs with horses 2 to 18, filling indices 0 to 16; the next pair starts at 0203.
    EXPECT_EQ(t.UmarenCreated[16].Key, "0118");
    EXPECT_EQ(t.UmarenCreated[17].Key, "0203");
    // The trios 0102xx with xx from 03 to 18 fill indices 0 to 15.
    EXPECT_EQ(t.SanrenCreated[15].Key, "010218");
    EXPECT_EQ(t.SanrenCreated[16].Key, "010304");
}

TEST(Tickets, ValuesAreAddedInTheirOwnOrder) {
    // Pair: ((speed 1 + correction 1) + speed 2) + correction 2 in single precision, which here
    // differs from the sum of the two ranking values and from speeds plus corrections.
    {
        const std::vector<float> speed{0, 57.3f, 64.5f};
        const std::vector<float> correction{0, 0.8f, -0.94f};
        const std::vector<float> value{0, speed[1] + correction[1], speed[2] + correction[2]};
        const auto t = workbench::MakeTickets(speed, correction, value, 2);
        // The expected number is the exact single-precision result of adding in that order.
        EXPECT_EQ(t.UmarenValue[1], 121.65999603271484f);
        EXPECT_EQ(t.UmarenCreated[0].SpeedSum, 57.3f + 64.5f);
        EXPECT_EQ(t.UmarenCreated[0].CorrectionSum, 0.8f + -0.94f);
    }
    // Trio: (speeds) + (corrections), not the sum of the ranking values.
    {
        const std::vector<float> speed{0, 59.3f, 58.9f, 62.2f};
        const std::vector<float> correction{0, 0.99f, 0.9f, 0.09f};
        std::vector<float> value{0};
        for (int h = 1; h <= 3; ++h) value.push_back(speed[static_cast<std::size_t>(h)] + correction[static_cast<std::size_t>(h)]);
        const auto t = workbench::MakeTickets(speed, correction, value, 3);
        // Here the expected value is the three speeds summed, plus the three corrections summed.
        EXPECT_EQ(t.SanrenValue[1], 182.37998962402344f);
    }
}

TEST(Tickets, ABlankRunnerSortsLast) {
    // Horse 2 is valued 0, so every pair or trio that holds it sums lowest.
    const auto t = TicketsOf({60, 0, 62, 61});
    EXPECT_EQ(t.UmarenKumiStr[1], "0304");
    EXPECT_EQ(t.UmarenKumiStr[4], "0203");  // 62 + 0
    EXPECT_EQ(t.UmarenKumiStr[6], "0102");  // 60 + 0
    // The trio sums are 183, 123, 122 and 121.
    EXPECT_EQ(t.SanrenKumiStr, (Keys{"", "010304", "020304", "010203", "010204"}));
    // Horses 1, 2 and 4 are valued 60, 0 and 61, which orders them 04, 01, 02.
    EXPECT_EQ(t.SanrenKumiList[4], "040102");
}

}  // namespace
