/*
 * Checks the record layouts against hand-worked positions. ExpectPlaces reads fields from a record
 * whose every byte depends on its offset and compares each with the bytes at a documented 1-based
 * position and width. ExpectCutCoversRecord walks every field of a layout in order and requires
 * the pieces to join back into the whole record with the expected field count. The last two tests
 * cover lookups with an index outside a repeated group or with an unknown name, and NextField's
 * clipping at the record's edges and how it moves the position on.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "record_bytes.h"
#include "records/decoders.h"
#include "records/fields.h"

namespace {

using namespace records;

// A record whose every byte tells its position, so a field cut at the wrong place shows.
std::string Numbered(std::size_t length) {
    std::string record(length, ' ');
    // Byte i is '!' plus (i*7) mod 90, so bytes run from '!' to 'z'. Since 7 and 90 share no
    // factor, a field read k bytes off differs from the expected bytes unless k is a multiple of
    // 90. For example, byte 0 is '!' and byte 1 is '('.
    for (std::size_t i = 0; i < length; ++i) record[i] = static_cast<char>('!' + (i * 7) % 90);
    return record;
}

// One expected placement. i, j and k are the occurrence indices of up to three nested repeated
// groups, and they are 0 where the field does not repeat. width is the byte count compared.
struct Where {
    std::string_view path;
    int i, j, k;
    std::size_t at;  // 1-based, worked out by hand from the record documentation
    std::size_t width;
};

template <class L>
void ExpectPlaces(const std::vector<Where>& cases) {
    // The record is exactly kLength<L> bytes long, so a field placed past the layout's end reads
    // short and fails.
    const std::string record = Numbered(static_cast<std::size_t>(kLength<L>));
    const RecordView<L> view(record);
    for (const Where& w : cases) {
        SCOPED_TRACE(std::string(L::kName) + " " + std::string(w.path) + " " + std::to_string(w.i) +
                     "," + std::to_string(w.j) + "," + std::to_string(w.k));
        EXPECT_EQ(view.Get(testsupport::FieldOf<L>(w.path), w.i, w.j, w.k), recordtest::At(record, w.at, w.width));
    }
}

TEST(Layout, FieldsLieWhereTheRecordsPutThem) {
    ExpectPlaces<LayoutRA>({
        {"RecordSpec", 0, 0, 0, 1, 2},
        {"MakeDate.Month", 0, 0, 0, 8, 2},
        {"RaceId.RaceNum", 0, 0, 0, 26, 2},
        {"YoubiCD", 0, 0, 0, 28, 1},
        {"JyokenInfo.JyokenCD", 4, 0, 0, 635, 3},
        {"JyokenName", 0, 0, 0, 638, 60},
        {"Kyori", 0, 0, 0, 698, 4},
        {"KyoriBefore", 0, 0, 0, 702, 4},
        {"Honsyokin", 6, 0, 0, 762, 8},
        {"FukasyokinBefore", 2, 0, 0, 866, 8},
        {"HassoTime", 0, 0, 0, 874, 4},
        {"TenkoBaba.DirtBabaCD", 0, 0, 0, 890, 1},
        {"LapTime", 24, 0, 0, 963, 3},
        {"CornerInfo.Jyuni", 3, 0, 0, 1200, 70},
        {"RecordUpKubun", 0, 0, 0, 1270, 1},
        {"CrLf", 0, 0, 0, 1271, 2},
    });
    ExpectPlaces<LayoutSE>({
        {"KettoNum", 0, 0, 0, 31, 10},
        {"Bamei", 0, 0, 0, 41, 36},
        {"KisyuCode", 0, 0, 0, 297, 5},
        {"Odds", 0, 0, 0, 360, 4},
        {"ChakuUmaInfo.Bamei", 2, 0, 0, 496, 36},
        {"TimeDiff", 0, 0, 0, 532, 4},
        {"KyakusituKubun", 0, 0, 0, 553, 1},
    });
    // PayFukusyo entries are 13 bytes from 142, so entry 4 starts at 194 and its Ninki, 11 bytes
    // in, lands at 205. PayWakuren.Kumi at 207 shows the next group begins directly after it.
    ExpectPlaces<LayoutHR>({
        {"HenkanUma", 27, 0, 0, 86, 1},
        {"PayFukusyo.Umaban", 0, 0, 0, 142, 2},
        {"PayFukusyo.Ninki", 4, 0, 0, 205, 2},
        {"PayWakuren.Kumi", 0, 0, 0, 207, 2},
        {"PayWide.Pay", 6, 0, 0, 394, 9},
        {"PaySanrentan.Ninki", 5, 0, 0, 714, 4},
    });
    ExpectPlaces<LayoutUM>({
        {"BirthDate.Day", 0, 0, 0, 45, 2},
        {"Ketto3Info.HansyokuNum", 1, 0, 0, 251, 10},
        {"Ketto3Info.Bamei", 13, 0, 0, 813, 36},
        {"ChakuKaisuJyotai.ChakuKaisu", 11, 5, 0, 1482, 3},
        {"Kyakusitu", 0, 0, 0, 1593, 3},
        {"Kyakusitu", 3, 0, 0, 1602, 3},
        {"RaceCount", 0, 0, 0, 1605, 3},
    });
    ExpectPlaces<LayoutKS>({
        {"HatuKiJyo.RaceId.Year", 1, 0, 0, 332, 4},
        {"HatuSyori.RaceId.RaceNum", 1, 0, 0, 477, 2},
        {"SaikinJyusyo.Bamei", 2, 0, 0, 980, 36},
        {"HonZenRuikei.SetYear", 1, 0, 0, 2068, 4},
        {"HonZenRuikei.HonSyokinHeichi", 0, 0, 0, 1020, 10},
        {"HonZenRuikei.FukaSyokinSyogai", 2, 0, 0, 3154, 10},
        {"HonZenRuikei.ChakuKaisuJyo.ChakuKaisu", 2, 19, 5, 3950, 6},
        {"CrLf", 0, 0, 0, 4172, 2},
    });
    // The stored layout has 9-byte prize fields where the received one has 10. Later positions
    // drift, 4 bytes by the second SetYear and 12 by CrLf, yet both layouts cut into 630 fields.
    ExpectPlaces<LayoutKSStored>({
        {"HonZenRuikei.HonSyokinHeichi", 0, 0, 0, 1020, 9},
        {"HonZenRuikei.HonSyokinSyogai", 0, 0, 0, 1029, 9},
        {"HonZenRuikei.ChakuKaisuHeichi", 0, 0, 0, 1056, 6},
        {"HonZenRuikei.SetYear", 1, 0, 0, 2064, 4},
        {"HonZenRuikei.SetYear", 2, 0, 0, 3112, 4},
        {"HonZenRuikei.ChakuKaisuJyo.ChakuKaisu", 2, 19, 5, 3938, 6},
        {"CrLf", 0, 0, 0, 4160, 2},
    });
    ExpectPlaces<LayoutO1>({
        {"HappyoTime.Minute", 0, 0, 0, 34, 2},
        {"OddsTansyoInfo.Odds", 27, 0, 0, 262, 4},
        {"OddsFukusyoInfo.OddsHigh", 0, 0, 0, 274, 4},
        {"OddsWakurenInfo.Ninki", 35, 0, 0, 926, 2},
        {"TotalHyosuWakuren", 0, 0, 0, 950, 11},
    });
    // Entries are 15 bytes from 41, so entry 815 starts at 12266. TotalHyosu at 12281, which
    // equals 41 + 816 * 15, follows straight after the 816th entry.
    ExpectPlaces<LayoutO5>({
        {"OddsSanrenInfo.Kumi", 815, 0, 0, 41 + 815 * 15, 6},
        {"TotalHyosu", 0, 0, 0, 12281, 11},
    });
}

template <class L>
void ExpectCutCoversRecord(std::size_t fields) {
    SCOPED_TRACE(std::string(L::kName));
    const std::string record = Numbered(static_cast<std::size_t>(kLength<L>));
    std::size_t cut = 0;
    std::string joined;
    // The callback gets each field's bytes in layout order. Counting the calls gives the number of
    // leaf fields, and concatenating them must rebuild the record.
    ForEachField<L>(record, [&](int, std::string_view f) {
        ++cut;
        joined += f;
    });
    EXPECT_EQ(cut, fields);
    EXPECT_EQ(joined, record);  // no gap, no overlap, nothing past the end
}

TEST(Layout, EveryKindCutsIntoItsFieldsEndToEnd) {
    ExpectCutCoversRecord<LayoutRA>(113);
    ExpectCutCoversRecord<LayoutSE>(76);
    ExpectCutCoversRecord<LayoutHR>(202);
    ExpectCutCoversRecord<LayoutUM>(236);
    // The race identifiers inside the jockey's first rides, first wins and graded wins are cut
    // into their six parts: 630 fields.
    ExpectCutCoversRecord<LayoutKS>(630);
    ExpectCutCoversRecord<LayoutKSStored>(630);
    ExpectCutCoversRecord<LayoutO1>(329);
    ExpectCutCoversRecord<LayoutO6>(14708);
}

TEST(Layout, IndexOutsideItsGroupOrUnknownNameGivesNothing) {
    const std::string record = Numbered(719);
    const RecordView<LayoutHR> hr(record);
    EXPECT_EQ(hr.Get(hr::PayFukusyoPay, 4), recordtest::At(record, 142 + 4 * 13 + 2, 9));
    // Index 5 is one past the five place entries. It yields nothing rather than running on into
    // the bracket-quinella bytes that follow.
    EXPECT_EQ(hr.Get(hr::PayFukusyoPay, 5), "");  // not the first quinella entry's bytes
    EXPECT_EQ(hr.Get(hr::PayFukusyoPay, -1), "");
    EXPECT_EQ(hr.Get(hr::TorokuTosu, 1), "");     // a single field has only index 0
    EXPECT_FALSE(FindInTable(LayoutHR::kItems, kPlaced<LayoutHR>, "PayFukusyo.Nope"));
    EXPECT_FALSE(FindInTable(LayoutHR::kItems, kPlaced<LayoutHR>, "Pay"));  // a member is found only under its group
    // Naming the group itself, with no member, returns a whole 13-byte entry; index 1 starts at
    // 142 + 13 = 155.
    EXPECT_EQ(hr.Get(Locate<LayoutHR>("PayFukusyo"), 1), recordtest::At(record, 155, 13));  // a whole entry
}

TEST(NextField, CutsOnePositionedFieldAndAdvances) {
    struct Case {
        std::int32_t position, width;
        std::string_view bytes;
        std::int32_t after;
    };
    const std::string_view record = "ABCDEFG";
    // Positions are 1-based. The position always advances by the width, even when nothing is read.
    // Bytes are clipped to the record, and a start before byte 1 gives nothing. For example, {6,
    // 5} returns "FG" and leaves the position at 11.
    for (const Case& c : std::vector<Case>{
             {1, 3, "ABC", 4},
             {4, 4, "DEFG", 8},
             {6, 5, "FG", 11},      // cut at the end of the record
             {8, 2, "", 10},        // past the end
             {0, 2, "", 2},         // before the start
             {-5, 3, "", -2},
             {3, 0, "", 3},
             {INT32_MAX, 5, "", INT32_MAX},  // no overflow
         }) {
        std::int32_t position = c.position;
        SCOPED_TRACE(std::to_string(c.position) + "/" + std::to_string(c.width));
        EXPECT_EQ(NextField(record, position, c.width), c.bytes);
        EXPECT_EQ(position, c.after);
    }
}

}  // namespace
