// The window refresh: user modes, the Wiegand page, enabling by selection, Modified.
#include "tests/listmanager/ListManagerFixture.h"

#include "platform/toolkit/TListView.h"
#include "widgets/FieldEdit.h"

#include <QAction>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QWheelEvent>
#include <QTest>

namespace {

// Returns the status bar's current text as a std::string, so a failed comparison prints the
// message itself.
std::string Status(const pellicor::TFormMain& f)
{
    return f.StatusBar1->currentMessage().toStdString();
}

}  // namespace

// Start leaves the window in guest mode, as the hidden panels show; the test then switches to
// Expert and back to check that both directions of the mode change are applied.
TEST_F(ListManagerTest, GuestHidesTheExpertControlsAndShrinksThePages)
{
    auto& f = Start();
    f.show();
    // The plate page is made current before the refresh, so the check at the end of the key and
    // wheel steps can show that the page never moved.
    f.PageControlEditPlate->setCurrentWidget(f.tsEditPlate);
    f.UpdateUI();
    for (QWidget* w : {f.PanelPlateBottom, f.PanelHostEdit, f.PanelHidden})
        EXPECT_TRUE(w->isHidden()) << w->objectName().toStdString();
    for (QAction* a : {f.mnuPlateDeleteDuplicates, f.mnuHostAssignIP, f.mnuHostInitCfg,
                       f.mnuHostTelnet, f.mnuHostPing, f.mnuHostTerminal})
        EXPECT_FALSE(a->isVisible()) << a->objectName().toStdString();
    for (QAction* a : {f.mnuHostSearch, f.mnuHostInfo, f.mnuPlateClearList})
        EXPECT_TRUE(a->isVisible()) << a->objectName().toStdString();
    EXPECT_FALSE(f.PageControlEditPlate->isTabVisible(1));
    // A guest gets 90-pixel page controls and an expert gets 175; the same pair of heights is
    // checked again after each mode change.
    EXPECT_EQ(f.PageControlEditPlate->height(), 90);
    EXPECT_EQ(f.PageControlEditHost->height(), 90);
    // No key and no wheel reaches the hidden tab (the tab bar has the focus at start).
    QTabBar* tabs = f.PageControlEditPlate->tabBar();
    // Right arrow on the tab bar, Ctrl+Tab, Ctrl+Shift+Tab and the wheel are all ways a QTabWidget
    // can move to a neighbouring page, and each must skip the hidden tab at index 1.
    QTest::keyClick(tabs, Qt::Key_Right);
    QTest::keyClick(f.EditPlate, Qt::Key_Tab, Qt::ControlModifier);
    QTest::keyClick(f.EditPlate, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    // A delta of {0, -120} is one wheel notch downwards, which would otherwise step to the next
    // tab.
    QWheelEvent wheel(QPointF(10, 10), tabs->mapToGlobal(QPointF(10, 10)), {}, {0, -120},
                      Qt::NoButton, {}, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(tabs, &wheel);
    EXPECT_EQ(f.PageControlEditPlate->currentWidget(), f.tsEditPlate);
    EXPECT_TRUE(f.EditWiegandLen->isEnabled()) << "the hidden page keeps its controls usable";

    // Once Expert makes tab 1 visible, Right reaches it; Left then returns to the plate page so
    // the later checks start from the same place.
    f.mnuUserExpert->trigger();
    QTest::keyClick(tabs, Qt::Key_Right);
    EXPECT_EQ(f.PageControlEditPlate->currentWidget(), f.tsWiegandFormat) << "shown: in reach";
    QTest::keyClick(tabs, Qt::Key_Left);
    EXPECT_EQ(f.UserMode, 1);
    for (QWidget* w : {f.PanelPlateBottom, f.PanelHostEdit, f.PanelHidden})
        EXPECT_FALSE(w->isHidden()) << w->objectName().toStdString();
    EXPECT_TRUE(f.mnuHostTerminal->isVisible());
    EXPECT_TRUE(f.PageControlEditPlate->isTabVisible(1));
    EXPECT_EQ(f.PageControlEditPlate->height(), 175);
    EXPECT_EQ(f.PageControlEditHost->height(), 175);

    f.mnuUserGuest->trigger();
    EXPECT_EQ(f.UserMode, 0);
    EXPECT_TRUE(f.PanelPlateBottom->isHidden());
    EXPECT_EQ(f.PageControlEditPlate->height(), 90);
}

// A length of 47 is refused, and the refusal overrides guest mode: the Wiegand page is forced
// forward at the expert height, and sending stays off.
TEST_F(ListManagerTest, InvalidFormatBringsTheWiegandPageForwardUntilMended)
{
    auto& f = Start();
    f.show();
    f.EditWiegandLen->SetText("47");
    EXPECT_EQ(Status(f), "Wiegand format invalid");
    EXPECT_TRUE(f.EditWiegandLen->ErrorState());
    EXPECT_EQ(f.PageControlEditPlate->currentWidget(), f.tsWiegandFormat);
    EXPECT_EQ(f.PageControlEditPlate->height(), 175);
    EXPECT_FALSE(f.btnSend->isEnabled());

    // While the format is invalid, the request to switch back is undone, so the Wiegand page stays
    // current.
    f.PageControlEditPlate->setCurrentWidget(f.tsEditPlate);
    EXPECT_EQ(f.PageControlEditPlate->currentWidget(), f.tsWiegandFormat)
        << "the plate page cannot be reached while the format is invalid";

    f.EditWiegandLen->SetText("34");
    EXPECT_EQ(Status(f), "Wiegand 34-bit FC1");
    // 16777215 is 2^24 − 1, the largest 24-bit value.
    EXPECT_EQ(f.MaxId, 16777215);
    f.PageControlEditPlate->setCurrentWidget(f.tsEditPlate);
    EXPECT_EQ(f.PageControlEditPlate->currentWidget(), f.tsEditPlate);
    // Once the format is valid again, the Wiegand tab is hidden again for the guest.
    EXPECT_FALSE(f.PageControlEditPlate->isTabVisible(1));
}

// Values far beyond any integer range must be marked as errors instead of wrapping around, and an
// empty length must count as invalid.
TEST_F(ListManagerTest, HugeWiegandFieldsMarkTheFormatWithoutOverflow)
{
    auto& f = Start();
    f.EditWiegandFCVal->SetText("99999999");
    EXPECT_TRUE(f.EditWiegandFCVal->ErrorState());
    f.EditWiegandLen->SetText("99999999999999999999999");
    f.EditWiegandFCLen->SetText("");
    EXPECT_EQ(Status(f), "Wiegand format invalid");
    // Turning the facility code off hides its fields and drops the error mark they carried.
    f.chkWiegandFCEnable->setChecked(false);
    EXPECT_FALSE(f.EditWiegandFCVal->ErrorState()) << "the facility fields lose their marks";
    EXPECT_TRUE(f.EditWiegandFCVal->isHidden());
}

TEST_F(ListManagerTest, CommandsFollowTheDeviceSelection)
{
    auto& f = Start();
    f.UpdateUI();
    EXPECT_FALSE(f.btnSend->isEnabled()) << "no device rows";
    EXPECT_FALSE(f.mnuHostInfo->isEnabled());

    f.HostList1->AddRow("1", {"127.0.0.1", "", ""});
    f.HostList1->AddRow("2", {"127.0.0.2", "", ""});
    f.UpdateUI();
    // When nothing is selected, the refresh selects every row; with two devices selected, Send is
    // available, but Receive and Info need exactly one.
    EXPECT_EQ(f.HostSelCount, 2) << "no selection: the refresh selects every row";
    EXPECT_TRUE(f.btnSend->isEnabled());
    EXPECT_TRUE(f.mnuSend->isEnabled());
    EXPECT_FALSE(f.btnReceive->isEnabled());
    EXPECT_FALSE(f.mnuReceive->isEnabled());
    EXPECT_FALSE(f.mnuHostInfo->isEnabled());

    // Deselecting row 1 leaves a single device; SetUserMode also refreshes the window, which
    // updates HostSelCount to 1.
    f.HostList1->SetSelected(1, false);
    f.SetUserMode(1);  // the single-device commands are Expert items, hidden for a guest
    EXPECT_EQ(f.HostSelCount, 1);
    EXPECT_TRUE(f.btnReceive->isEnabled());
    for (QAction* a : {f.mnuHostAssignIP, f.mnuHostInitCfg, f.mnuHostInfo, f.mnuHostTelnet,
                       f.mnuHostPing, f.mnuHostTerminal})
        EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();

    // Parity is turned off before the length is shortened, so that the length of 7 itself, not the
    // parity setting, is what makes the format invalid and disables both transfers despite the
    // single selection.
    f.chkWiegandAddParity->setChecked(false);
    f.EditWiegandLen->SetText("7");  // shorter than the facility code
    EXPECT_FALSE(f.btnSend->isEnabled());
    EXPECT_FALSE(f.btnReceive->isEnabled());
}

TEST_F(ListManagerTest, EachInputChangeSetsModified)
{
    auto& f = Start();
    const auto changes =
        std::vector<std::function<void()>>{[&] { f.EditPlate->SetText("AB"); },
                                           [&] { f.EditNumber->SetText("1"); },
                                           [&] { f.EditNoMatch->SetText("2"); },
                                           [&] { f.EditNoRead->SetText("3"); },
                                           [&] { f.EditNoPlate->SetText("4"); },
                                           [&] { f.EditWiegandLen->SetText("30"); },
                                           [&] { f.EditWiegandFCVal->SetText("2"); },
                                           [&] { f.EditWiegandFCLen->SetText("7"); },
                                           [&] { f.chkNoMatch->setChecked(true); },
                                           [&] { f.chkNoRead->setChecked(true); },
                                           [&] { f.chkNoPlate->setChecked(true); },
                                           [&] { f.chkWiegandFCEnable->setChecked(false); },
                                           [&] { f.chkWiegandAddParity->setChecked(false); }};
    for (size_t i = 0; i < changes.size(); ++i) {
        // Modified is reset before each change, so each change is checked on its own; the index in
        // the message names the change that failed.
        f.Modified = false;
        changes[i]();
        EXPECT_TRUE(f.Modified) << "change " << i;
    }
}

TEST_F(ListManagerTest, DebugButtonTogglesTheLogView)
{
    auto& f = Start();
    // Each click flips the debug view; the first click also reveals the dummy-list menu item.
    f.btnDebug->click();
    EXPECT_TRUE(f.DebugView);
    EXPECT_TRUE(f.mnuGenerateDummyList->isVisible());
    EXPECT_FALSE(f.Memo1->isHidden());
    f.btnDebug->click();
    EXPECT_TRUE(f.Memo1->isHidden());
}

TEST_F(ListManagerTest, CtrlNRefreshesAsOpeningTheFileMenuDoes)
{
    auto& f = Start();
    f.HostList1->AddRow("1", {"127.0.0.1", "", ""});
    f.HostList1->AddRow("2", {"127.0.0.2", "", ""});
    f.show();
    // The window must be active for the Ctrl+N shortcut to be delivered, so the test stops here if
    // activation never happens.
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    // The selection is cleared first, so that finding every row selected afterwards proves the
    // refresh ran.
    f.HostList1->ClearSelection();
    f.Modified = false;
    QTest::keyClick(&f, Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(f.HostSelCount, 2) << "the refresh selected every device row";
    EXPECT_FALSE(f.Modified) << "it clears nothing and asks nothing";
    ui.VerifyDone();
}
