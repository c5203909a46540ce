// The main window's controls, built as its stored layout describes them: sizes,
// positions, docking, captions and tab order.
#include "listmanager/UMainLayout.h"

#include "listmanager/UMain.h"

#include "platform/text/Cp1252.h"
#include "platform/toolkit/LogMemo.h"
#include "platform/toolkit/MenuBarEscape.h"
#include "platform/toolkit/NumberColumn.h"
#include "platform/toolkit/TAlign.h"
#include "platform/toolkit/TListView.h"
#include "platform/toolkit/TabSize.h"
#include "widgets/FieldEdit.h"

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QGuiApplication>
#include <QScreen>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <string_view>

namespace pellicor {

namespace {

// Each control's design rectangle (x, y, width, height) in its parent's coordinates and, where
// given, its anchors; an entry with no anchors takes the struct's default. The names are the
// object names that MakeButton, MakeCheckBox and MakeField look up, so they must match those calls
// exactly.
constexpr TPlacedControl kPlacedControls[] = {
    {"EditPlate", {0, 20, 115, 21}},
    {"EditNumber", {120, 20, 115, 21}, akLeft | akTop | akRight},
    {"btnAdd", {240, 18, 75, 23}, akTop | akRight},
    {"chkNoMatch", {0, 7, 115, 17}},
    {"EditNoMatch", {120, 5, 115, 21}, akLeft | akTop | akRight},
    {"chkNoRead", {0, 32, 115, 17}},
    {"EditNoRead", {120, 30, 115, 21}, akLeft | akTop | akRight},
    {"chkNoPlate", {0, 57, 115, 17}},
    {"EditNoPlate", {120, 55, 115, 21}, akLeft | akTop | akRight},
    {"EditWiegandLen", {0, 20, 135, 21}},
    {"chkWiegandFCEnable", {0, 55, 135, 17}},
    {"EditWiegandFCVal", {0, 75, 65, 21}},
    {"EditWiegandFCLen", {70, 75, 65, 21}},
    {"chkWiegandAddParity", {0, 110, 315, 17}},
    {"btnSend", {0, 225, 25, 45}},
    {"btnReceive", {0, 275, 25, 45}},
    {"btnDebug", {0, 0, 25, 10}},
    {"btnHostSearch", {0, 18, 235, 23}, akLeft | akTop | akRight},
    {"btnHostSelectAll", {240, 18, 75, 23}, akTop | akRight},
    {"EditHost", {0, 55, 235, 21}, akLeft | akTop | akRight},
    {"btnHostAdd", {240, 53, 75, 23}, akTop | akRight},
};

// Linear search that compares each stored name with the requested one as text, not by pointer. A
// control built through Place or MakeField with no entry here makes CreateControls throw a
// logic_error naming it.
const TPlacedControl& PlaceOf(const char* name)
{
    const auto* place =
        std::find_if(std::begin(kPlacedControls), std::end(kPlacedControls),
                     [&](const TPlacedControl& p) { return std::string_view(p.name) == name; });
    if (place == std::end(kPlacedControls))
        throw std::logic_error(std::string("The main window has no place for ") + name);
    return *place;
}

void Place(QWidget* control, const char* name)
{
    const TPlacedControl& place = PlaceOf(name);
    // Bounds are set before anchors, so the anchors take hold from the design rectangle, which
    // MakePage's sizing depends on.
    SetBounds(control, place.bounds.x(), place.bounds.y(), place.bounds.width(),
              place.bounds.height());
    SetAnchors(control, place.anchors);
}

// Disabled background given to every field built by MakeField.
constexpr TColor kDisabledColor = 0xF0F0F0;
// Border width used for every page and for both side panels.
constexpr int kInnerBorder = 5;

// The size is the width for left or right docking and the height for top or bottom docking;
// alClient ignores it. For example, Splitter1 (alBottom, 3) gets a height of 3, and PanelCenter
// (alLeft, 25) gets a width of 25.
QWidget* MakePanel(QWidget* parent, const char* name, TAlign align, int size)
{
    auto* panel = new QWidget(parent);
    panel->setObjectName(name);
    SetAlign(panel, align);
    if (align == TAlign::alLeft || align == TAlign::alRight)
        SetWidth(panel, size);
    else if (align != TAlign::alClient)
        SetHeight(panel, size);
    return panel;
}

// Page controls sit in the 345-pixel side panels, inside their 5-pixel border.
constexpr int kPageControlWidth = 335;

// Tabs are 100 by 25. The widget is first resized to 335 by the given height so that MakePage can
// size its pages from it. Only alTop fixes that height; an alClient page control fills its space
// and keeps the height only as its starting size.
QTabWidget* MakePageControl(QWidget* parent, const char* name, TAlign align, int height)
{
    auto* pages = new QTabWidget(parent);
    pages->setObjectName(name);
    SetTabSize(*pages, 100, 25);
    pages->resize(kPageControlWidth, height);
    SetAlign(pages, align);
    if (align == TAlign::alTop)
        SetHeight(pages, height);
    return pages;
}

// A page starts at its design size, so that controls anchored to its right or bottom
// edge keep their design distances to it.
QWidget* MakePage(QTabWidget* pages, const char* name, const char* caption)
{
    auto* page = new QWidget;
    page->setObjectName(name);
    // The page takes the page control's size minus its frame and tab row. For a 335-by-175 page
    // control that gives 327 by 146.
    page->resize(pages->width() - 8, pages->height() - 29);
    pages->addTab(page, caption);
    SetBorderWidth(page, kInnerBorder);
    return page;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const char* caption)
{
    // The caption is shown as given, and the object name doubles as the key into kPlacedControls.
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    Place(button, name);
    return button;
}

QCheckBox* MakeCheckBox(QWidget* parent, const char* name, const char* caption)
{
    // Built like MakeButton: placed by its object name, initially unchecked unless the caller
    // checks it.
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    Place(box, name);
    return box;
}

TListView* MakeListView(QWidget* parent, const char* name,
                        std::initializer_list<std::pair<const char*, int>> columns)
{
    // Columns are added in list order with the given pixel widths; every list fills its page,
    // allows multiple selection and draws grid lines.
    auto* list = new TListView(parent);
    list->setObjectName(name);
    SetAlign(list, TAlign::alClient);
    for (const auto& [caption, width] : columns)
        list->AddColumn(caption, width);
    list->SetMultiSelect(true);
    list->SetGridLines(true);
    return list;
}

// Filled positionally in CreateControls, so the order of these fields is the order of the braced
// initialisers there. Only EditWiegandLen overrides labelMargin, with 4.
struct FieldLayout {
    const char* name;
    TFieldEditType type;
    int maxLength;
    const char* label;      // nullptr: no label
    const char* emptyText;  // placeholder
    const char* suffix;
    const char* text;
    bool showError;
    int labelMargin = 3;
};

TFieldEdit* MakeField(QWidget* parent, const FieldLayout& field)
{
    auto* edit = new TFieldEdit(parent);
    edit->setObjectName(field.name);
    // All the settings up to Loaded are made inside a load bracket; the anchors come after Loaded
    // so they apply to the final bounds.
    edit->BeginLoad();
    edit->SetEditType(field.type);
    edit->SetMaxLength(field.maxLength);
    // Fields without a label are the three special-entry fields, whose check boxes stand beside
    // them, and the two facility-code fields.
    if (field.label) {
        edit->SetLabelCaption(field.label);
        edit->SetLabelPosition(TLabelPosition::lpTopLeft);
        edit->SetLabelMargin(field.labelMargin);
        edit->SetLabelTransparent(true);
    }
    edit->SetEmptyText(field.emptyText);
    edit->SetSuffix(field.suffix);
    edit->SetText(field.text);
    edit->SetShowError(field.showError);
    edit->SetDisabledColor(kDisabledColor);
    const TPlacedControl& place = PlaceOf(field.name);
    edit->SetBounds(place.bounds.x(), place.bounds.y(), place.bounds.width(),
                    place.bounds.height());
    edit->Loaded();
    SetAnchors(edit, place.anchors);
    return edit;
}

}  // namespace

std::span<const TPlacedControl> MainWindowPlacedControls()
{
    // A view over static data, so it stays valid for the program's whole run.
    return kPlacedControls;
}

// Docked siblings are stacked in creation order. The bottom-docked progress bar, log and splitter
// are created lowest first, and the three alLeft columns are created left, centre, right.
// Reordering these calls reorders the layout.
void TFormMain::CreateControls()
{
    setObjectName("FormMain");
    resize(800, 600);
    // Centres the 800-by-600 window on the primary screen's available area; with no primary screen
    // it stays where Qt puts it.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    QFont font = this->font();
    // Set on the window, so the 11-pixel font propagates to every child control created below.
    font.setPixelSize(11);
    setFont(font);

    auto* client = new QWidget(this);
    client->setObjectName("ClientArea");
    setCentralWidget(client);

    // Along the bottom edge, from the top down: splitter, log, progress bar, status bar.
    // The status bar is the window's own; the others dock in the client area.
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName("StatusBar1");
    // No size grip and a fixed height of 19 pixels.
    StatusBar1->setSizeGripEnabled(false);
    StatusBar1->setFixedHeight(19);
    setStatusBar(StatusBar1);

    ProgressBar1 = new QProgressBar(client);
    ProgressBar1->setObjectName("ProgressBar1");
    ProgressBar1->setTextVisible(false);
    SetAlign(ProgressBar1, TAlign::alBottom);
    SetHeight(ProgressBar1, 17);
    // The progress bar, log and splitter all start hidden and must be shown elsewhere when needed.
    ProgressBar1->hide();

    Memo1 = new QPlainTextEdit(client);
    Memo1->setObjectName("Memo1");
    Memo1->setReadOnly(true);
    SetUpLogMemo(*Memo1);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    SetAlign(Memo1, TAlign::alBottom);
    SetHeight(Memo1, 80);
    Memo1->hide();

    Splitter1 = MakePanel(client, "Splitter1", TAlign::alBottom, 3);
    Splitter1->setCursor(Qt::SizeVerCursor);
    Splitter1->hide();

    // Left column: the plate input pages above the match list.
    PanelLeft = MakePanel(client, "PanelLeft", TAlign::alLeft, 345);
    SetBorderWidth(PanelLeft, kInnerBorder);
    PageControlEditPlate = MakePageControl(PanelLeft, "PageControlEditPlate", TAlign::alTop, 175);
    tsEditPlate = MakePage(PageControlEditPlate, "tsEditPlate", "Edit Plate");
    // A plate holds at most 10 characters. Return acts as Tab, moving on to EditNumber along the
    // tab order set at the end.
    EditPlate = MakeField(tsEditPlate, {"EditPlate", TFieldEditType::etString, 10,
                                        "Number Plate:", " < enter plate >", "", "", true});
    EditPlate->SetReturnIsTab(true);
    EditNumber =
        MakeField(tsEditPlate, {"EditNumber", TFieldEditType::etString, 14,
                                "Wiegand id-number:", " < enter id-number >", "", "", true});
    btnAdd = MakeButton(tsEditPlate, "btnAdd", "Add");
    // As the default button on its page, btnAdd is the one Return presses from fields that do not
    // treat Return as Tab.
    btnAdd->setDefault(true);
    PanelPlateBottom = MakePanel(tsEditPlate, "PanelPlateBottom", TAlign::alBottom, 80);
    // The three special-entry fields share one layout (14 characters, no label, errors shown) and
    // differ only in name.
    const auto specialField = [this](const char* name) {
        return MakeField(PanelPlateBottom, {name, TFieldEditType::etString, 14, nullptr,
                                            " < enter id-number >", "", "", true});
    };
    chkNoMatch = MakeCheckBox(PanelPlateBottom, "chkNoMatch", "No Match");
    EditNoMatch = specialField("EditNoMatch");
    chkNoRead = MakeCheckBox(PanelPlateBottom, "chkNoRead", "No Read");
    EditNoRead = specialField("EditNoRead");
    chkNoPlate = MakeCheckBox(PanelPlateBottom, "chkNoPlate", "No Plate");
    EditNoPlate = specialField("EditNoPlate");

    tsWiegandFormat = MakePage(PageControlEditPlate, "tsWiegandFormat", "Wiegand Format");
    EditWiegandLen =
        MakeField(tsWiegandFormat, {"EditWiegandLen", TFieldEditType::etNumeric, 0,
                                    "Wiegand output length:", "", " bits", "26", true, 4});
    chkWiegandFCEnable = MakeCheckBox(tsWiegandFormat, "chkWiegandFCEnable", "Facility Code");
    // Facility code and parity both start enabled, alongside the starting texts "1" and "8" in the
    // fields below.
    chkWiegandFCEnable->setChecked(true);
    // The facility-code value allows up to 8 characters and starts at "1"; its length field below
    // starts at "8" bits.
    EditWiegandFCVal = MakeField(tsWiegandFormat, {"EditWiegandFCVal", TFieldEditType::etNumeric, 8,
                                                   nullptr, "", "", "1", true});
    EditWiegandFCLen = MakeField(tsWiegandFormat, {"EditWiegandFCLen", TFieldEditType::etNumeric, 0,
                                                   nullptr, "", " bits", "8", true});
    chkWiegandAddParity = MakeCheckBox(tsWiegandFormat, "chkWiegandAddParity",
                                       "Add parity bits (leading and trailing)");
    chkWiegandAddParity->setChecked(true);

    PanelSeparatorL1 = MakePanel(PanelLeft, "PanelSeparatorL1", TAlign::alTop, 5);
    PageControlPlateList =
        MakePageControl(PanelLeft, "PageControlPlateList", TAlign::alClient, 350);
    // The list page controls take no focus, so Tab reaches the list views themselves.
    PageControlPlateList->setFocusPolicy(Qt::NoFocus);
    tsList = MakePage(PageControlPlateList, "tsList", "Match List");
    PlateList1 = MakeListView(tsList, "PlateList1",
                              {{"", 35}, {"number plate", 140}, {"wiegand id-number", 140}});
    // Column 0 is the unnamed first column of each list.
    KeepNumberColumnWide(*PlateList1, 0);

    // Centre column: the transfer buttons and the hidden debug switch.
    PanelCenter = MakePanel(client, "PanelCenter", TAlign::alLeft, 25);
    btnSend = MakeButton(PanelCenter, "btnSend", ">");
    btnSend->setToolTip("Send match-list to selected device");
    btnReceive = MakeButton(PanelCenter, "btnReceive", "<");
    btnReceive->setToolTip("Receive match-list from selected device");
    PanelHidden = MakePanel(PanelCenter, "PanelHidden", TAlign::alBottom, 15);
    // A flat, captionless 25-by-10 button in the 15-pixel panel at the foot of the centre column.
    btnDebug = MakeButton(PanelHidden, "btnDebug", "");
    btnDebug->setFlat(true);

    // Right column: the device input page above the device list.
    PanelRight = MakePanel(client, "PanelRight", TAlign::alLeft, 345);
    SetBorderWidth(PanelRight, kInnerBorder);
    PageControlEditHost = MakePageControl(PanelRight, "PageControlEditHost", TAlign::alTop, 175);
    tsEditHost = MakePage(PageControlEditHost, "tsEditHost", "Edit Device");
    // Kept as a plain QWidget in the LabelHosts field; the QLabel type is only needed here to set
    // its text.
    auto* labelHosts = new QLabel("Tavrin Modules", tsEditHost);
    labelHosts->setObjectName("LabelHosts");
    SetAlign(labelHosts, TAlign::alTop);
    SetHeight(labelHosts, 13);
    LabelHosts = labelHosts;
    btnHostSearch = MakeButton(tsEditHost, "btnHostSearch", "Search Devices");
    btnHostSelectAll = MakeButton(tsEditHost, "btnHostSelectAll", "Select All");
    PanelHostEdit = MakePanel(tsEditHost, "PanelHostEdit", TAlign::alBottom, 80);
    EditHost =
        MakeField(PanelHostEdit,
                  {"EditHost", TFieldEditType::etString, 15,
                   "Hostname / ip-address:", " < enter hostname or ip-address >", "", "", false});
    btnHostAdd = MakeButton(PanelHostEdit, "btnHostAdd", "Add");
    PanelSeparatorR1 = MakePanel(PanelRight, "PanelSeparatorR1", TAlign::alTop, 5);
    PageControlHostList = MakePageControl(PanelRight, "PageControlHostList", TAlign::alClient, 350);
    PageControlHostList->setFocusPolicy(Qt::NoFocus);
    tsHosts = MakePage(PageControlHostList, "tsHosts", "Devices");
    HostList1 =
        MakeListView(tsHosts, "HostList1",
                     {{"", 25}, {"ip-address", 100}, {"hostname", 100}, {"mac-address", 120}});
    KeepNumberColumnWide(*HostList1, 0);
    // Only the device list is a drag source; PlateList1DragOver decides whether the plate list
    // accepts a drop.
    HostList1->SetDragSource(true);

    // Two separate chains, one for the Edit Plate page and one for the Wiegand Format page;
    // nothing links one page's chain to the other's.
    setTabOrder(EditPlate, EditNumber);
    setTabOrder(EditNumber, btnAdd);
    setTabOrder(btnAdd, chkNoMatch);
    setTabOrder(chkNoMatch, EditNoMatch);
    setTabOrder(EditNoMatch, chkNoRead);
    setTabOrder(chkNoRead, EditNoRead);
    setTabOrder(EditNoRead, chkNoPlate);
    setTabOrder(chkNoPlate, EditNoPlate);
    setTabOrder(EditWiegandLen, chkWiegandFCEnable);
    setTabOrder(chkWiegandFCEnable, EditWiegandFCVal);
    setTabOrder(EditWiegandFCVal, EditWiegandFCLen);
    setTabOrder(EditWiegandFCLen, chkWiegandAddParity);
}

void TFormMain::CreateMenus()
{
    // Each action belongs to the window, not to the menu, so the same action can also be added to
    // the pop-ups below.
    const auto action = [this](QMenu* menu, const char* name, const char* caption) {
        auto* item = new QAction(caption, this);
        item->setObjectName(name);
        menu->addAction(item);
        return item;
    };
    // Menus appear in the menu bar in the order these calls run.
    const auto menu = [this](const char* name, const char* caption) {
        QMenu* m = menuBar()->addMenu(caption);
        m->setObjectName(name);
        return m;
    };

    mnuFile = menu("mnuFile", "File");
    mnuFileNew = action(mnuFile, "mnuFileNew", "New");
    mnuFile->addSeparator();
    mnuFileOpen = action(mnuFile, "mnuFileOpen", "Open");
    // Shortcuts live on the actions, so they work whether the command is reached from the menu bar
    // or a pop-up.
    mnuFileOpen->setShortcut(QKeySequence("Ctrl+O"));
    mnuFileSave = action(mnuFile, "mnuFileSave", "Save as ...");
    mnuFileSave->setShortcut(QKeySequence("Ctrl+S"));
    mnuFile->addSeparator();
    mnuFileImport = action(mnuFile, "mnuFileImport", "Import");
    mnuFile->addSeparator();
    // The ampersand makes x the item's keyboard mnemonic.
    mnuExit = action(mnuFile, "mnuExit", "E&xit");

    mnuTransfer = menu("mnuTransfer", "Transfer");
    mnuSend = action(mnuTransfer, "mnuSend", "Send match-list (from PC to device)");
    mnuTransfer->addSeparator();
    mnuReceive = action(mnuTransfer, "mnuReceive", "Receive match-list (from device to PC)");

    mnuPlate = menu("mnuPlate", "Plates");
    mnuPlateClearList = action(mnuPlate, "mnuPlateClearList", "Clear");
    mnuPlateDeleteSelection = action(mnuPlate, "mnuPlateDeleteSelection", "Delete Selected");
    mnuPlateDeleteDuplicates = action(mnuPlate, "mnuPlateDeleteDuplicates", "Delete Duplicates");

    mnuHost = menu("mnuHost", "Devices");
    // Guest mode hides everything between the two separators; both stay.
    mnuHost->setSeparatorsCollapsible(false);
    mnuHostSearch = action(mnuHost, "mnuHostSearch", "Search");
    mnuHostSearch->setShortcut(QKeySequence(Qt::Key_F5));
    mnuHost->addSeparator();
    mnuHostAssignIP = action(mnuHost, "mnuHostAssignIP", "Assign IP");
    mnuHostInitCfg = action(mnuHost, "mnuHostInitCfg", "Initialize config");
    mnuHostTelnet = action(mnuHost, "mnuHostTelnet", "View/edit config (telnet)");
    mnuHostPing = action(mnuHost, "mnuHostPing", "Ping");
    mnuHost->addSeparator();
    mnuHostInfo = action(mnuHost, "mnuHostInfo", "Get device info");
    mnuHostTerminal = action(mnuHost, "mnuHostTerminal", "Terminal");

    mnuOptions = menu("mnuOptions", "Options");
    mnuUsermode = mnuOptions->addMenu("User mode");
    mnuUsermode->setObjectName("mnuUsermode");
    // A QActionGroup is exclusive by default, so exactly one user mode is checked, and Guest
    // starts checked.
    auto* userModes = new QActionGroup(this);
    mnuUserGuest = action(mnuUsermode, "mnuUserGuest", "Guest");
    mnuUserExpert = action(mnuUsermode, "mnuUserExpert", "Expert");
    for (QAction* item : {mnuUserGuest, mnuUserExpert}) {
        item->setCheckable(true);
        userModes->addAction(item);
    }
    mnuUserGuest->setChecked(true);
    // Each mode item carries its mode number, Guest 0 and Expert 1, in the dynamic "Tag" property.
    mnuUserGuest->setProperty("Tag", 0);
    mnuUserExpert->setProperty("Tag", 1);

    mnuHelp = menu("mnuHelp", "Help");
    mnuFileInfo = action(mnuHelp, "mnuFileInfo", "Import file format");
    mnuAbout = action(mnuHelp, "mnuAbout", "About ...");
    ReturnKeyboardOnMenuEscape(*menuBar());

    // The pop-ups show the main menu's actions, so a command and its shortcut exist once.
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName("PopupMenu1");
    PopupMenu1->addActions({mnuPlateClearList, mnuPlateDeleteSelection, mnuPlateDeleteDuplicates});
    // The dummy-list command exists only in this pop-up and has no main-menu entry.
    mnuGenerateDummyList =
        action(PopupMenu1, "mnuGenerateDummyList", "Generate dummy match list ...");

    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName("PopupMenu2");
    // Like mnuHost, this menu keeps its separators, which are given object names so they can be
    // found by name.
    PopupMenu2->setSeparatorsCollapsible(false);
    PopupMenu2->addAction(mnuHostSearch);
    PopupMenu2->addSeparator()->setObjectName("popHostSep1");
    PopupMenu2->addActions({mnuHostAssignIP, mnuHostInitCfg, mnuHostTelnet, mnuHostPing});
    PopupMenu2->addSeparator()->setObjectName("popHostSep2");
    PopupMenu2->addActions({mnuHostInfo, mnuHostTerminal});
}

}  // namespace pellicor
