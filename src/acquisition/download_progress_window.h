#pragma once

#include <string_view>

#include <QDialog>

#include "acquisition/download_starter.h"
#include "acquisition/fetch_messages.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

namespace acquisition {

/// The download-progress window: follows the download of the window that opened it by
/// polling its data-service control every 10 ms, shows "done / count", and lets the user cancel.
/// Done (status reaches DownloadCount): DialogResult <- 0, closes. Failed (negative status): the
/// message "ダウンロード失敗。RC=" and the status through the starter's host,
/// DialogResult <- kDownloadFailedResult, closes. Cancel (the button, Escape or the title bar's
/// close): JVCancel, DialogResult <- -1, closes.
class TLMF2THISWEEKNVK31 final : public QDialog {
    Q_OBJECT

public:
    /// Builds the window over `owner` and runs its load; the poll starts with the timer.
    TLMF2THISWEEKNVK31(DownloadStarter& starter, QWidget* owner);

    /// Closing the window any other way than by finishing is a cancel.
    void reject() override;

private:
    void BuildControls();
    void Form_Load();
    void Timer1_Timer();
    void Command1_Click();
    /// Closes without touching the download.
    void Finish();

    DownloadStarter& starter_;
    bool finished_ = false;

    QProgressBar* ProgressBar1 = nullptr;
    QLabel* Label1 = nullptr;
    QPushButton* Command1 = nullptr;
    QTimer* Timer1 = nullptr;
};

/// How the progress window stands to the program's other windows while it is open.
enum class ProgressModality {
    Application,  ///< modal: no other window takes input until it closes
    /// Not modal, for the main menu's ①: the menu's steps are held off by the long-step flag
    /// instead, since a window that a modal one blocks never gets the user's close, and the
    /// program is closed through the menu. Closing the program closes the progress window too,
    /// which cancels the download.
    None,
};

/// Opens the progress window over `owner` and returns when it has closed.
void RunDownloadProgress(DownloadStarter& starter, QWidget* owner, ProgressModality modality = ProgressModality::Application);

/// The ProgressRunner of a window: opens the progress window over `owner`.
ProgressRunner DownloadProgressRunner(QWidget* owner, ProgressModality modality = ProgressModality::Application);

}  // namespace acquisition
