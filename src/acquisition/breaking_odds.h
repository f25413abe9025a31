#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "acquisition/fetch_messages.h"
#include "common/host.h"
#include "common/step_marks.h"
#include "dataservice/jvlink.h"

// Breaking odds of race day: the current odds of each of the newest races, kept as lines of the
// breaking odds line files (O2RIALTIME.dat, O4RIALTIME.dat, O5RIALTIME.dat, O6RIALTIME.dat).
namespace acquisition {

inline constexpr std::string_view kBreakingOddsSid = "SA583920/SD271539/TALMOR7/ver.2020.3.2";
inline constexpr std::string_view kBreakingOddsDataSpec = "0B30";

/// Texts of the breaking-odds window's status box.
inline constexpr std::string_view kBreakingOddsStart = "速報オッズ取得を開始します。。。。。。";
inline constexpr std::string_view kBreakingOddsDone = "速報オッズ取得完了";

/// Texts of Ⅲ, the opening of the breaking-payouts window.
inline constexpr std::string_view kBreakingPayoutsStart = "速報払戻等取得を開始します。。。。。";
inline constexpr std::string_view kBreakingPayoutsDone = "速報払戻等取得及び処理完了";
inline constexpr std::string_view kBreakingPayoutsIncomplete =
    "速報払戻等取得の一部を処理できませんでした。ERRORLOG.txtを確認して下さい。";
/// Ⅲ while its window is open: nothing is fetched (common::WindowOpenText).
inline constexpr std::string_view kBreakingPayoutsWindowOpen =
    "速報払戻等の画面が開いているため、速報払戻等を取得していません。画面を閉じてから、もう一度実行して下さい。";

/// The part of an end text's note for a breaking fetch the data service served nothing: its own
/// words for an open with nothing to read.
inline constexpr std::string_view kNothingServedPart = kNoData.substr(0, kNoData.size() - std::string_view("。").size());

/// Reads made for one race at most.
inline constexpr int kMaxBreakingReadsPerRace = 6;

/// What one breaking odds fetch did.
struct BreakingOddsSummary {
    bool noInput = false;                ///< the race file was missing or held no race (logged)
    bool nothingServed = false;          ///< races were asked for and no odds record came (logged)
    std::int64_t outputsKept = 0;        ///< files kept as there was no race to fetch for (logged)
    std::int64_t recordsPassedOver = 0;  ///< damaged race records, and records the data service passed over (each logged)
    std::int64_t failures = 0;           ///< races whose odds did not all come, the race file unread, files not written (each logged)
    common::StepEnd end;                 ///< the run's verdict, its mark, the standing marks of what it read
};

/// "速報オッズ取得完了", with a note of what went wrong after a run that was not clean.
std::string BreakingOddsEndText(const BreakingOddsSummary& summary);

/// For each race of the RecentRaceWindow of RATHISWEEKNNEW.dat, newest first: JVInit, a "0B30"
/// connection with the race's RaceId (acquisition::OpenBreaking: no reads for a race without news,
/// nor after a failed open, which is logged), at most six reads, JVClose. Every O2, O4, O5 and O6
/// record read is appended as delivered to its breaking file; other records are skipped. A race's
/// reads stop at -1, at 0 and at any error code. `setText1` writes the window's own status box;
/// pending events run once after the start text.
/// The four files hold this fetch only: each is written through its scratch file and put in place
/// at the end. A fetch that got no record of the four kinds leaves them as the last fetch left
/// them, and says so: a race list that is missing or holds no race (named in ERRORLOG.txt, the end
/// text says in brackets that there was no input and how many files it kept), and races of which
/// the data service served none (logged, "該当するデータがありません" in brackets). BREAKINGODDS.mark
/// stands from before the first file is started to the end of the run (common::MarkedRun): a run
/// cut short leaves it, one that logged a failure keeps it saying so, and one whose mark cannot be
/// set does nothing. The end text names the standing marks of the steps whose race file it reads.
/// JVInit failures are reported per race and the fetch goes on; file failures are logged.
/// Damaged race records are passed over (RecentRaceWindow), and so are damaged records of the data
/// service (JVLink::RecordsPassedOver): the end text counts both.
BreakingOddsSummary FetchBreakingOdds(dataservice::JVLink& link, common::Host& host,
                                      const std::function<void(std::string_view)>& setText1);

}  // namespace acquisition
