/*
 * A fixed-size window for two steps of the expansion stage: button ④ runs the day-before fix and
 * button ⑤ the computation, each reporting through its own text box and progress bars. Each click
 * passes lambdas that write into this window's controls, so the step itself knows nothing of the
 * widgets. A WorkGuard wraps every step: while it holds, both work buttons are disabled and
 * workingHere_ makes closeEvent refuse to close the window. On load the window reports an
 * unfinished computation and lists any missing model files before work can start.
 */
#include "engine/expansion_window.h"

#include <string>
#include <vector>

#include <QCloseEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

#include "ui/window_controls.h"

namespace engine {

TALMOR7EXPDTHISWEEKNVK31::TALMOR7EXPDTHISWEEKNVK31(common::Host& host, QWidget* parent)
    : QWidget(parent), host_(host) {
    // Qt deletes the window once a close is accepted, so nothing may use it after closing.
    setAttribute(Qt::WA_DeleteOnClose);
    BuildControls();
    // Form_Load writes into Text3, so it must come after BuildControls has made the controls.
    Form_Load();
}


void TALMOR7EXPDTHISWEEKNVK31::BuildControls() {
    setObjectName(QStringLiteral("TALMOR7EXPDTHISWEEKNVK31"));
    setWindowTitle(ui::Qs("拡大構造体展開 Ver.2025.8.31"));
    ui::UseWindowFont(*this);
    setFixedSize(600, 420);

    Label4 = ui::AddLabel(this, "Label4", "拡大構造体にレース・騎手・繁殖馬・過去走の上がり･ペース･走破速度を組み込む",
                           QRect(15, 10, 570, 40), ui::LabelWrap::Words);
    Label2 = ui::AddLabel(this, "Label2", "天候･馬場状態並びに馬体重が不明な場合、晴・良・前走馬体重、初440KGに設定",
                           QRect(15, 56, 570, 40), ui::LabelWrap::Words);
    Label1 = ui::AddLabel(this, "Label1", "", QRect(15, 100, 570, 4), ui::LabelWrap::Words);

    // The text boxes stay empty until a step writes into them (Text2 never is).
    Command3 = ui::AddButton(this, "Command3", "④　　　　　　　前日固定", QRect(15, 110, 280, 40));
    Text1 = ui::AddTextBox(this, "Text1", QRect(305, 110, 280, 40));
    ProgressBar1 = ui::AddProgressBar(this, "ProgressBar1", QRect(15, 158, 570, 20));

    Command1 = ui::AddButton(this, "Command1", "⑤　計算(約１0分）", QRect(15, 196, 280, 40));
    Text3 = ui::AddTextBox(this, "Text3", QRect(305, 196, 280, 70));
    ProgressBar3 = ui::AddProgressBar(this, "ProgressBar3", QRect(15, 276, 570, 20));
    ProgressBar4 = ui::AddProgressBar(this, "ProgressBar4", QRect(15, 302, 570, 20));
    Text2 = ui::AddTextBox(this, "Text2", QRect(15, 332, 280, 30));

    Command2 = ui::AddButton(this, "Command2", "拡大構造体処理終了", QRect(305, 366, 280, 40));

    connect(Command3, &QPushButton::clicked, this, &TALMOR7EXPDTHISWEEKNVK31::Command3_Click);
    connect(Command1, &QPushButton::clicked, this, &TALMOR7EXPDTHISWEEKNVK31::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &TALMOR7EXPDTHISWEEKNVK31::Command2_Click);
}

// The computation reads the model files itself; the load only makes sure they are there, so that a
// missing one is told before the work starts rather than as failed runs after it. A computation
// that did not end, or ended with failures, is told where the computation's texts go.
void TALMOR7EXPDTHISWEEKNVK31::Form_Load() {
    if (LastComputationMarkStands())
        Text3->setPlainText(ui::Qs(common::StandingMarkText(common::MarkedStep::Computation)));
    const std::vector<std::string> missing = MissingComputationFiles();
    if (missing.empty()) return;
    std::string text(kComputationFilesMissing);
    for (const std::string& name : missing) text += "\n" + name;
    // The message is kComputationFilesMissing followed by each missing name on its own line, e.g.
    // two missing files give three lines.
    host_.messageBox(text);
}

// ⑤: the computation run.
void TALMOR7EXPDTHISWEEKNVK31::Command1_Click() {
    WorkGuard work(*this);
    // A guard that does not hold has changed nothing, so the click simply ends.
    if (!work) return;
    ComputationControls controls;
    // The lambdas capture this; they stay valid because closeEvent refuses to close while
    // workingHere_ is set.
    controls.setText3 = [this](std::string_view text) { Text3->setPlainText(ui::Qs(text)); };
    controls.setProgressBar3 = [this](int value) { ProgressBar3->setValue(value); };
    controls.setProgressBar4 = [this](int value) { ProgressBar4->setValue(value); };
    RunComputation(host_, controls);
}

void TALMOR7EXPDTHISWEEKNVK31::Command2_Click() { close(); }

// ④: the day-before fix.
void TALMOR7EXPDTHISWEEKNVK31::Command3_Click() {
    WorkGuard work(*this);
    if (!work) return;
    DayBeforeFixControls controls;
    controls.setText1 = [this](std::string_view text) { Text1->setPlainText(ui::Qs(text)); };
    controls.setProgressBar1 = [this](int value) { ProgressBar1->setValue(value); };
    FixPreviousDay(host_, controls);
}

void TALMOR7EXPDTHISWEEKNVK31::closeEvent(QCloseEvent* event) {
    // Command2 stays enabled during work, but its close() lands here and is ignored.
    if (workingHere_) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

TALMOR7EXPDTHISWEEKNVK31::WorkGuard::WorkGuard(TALMOR7EXPDTHISWEEKNVK31& window) : window_(window) {
    // Only a guard that holds may undo its changes, so the constructor and the destructor both
    // test flag_.
    if (!flag_) return;
    window_.workingHere_ = true;
    window_.Command1->setEnabled(false);
    window_.Command3->setEnabled(false);
}

TALMOR7EXPDTHISWEEKNVK31::WorkGuard::~WorkGuard() {
    if (!flag_) return;
    window_.Command1->setEnabled(true);
    window_.Command3->setEnabled(true);
    // workingHere_ is cleared last, after the buttons are enabled again, and only then can the
    // window be closed.
    window_.workingHere_ = false;
}

}  // namespace engine
