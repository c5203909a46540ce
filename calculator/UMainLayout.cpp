/*
 * Builds the main window's widgets in code: two input panels at the top, of which only one is
 * shown, a tab control with one result list per page, the pop-up menus for the lists, and the menu
 * bar. Controls get fixed bounds plus anchors or alignment, so they follow the window as it
 * resizes. Every member assigned here is used later by ConnectHandlers and FormCreate, so
 * CreateLayout must run before them.
 */
#include "calculator/ListColumns.h"
#include "calculator/UMain.h"
#include "platform/text/Cp1252.h"
#include "platform/toolkit/MenuBarEscape.h"
#include "platform/toolkit/TAlign.h"
#include "platform/toolkit/TListView.h"
#include "platform/toolkit/TabSize.h"
#include "widgets/FieldEdit.h"

#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

namespace quantivo {

namespace {

// Returns the same pointer with its own type, so a new widget can be named and stored in one
// expression.
template <typename W> W* Named(W* widget, const char* name)
{
    widget->setObjectName(name);
    return widget;
}

// The default empty key sequence leaves the entry without a shortcut.
QAction* AddEntry(QMenu* menu, const char* name, const char* caption,
                  const QKeySequence& shortcut = {})
{
    QAction* entry = menu->addAction(ToQString(caption));
    entry->setObjectName(name);
    entry->setShortcut(shortcut);
    return entry;
}

// Both panels put their Calc button at the same spot, anchored to the right edge. Outside a
// QDialog the default flag only marks the button; Enter reaches it through keyPressEvent.
QPushButton* CalcButton(QWidget* panel, const char* name)
{
    auto* button = Named(new QPushButton(ToQString("Calc"), panel), name);
    SetBounds(button, 688, 24, 80, 23);
    SetAnchors(button, akTop | akRight);
    button->setDefault(true);
    button->setAutoDefault(false);
    return button;
}

// captions and widths share N, so every column gets a caption and a starting width.
template <size_t N>
TListView* ResultList(QWidget* page, const char* name, const std::array<const char*, N>& captions,
                      const std::array<int32_t, N>& widths)
{
    SetBorderWidth(page, 5);
    auto* list = Named(new TListView(page), name);
    SetAlign(list, TAlign::alClient);
    list->SetMultiSelect(false);
    // The list and its header both ask for a custom context menu, which ConnectHandlers answers
    // with the list's pop-up.
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    list->header()->setContextMenuPolicy(Qt::CustomContextMenu);
    for (size_t column = 0; column < N; ++column)
        list->AddColumn(captions[column], widths[column]);
    return list;
}

}  // namespace

void TFormMain::CreateLayout()
{
    setObjectName("FormMain");
    resize(800, 600);
    QFont font = this->font();
    font.setPixelSize(11);  // 8 points on a 96 dpi screen
    setFont(font);
    auto* client = new QWidget(this);
    setCentralWidget(client);
    // The right-anchored controls keep the distances they had in a window 800 pixels wide
    // with its frame, whose client area is 784 wide; the layout keeps them from there.
    client->resize(784, 520);
    SetBorderWidth(client, 5);

    Panel1 = Named(new QWidget(client), "Panel1");
    SetAlign(Panel1, TAlign::alTop);
    SetHeight(Panel1, 60);
    EditPlate = Named(new TFieldEdit(Panel1), "EditPlate");
    // BeginLoad and Loaded bracket the property settings, as when the field is read from a form.
    EditPlate->BeginLoad();
    EditPlate->SetBounds(5, 25, 675, 21);
    SetAnchors(EditPlate, akLeft | akTop | akRight);
    EditPlate->SetLabelCaption("Number Plate:");
    EditPlate->SetLabelPosition(TLabelPosition::lpTopLeft);
    EditPlate->SetLabelMargin(3);
    EditPlate->SetEmptyText(" < enter plate >");
    EditPlate->SetEditType(TFieldEditType::etString);
    // The single field takes at most 10 characters.
    EditPlate->SetMaxLength(10);
    EditPlate->SetReturnIsTab(false);
    EditPlate->Loaded();
    btnCalc1 = CalcButton(Panel1, "btnCalc1");
    setTabOrder(EditPlate, btnCalc1);

    // Panel2 is also aligned to the top; UpdatePanels shows only one of the two panels.
    Panel2 = Named(new QWidget(client), "Panel2");
    SetAlign(Panel2, TAlign::alTop);
    SetHeight(Panel2, 120);
    Label2 = Named(new QLabel(ToQString("Number plates:"), Panel2), "Label2");
    // The label is sized to its own text.
    SetBounds(Label2, 5, 8, Label2->sizeHint().width(), Label2->sizeHint().height());
    EditPlates = Named(new QPlainTextEdit(Panel2), "EditPlates");
    SetBounds(EditPlates, 5, 25, 675, 89);
    SetAnchors(EditPlates, akLeft | akTop | akRight);
    EditPlates->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    EditPlates->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Tab leaves the editor instead of being inserted into the text.
    EditPlates->setTabChangesFocus(true);
    btnCalc2 = CalcButton(Panel2, "btnCalc2");
    setTabOrder(EditPlates, btnCalc2);

    PageControl1 = Named(new QTabWidget(client), "PageControl1");
    SetAlign(PageControl1, TAlign::alClient);
    // Neither the tab control nor its tab bar takes keyboard focus, so Tab goes from the inputs
    // straight to the list.
    PageControl1->setFocusPolicy(Qt::NoFocus);
    PageControl1->tabBar()->setFocusPolicy(Qt::NoFocus);
    SetTabSize(*PageControl1, 180, 30);
    // The pages are created without a parent; addTab makes the tab control their parent.
    tsWG26 = Named(new QWidget, "tsWG26");
    tsWG64 = Named(new QWidget, "tsWG64");
    PageControl1->addTab(tsWG26, ToQString("Wiegand 26-bit (SHA-1)"));
    PageControl1->addTab(tsWG64, ToQString("Wiegand 64-bit"));
    LV1 = ResultList(tsWG26, "LV1", LV1Captions, LV1InitialWidths);
    LV2 = ResultList(tsWG64, "LV2", LV2Captions, LV2InitialWidths);
    PopGrid1 = Named(new QMenu(this), "PopGrid1");
    PopGrid2 = Named(new QMenu(this), "PopGrid2");

    // The focus chain runs EditPlate, btnCalc1, EditPlates, btnCalc2, LV1.
    setTabOrder(btnCalc1, EditPlates);
    setTabOrder(btnCalc2, LV1);

    QMenuBar* bar = menuBar();
    bar->setObjectName("MainMenu1");
    mnuFile = Named(bar->addMenu(ToQString("File")), "mnuFile");
    mnuFileNew = AddEntry(mnuFile, "mnuFileNew", "New", Qt::CTRL | Qt::Key_N);
    mnuFileOpen = AddEntry(mnuFile, "mnuFileOpen", "Open", Qt::CTRL | Qt::Key_O);
    mnuFileSave = AddEntry(mnuFile, "mnuFileSave", "Save as ...", Qt::CTRL | Qt::Key_S);
    N1 = mnuFile->addSeparator();
    N1->setObjectName("N1");
    mnuExit = AddEntry(mnuFile, "mnuExit", "Exit");
    // The shortcuts work wherever the focus is, also before the menu was ever opened.
    addActions({mnuFileNew, mnuFileOpen, mnuFileSave});

    mnuView = Named(bar->addMenu(ToQString("View")), "mnuView");
    // Both submenus carry the same caption; UpdateShowHide shows only the one for the page on
    // view.
    mnuView1 = Named(mnuView->addMenu(ToQString("Columns")), "mnuView1");
    mnuView2 = Named(mnuView->addMenu(ToQString("Columns")), "mnuView2");
    mnuViewMulti = AddEntry(mnuView, "mnuViewMulti", "Multiple number plates");
    // The check mark is toggled by hand in mnuViewMultiClick.
    mnuViewMulti->setCheckable(true);

    mnuHelp = Named(bar->addMenu(ToQString("Help")), "mnuHelp");
    Howtocalculate1 = AddEntry(mnuHelp, "Howtocalculate1", "How to calculate");
    mnuAbout = AddEntry(mnuHelp, "mnuAbout", "About ...");
    ReturnKeyboardOnMenuEscape(*bar);
}

}  // namespace quantivo
