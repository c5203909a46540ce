/*
 * Drives the calculator window through Qt's test helpers. Plates are typed or pasted into
 * EditPlate or EditPlates and computed with a Calc button, and the tests then check the rows LV1
 * and LV2 gain, the selection, the focus and what is left in the fields. Sorting is checked both
 * by clicking header sections and by calling OnColumnClick and OnCompare directly; each list keeps
 * its own sort column and direction in the LV1/LV2 Sort fields. Column show/hide actions exist in
 * both the mnu and pop menus under shared object names, and their check marks are refreshed when a
 * menu is about to show. Help and About go through the scripted ui_ expectations, except one test
 * that detaches it to inspect the real message box.
 */
#include "tests/calculator/CalculatorWindow.h"

#include "about/UAbout.h"
#include "calculator/HelpTexts.h"
#include "platform/toolkit/TListView.h"
#include "platform/ui/MessageText.h"
#include "widgets/FieldEdit.h"
#include "tests/support/ShownTitle.h"
#include "tests/support/WhenModal.h"
#include "platform/text/Cp1252.h"

#include <QApplication>
#include <algorithm>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using ::testing::ElementsAre;
using ui::Buttons;
using ui::MsgKind;

namespace {

// Expected LV1 row for the plate HK55EVB, one text per column in the order of the seven LV1
// captions listed in the column-entries test; typed input must come out as this normalized plate.
const std::vector<std::string> HK55EVB_LV1 = {
    "HK55EVB", "0x3019E2A", "0xA44F633C 8A6D1581 50CCEB3E F83D9DE0 BA80CF15", "0x80CF15", "8441621",
    "128",     "53013"};
// Expected LV2 row for HK55EVB: the plate, the text shown in column 1, and the decimal column that
// ShowHideLV2Column_2 names "Wiegand 64-bit (dec)".
const std::vector<std::string> HK55EVB_LV2 = {"HK55EVB", "0x600002191555EBDB",
                                              "6917531334396472283"};

// Clicks the middle of a section so the click lands on that column whatever the widths;
// sectionViewportPosition is relative to the header's viewport, which is where the click is sent.
void ClickHeader(TListView* list, int column)
{
    QHeaderView* header = list->header();
    const QPoint pos(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                     header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, pos);
}

// Finds a menu action by object name anywhere under form; returns null when no action has that
// name.
QAction* Entry(QObject* form, const std::string& name)
{
    return form->findChild<QAction*>(QString::fromStdString(name));
}

}  // namespace

TEST_F(CalculatorWindow, TypedPlateWithEnterAddsBothRowsSelectedAndEmptiesTheField)
{
    Open();
    form_->EditPlate->setFocus();
    // The lower-case, spaced input is expected back as HK55EVB in both rows, so computing
    // normalizes case and drops spaces.
    QTest::keyClicks(form_->EditPlate, "hk 55 evb");
    QTest::keyClick(form_->EditPlate, Qt::Key_Return);
    // qWaitFor polls until the row appears or its timeout ends, and ASSERT_TRUE stops the test if
    // no row came.
    ASSERT_TRUE(QTest::qWaitFor([&] { return form_->LV1->Count() == 1; }));

    EXPECT_EQ(RowTexts(*form_->LV1, 0), HK55EVB_LV1);
    EXPECT_EQ(RowTexts(*form_->LV2, 0), HK55EVB_LV2);
    EXPECT_TRUE(form_->LV1->Selected(0));
    EXPECT_TRUE(form_->LV2->Selected(0));
    EXPECT_EQ(form_->EditPlate->Text(), "");
    EXPECT_EQ(QApplication::focusWidget(), form_->EditPlate);

    // A second plate moves the selection to the new row of each list.
    QTest::keyClicks(form_->EditPlate, "HK55EVB");
    // Clicking btnCalc1 is the other way to compute; the same plate a second time adds a second
    // identical row instead of being refused as a duplicate.
    form_->btnCalc1->click();
    ASSERT_EQ(form_->LV1->Count(), 2);
    EXPECT_EQ(RowTexts(*form_->LV1, 1), HK55EVB_LV1);
    // Exactly {1} shows the earlier row lost its selection, rather than the new row being added to
    // it.
    EXPECT_EQ(form_->LV1->SelectedRows(), std::vector<int>{1});
    EXPECT_EQ(form_->LV2->SelectedRows(), std::vector<int>{1});
}

// Each panel's "Calc" takes Enter while it has the focus, and once.
TEST_F(CalculatorWindow, FocusedCalcButtonTakesEnterOnce)
{
    Open();
    form_->activateWindow();
    // Waiting for activation ensures that focusWidget reports the button and that key events reach
    // this window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
    form_->EditPlate->SetText("HK55EVB");
    form_->btnCalc1->setFocus();
    // The key goes to whatever holds the real focus; a single resulting row shows the plate was
    // computed once.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_THAT(Plates(*form_->LV1), ElementsAre("HK55EVB"));
    EXPECT_EQ(QApplication::focusWidget(), form_->EditPlate);

    form_->mnuViewMulti->trigger();
    form_->EditPlates->setPlainText("A\nAB123");
    form_->btnCalc2->setFocus();
    // Keypad Enter is checked here and plain Return above, so both keys trigger Calc.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter, Qt::KeypadModifier);
    QApplication::processEvents();
    EXPECT_THAT(Plates(*form_->LV1), ElementsAre("HK55EVB", "A", "AB123"));
    EXPECT_EQ(QApplication::focusWidget(), form_->EditPlates);

    // From the list Enter goes to the shown panel's "Calc".
    form_->EditPlates->setPlainText("X1");
    // With the list focused, Enter computes from EditPlates because Panel2 is the panel shown
    // after the menu toggle.
    form_->LV1->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_THAT(Plates(*form_->LV1), ElementsAre("HK55EVB", "A", "AB123", "X1"));
}

TEST_F(CalculatorWindow, TypingStopsAtTenCharactersAndARejectedTextStays)
{
    Open();
    form_->EditPlate->setFocus();
    // Of fourteen typed characters only the first ten stay, hyphens counting toward the limit.
    QTest::keyClicks(form_->EditPlate, "AB-CD-EF-GH-IJ");
    EXPECT_EQ(form_->EditPlate->Text(), "AB-CD-EF-G");

    // A text of only hyphens is refused without a message: no rows are added and the text stays
    // for correction.
    form_->EditPlate->SetText("--");
    form_->btnCalc1->click();
    EXPECT_EQ(form_->LV1->Count(), 0);
    EXPECT_EQ(form_->LV2->Count(), 0);
    EXPECT_EQ(form_->EditPlate->Text(), "--");
    EXPECT_TRUE(ui_.Messages().empty());
}

TEST_F(CalculatorWindow, MultiPlateLinesAreAllConsumedInOrder)
{
    Open();
    // Triggering mnuViewMulti checks it and swaps Panel1 for Panel2.
    form_->mnuViewMulti->trigger();
    EXPECT_TRUE(form_->mnuViewMulti->isChecked());
    EXPECT_TRUE(form_->Panel2->isVisible());
    EXPECT_FALSE(form_->Panel1->isVisible());

    // Of these lines only four give rows: ab-123 as AB123, x1;note as X1 with the text after ';'
    // dropped, and a and A both as A; the blank lines, the column-header line and the over-long
    // plate give none.
    form_->EditPlates->setPlainText(
        "ab-123\n\nNumber plate;Wiegand 26-bit (hex)\nx1;note\n\nAB-CD-EF-GH-IJ-KL-MN-OP-Q\na\nA");
    QTest::mouseClick(form_->btnCalc2, Qt::LeftButton);
    EXPECT_THAT(Plates(*form_->LV1), ElementsAre("AB123", "X1", "A", "A"));
    EXPECT_THAT(Plates(*form_->LV2), ElementsAre("AB123", "X1", "A", "A"));
    // Identical rows for a and A show that case does not change the computed codes.
    EXPECT_EQ(RowTexts(*form_->LV1, 2), RowTexts(*form_->LV1, 3));
    EXPECT_TRUE(form_->EditPlates->toPlainText().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), form_->EditPlates);

    // Enter in the field starts a new line instead of computing.
    QTest::keyClicks(form_->EditPlates, "HK55EVB");
    QTest::keyClick(form_->EditPlates, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(form_->LV1->Count(), 4);
    EXPECT_EQ(form_->EditPlates->toPlainText(), "HK55EVB\n");

    // A second trigger toggles back to the single-plate panel.
    form_->mnuViewMulti->trigger();
    EXPECT_TRUE(form_->Panel1->isVisible());
    EXPECT_FALSE(form_->Panel2->isVisible());
}

TEST_F(CalculatorWindow, SortsTheDecimalCodeColumnByItsSixtyFourBitValue)
{
    Open();
    // The order in which plates are entered, which LV1 keeps because it is never sorted here.
    CalcPlates("HK55EVB\nA\nABCDEFGHIJ\nAB123");
    form_->SetActivePageIndex(1);
    // LV2's decimal column starts hidden (see the column-entries test), so it is shown before its
    // header is clicked.
    Entry(form_.get(), "mnuShowHideLV2Column_2")->trigger();
    TListView* lv2 = form_->LV2;

    // A first click on a column sorts it descending by the column's 64-bit value.
    ClickHeader(lv2, 2);
    EXPECT_EQ(form_->LV2SortColumn, 2);
    EXPECT_FALSE(form_->LV2SortAscending);
    EXPECT_THAT(Plates(*lv2), ElementsAre("ABCDEFGHIJ", "HK55EVB", "AB123", "A"));
    // Sub-items are numbered from the column after the caption, so index 1 here is the decimal
    // column 2.
    EXPECT_EQ(lv2->SubItem(0, 1), "7393628384166811811");

    ClickHeader(lv2, 2);
    EXPECT_TRUE(form_->LV2SortAscending);
    EXPECT_THAT(Plates(*lv2), ElementsAre("A", "AB123", "HK55EVB", "ABCDEFGHIJ"));

    // Another column starts descending again; the other list keeps its own state.
    ClickHeader(lv2, 0);
    EXPECT_THAT(Plates(*lv2), ElementsAre("HK55EVB", "ABCDEFGHIJ", "AB123", "A"));
    // -1 means LV1 was never sorted, and its rows stay in entry order.
    EXPECT_EQ(form_->LV1SortColumn, -1);
    EXPECT_THAT(Plates(*form_->LV1), ElementsAre("HK55EVB", "A", "ABCDEFGHIJ", "AB123"));
}

TEST_F(CalculatorWindow, SortsLV1NumbersByValueAndTextWithoutCase)
{
    Open();
    CalcPlates("A\nX1\nAB123");  // facility codes 19, 110, 4
    // Column 5 is the facility code; the first click sorts descending, 110, 19, 4, giving X1, A,
    // AB123, and the second click reverses this.
    form_->OnColumnClick(form_->LV1, 5);
    EXPECT_THAT(Plates(*form_->LV1), ElementsAre("X1", "A", "AB123"));
    form_->OnColumnClick(form_->LV1, 5);
    EXPECT_THAT(Plates(*form_->LV1), ElementsAre("AB123", "A", "X1"));

    form_->OnColumnClick(form_->LV1, 0);
    // Lowering row 0's caption by hand forces the plate compare to fold case; the next line checks
    // that swapping the rows negates the result.
    form_->LV1->SetCaption(0, "ab123");
    EXPECT_EQ(form_->OnCompare(form_->LV1, 0, 2), -form_->OnCompare(form_->LV1, 2, 0));
    // A fourth AB123 row is added after the sort, at index 3.
    CalcPlates("AB123");
    EXPECT_EQ(form_->OnCompare(form_->LV1, 0, 3), 0) << "ab123 and AB123 compare equal";
    EXPECT_EQ(form_->LV1->Caption(3), "AB123") << "rows added after a sort go to the end";

    // A numeric column with a text that is no number sorts it as 0.
    form_->OnColumnClick(form_->LV1, 6);
    // Sub-item 5 is column 6, the ID number now sorted descending; "n/a" counts as 0, so row 1
    // compares greater, i.e. sorts after row 0.
    form_->LV1->SetSubItem(1, 5, "n/a");
    EXPECT_GT(form_->OnCompare(form_->LV1, 1, 0), 0) << "descending: 0 after the others";
}

TEST_F(CalculatorWindow, ColumnEntriesAreBuiltWithNamesTagsAndStates)
{
    Open();
    const std::vector<std::string> lv1Captions = {"Number plate",
                                                  "Wiegand 26-bit (hex)",
                                                  "Digest (full hex)",
                                                  "Digest (truncated hex)",
                                                  "Digest (truncated dec)",
                                                  "Facility code",
                                                  "ID number"};
    // Each column has an entry in the main menu (mnu) and in the grid popup (pop), named by list
    // and column index and carrying that index in data().
    for (const char* prefix : {"mnu", "pop"}) {
        for (int i = 0; i < 7; ++i) {
            QAction* entry =
                Entry(form_.get(), std::string(prefix) + "ShowHideLV1Column_" + std::to_string(i));
            ASSERT_NE(entry, nullptr) << prefix << i;
            EXPECT_EQ(entry->text().toStdString(), lv1Captions[i]);
            EXPECT_EQ(entry->data().toInt(), i);
            // The plate column's entry is disabled, so that column cannot be hidden.
            EXPECT_EQ(entry->isEnabled(), i > 0) << "Number plate is greyed";
            // Columns 2 to 4, the digest columns, start hidden and all others shown.
            EXPECT_EQ(entry->isChecked(), i != 2 && i != 3 && i != 4);
        }
        QAction* dec = Entry(form_.get(), std::string(prefix) + "ShowHideLV2Column_2");
        ASSERT_NE(dec, nullptr);
        EXPECT_EQ(dec->text(), "Wiegand 64-bit (dec)");
        EXPECT_FALSE(dec->isChecked());
        EXPECT_FALSE(Entry(form_.get(), std::string(prefix) + "ShowHideLV2Column_0")->isEnabled());
    }
    // mnuView1 holds just the seven LV1 entries; PopGrid2 holds three actions, one per LV2 column.
    EXPECT_EQ(form_->mnuView1->actions().size(), 7);
    EXPECT_EQ(form_->PopGrid2->actions().size(), 3);
}

TEST_F(CalculatorWindow, HidingAndShowingAColumnGivesItsDefaultWidth)
{
    Open();
    QAction* digest = Entry(form_.get(), "popShowHideLV1Column_2");
    // Showing a column gives it a fixed default width (300 here, 160 for LV2 column 1), not the
    // width it had before; hiding sets width 0 and hides the header section.
    digest->trigger();
    EXPECT_EQ(form_->LV1->ColumnWidth(2), 300);
    form_->LV1->SetColumnWidth(2, 57);
    digest->trigger();
    EXPECT_EQ(form_->LV1->ColumnWidth(2), 0);
    EXPECT_TRUE(form_->LV1->header()->isSectionHidden(2));
    // The mnu and pop entries act on the same column, so either one shows it again.
    Entry(form_.get(), "mnuShowHideLV1Column_2")->trigger();
    EXPECT_EQ(form_->LV1->ColumnWidth(2), 300);

    Entry(form_.get(), "mnuShowHideLV2Column_1")->trigger();
    EXPECT_EQ(form_->LV2->ColumnWidth(1), 0);
    Entry(form_.get(), "mnuShowHideLV2Column_1")->trigger();
    EXPECT_EQ(form_->LV2->ColumnWidth(1), 160);

    // The check marks follow when a menu opens.
    form_->LV1->SetColumnWidth(5, 0);
    emit form_->PopGrid1->aboutToShow();
    EXPECT_FALSE(Entry(form_.get(), "mnuShowHideLV1Column_5")->isChecked());
    EXPECT_FALSE(Entry(form_.get(), "popShowHideLV1Column_5")->isChecked());
    EXPECT_TRUE(Entry(form_.get(), "popShowHideLV1Column_2")->isChecked());
}

TEST_F(CalculatorWindow, ViewMenuAndHelpFollowThePageOnView)
{
    Open();
    // Which View submenu is visible is decided when the menu is about to show, from the page on
    // view.
    emit form_->mnuView->aboutToShow();
    EXPECT_TRUE(form_->mnuView1->menuAction()->isVisible());
    EXPECT_FALSE(form_->mnuView2->menuAction()->isVisible());
    // Howtocalculate1 shows the help for the current page: the 26-bit text on page 0 and the
    // 64-bit text on page 1.
    ui_.ExpectMessage(MsgKind::Information, quantivo::WG26HelpText, Buttons::OK);
    form_->Howtocalculate1->trigger();

    form_->PageControl1->setCurrentIndex(1);
    emit form_->mnuView->aboutToShow();
    EXPECT_FALSE(form_->mnuView1->menuAction()->isVisible());
    EXPECT_TRUE(form_->mnuView2->menuAction()->isVisible());
    ui_.ExpectMessage(MsgKind::Information, quantivo::WG64HelpText, Buttons::OK);
    form_->Howtocalculate1->trigger();

    // With no page active, both submenus are hidden and the help entry shows nothing.
    form_->SetActivePageIndex(-1);
    emit form_->mnuView->aboutToShow();
    EXPECT_FALSE(form_->mnuView1->menuAction()->isVisible());
    EXPECT_FALSE(form_->mnuView2->menuAction()->isVisible());
    form_->Howtocalculate1->trigger();  // shows nothing
}

// The 64-bit help lays its character table out with tabs: the box is wide enough that no
// line of it wraps ("«empty»=000000" stays at the end of its row).
TEST_F(CalculatorWindow, HelpBoxShowsEveryLineAsWritten)
{
    Open();
    form_->PageControl1->setCurrentIndex(1);
    // Detaching the scripted UI lets the real QMessageBox appear; WhenModal records its text and
    // label size and then closes it so that trigger returns.
    ui::SetCurrentUi(nullptr);
    QString shown;
    QSize labelSize;
    QSize unwrapped;
    WhenModal([&](QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            shown = box->text();
            // The box can hold several labels, so only the one showing the message text is
            // measured.
            for (const QLabel* label : box->findChildren<QLabel*>()) {
                if (label->text() != shown)
                    continue;
                labelSize = label->contentsRect().size();
                // A large rectangle without a wrap flag gives the unwrapped size of the text, with
                // tabs expanded.
                unwrapped = label->fontMetrics()
                                .boundingRect(QRect(0, 0, 10000, 10000), Qt::TextExpandTabs, shown)
                                .size();
            }
        }
        modal->close();
    });
    form_->Howtocalculate1->trigger();
    // The scripted UI is put back for the rest of the test and the fixture.
    ui::SetCurrentUi(&ui_);

    // Converted back to CP1252, the shown text must equal the help text with each '\r' turned into
    // '\n', so every character and line break reaches the box.
    EXPECT_EQ(ToCp1252(shown), [] {
        std::string text = quantivo::WG64HelpText;
        std::replace(text.begin(), text.end(), '\r', '\n');
        return text;
    }());
    EXPECT_GE(labelSize.width(), unwrapped.width());
    // The label may be taller than the unwrapped text by less than one line of the form's font; a
    // wrapped line would add at least a full line.
    EXPECT_LT(labelSize.height(), unwrapped.height() + QFontMetrics(form_->font()).lineSpacing())
        << "no line wrapped onto one of its own";
}

TEST(CalculatorHelpTexts, CarryTheirExamplesAndTheWindowsGuillemets)
{
    const std::string wg26 = quantivo::WG26HelpText;
    // The 26-bit help uses '\r' as its line break and opens with the worked example plate.
    EXPECT_EQ(wg26.substr(0, 26), "Number plate = hk 55 evb\r\r");
    EXPECT_NE(wg26.find("3. SHA1(\"HK55EVB\") = A44F633C 8A6D1581 50CCEB3E F83D9DE0 BA80CF15\r"),
              std::string::npos);
    EXPECT_TRUE(wg26.ends_with("\r\rThe Wiegand 26-bit number shall be 0x3019E2A"));

    const std::string wg64 = quantivo::WG64HelpText;
    EXPECT_NE(wg64.find("\t8=011000\tI=100010\tS=101100\t\xAB"
                        "empty\xBB=000000\r"),
              std::string::npos);
    EXPECT_NE(wg64.find("\t6=010110\tG=100000\tQ=101010\t\r"), std::string::npos);
    EXPECT_TRUE(wg64.ends_with("\t9=011001\tJ=100011\tT=101101\t\xAB"
                               "other\xBB=111111\r\r\r"));
    // Exactly 26 '\r' line breaks, three of them ending the text.
    EXPECT_EQ(std::count(wg64.begin(), wg64.end(), '\r'), 26);
}

TEST_F(CalculatorWindow, CtrlNClearsBothListsWithoutAQuestion)
{
    Open();
    CalcPlates("A\nB");
    form_->EditPlate->setFocus();
    form_->EditPlate->SetText("X1");
    // Ctrl+N clears both lists even while EditPlate has focus, and the field keeps its text.
    QTest::keyClick(form_->EditPlate, Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(form_->LV1->Count(), 0);
    EXPECT_EQ(form_->LV2->Count(), 0);
    EXPECT_EQ(form_->EditPlate->Text(), "X1");
}

TEST_F(CalculatorWindow, StartsTitledWithTheFirstPageAndTheSinglePlatePanel)
{
    // The title is set before Open so the window takes it when created.
    ui::SetApplicationTitle("Tavrin Calculator");
    Open();
    EXPECT_EQ(ShownTitle(*form_), "Tavrin Calculator");
    EXPECT_EQ(form_->ActivePageIndex(), 0);
    EXPECT_TRUE(form_->Panel1->isVisible());
    EXPECT_FALSE(form_->Panel2->isVisible());
    EXPECT_EQ(form_->EditPlate->EmptyText(), " < enter plate >");
    EXPECT_EQ(form_->EditPlate->LabelCaption(), "Number Plate:");
    EXPECT_EQ(form_->PageControl1->tabText(0), "Wiegand 26-bit (SHA-1)");
    EXPECT_EQ(form_->PageControl1->tabText(1), "Wiegand 64-bit");
}

TEST_F(CalculatorWindow, AboutShowsTheAboutBoxModally)
{
    Open();
    TFormAbout about;
    // FormAbout points at a local form only while this test runs and is reset before that form
    // goes out of scope; the modal check returns 0 as the dialog's result.
    FormAbout = &about;
    ui_.ExpectModal([](QWidget& window) {
        EXPECT_NE(dynamic_cast<TFormAbout*>(&window), nullptr);
        return 0;
    });
    form_->mnuAbout->trigger();
    FormAbout = nullptr;
}
