/*
 * Shows a flat list of rows in a Qt tree view whose rows and per-row selection flags live in
 * rows_, a ListRowModel; Selected, SelectedRows and the SelectItems signal are all read from those
 * flags. Any change made through this class updates rows_ first and then brings the view's
 * selection model into line, with syncing_ set so that OnViewSelectionChanged ignores the echo.
 * The person's own selecting runs the other way, from the selection model into rows_ and out as
 * SelectItems. BeginUpdate and EndUpdate nest; while rows_ is frozen the view is left alone and
 * viewSelectionStale_ marks it for a rebuild when the outermost EndUpdate comes. Keys, clicks,
 * focus, drag and drop are turned into the owner's signals and hooks.
 */
#include "platform/toolkit/TListView.h"

#include "platform/text/Errors.h"
#include "platform/text/Format.h"
#include "platform/toolkit/ListDragData.h"
#include "platform/toolkit/ListRowDelegate.h"
#include "platform/toolkit/ListRowModel.h"
#include "platform/toolkit/ListSort.h"
#include "platform/ui/Guarded.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QDropEvent>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPointer>
#include <QScopedValueRollback>
#include <QScrollBar>

#include <algorithm>
#include <utility>

namespace {

// SubItem returns a reference, so an index past a row's sub-items needs a string that outlives the
// call; every such call shares this one.
const std::string kEmpty;

// The list the dragged rows come from; for other data whatever Qt names as the source.
QObject* DragSourceOf(const QDropEvent& event)
{
    // A non-null result from RowDragSource wins; otherwise Qt's own source, which is null for a
    // drag from another program.
    QObject* source = RowDragSource(event.mimeData());
    return source != nullptr ? source : event.source();
}

}  // namespace

TListView::TListView(QWidget* parent) : QTreeView(parent), rows_(new ListRowModel(this))
{
    setModel(rows_);
    setItemDelegate(new ListRowDelegate(*this));
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSortingEnabled(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setDropIndicatorShown(false);
    header()->setStretchLastSection(false);
    header()->setSectionsClickable(true);
    header()->setSectionsMovable(false);
    header()->setHighlightSections(false);
    // Sorting stays off in Qt, so a header click only reaches ColumnClick and the rows change
    // order only through CustomSort.
    connect(header(), &QHeaderView::sectionClicked, this, &TListView::ColumnClick);
    // Selection changes the person makes in the view are copied into rows_ by
    // OnViewSelectionChanged.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            ui::Guarded([this](const QItemSelection& selected, const QItemSelection& deselected) {
                OnViewSelectionChanged(selected, deselected);
            }));
}

TListView::~TListView() = default;

void TListView::AddColumn(const std::string& caption, int width)
{
    rows_->AddColumn(caption);
    SetColumnWidth(rows_->ColumnCount() - 1, width);
}

int TListView::ColumnCount() const
{
    return rows_->ColumnCount();
}

std::string TListView::ColumnCaption(int column) const
{
    return rows_->ColumnCaption(column);
}

void TListView::SetColumnCaption(int column, const std::string& caption)
{
    rows_->SetColumnCaption(column, caption);
}

int TListView::ColumnWidth(int column) const
{
    rows_->ColumnCaption(column);  // the range check
    // A hidden column reports width 0, matching SetColumnWidth, which hides a column for any width
    // below 1.
    return header()->isSectionHidden(column) ? 0 : header()->sectionSize(column);
}

void TListView::SetColumnWidth(int column, int width)
{
    rows_->ColumnCaption(column);
    // Qt keeps a minimum section width, so width 0 can only be had by hiding.
    if (width < 1) {
        header()->setSectionHidden(column, true);
        return;
    }
    header()->setSectionHidden(column, false);
    header()->resizeSection(column, width);
}

int TListView::Count() const
{
    return rows_->Count();
}

int TListView::AddRow(const std::string& caption, std::vector<std::string> subItems)
{
    return rows_->Append(caption, std::move(subItems));
}

const std::string& TListView::Caption(int row) const
{
    return rows_->At(row).caption;
}

void TListView::SetCaption(int row, const std::string& caption)
{
    rows_->SetCaption(row, caption);
}

int TListView::SubItemCount(int row) const
{
    return static_cast<int>(rows_->At(row).subItems.size());
}

const std::string& TListView::SubItem(int row, int index) const
{
    const auto& subItems = rows_->At(row).subItems;
    // A negative index, or one past the row's sub-items, gives the empty string instead of
    // failing: a row with two sub-items asked for index 3 gets kEmpty.
    return index >= 0 && static_cast<size_t>(index) < subItems.size()
               ? subItems[static_cast<size_t>(index)]
               : kEmpty;
}

void TListView::SetSubItem(int row, int index, const std::string& text)
{
    rows_->SetSubItem(row, index, text);
}

void TListView::DeleteRows(std::vector<int> rows)
{
    // Sorting and removing duplicates lets the bounds check look only at the two ends; {5, 2, 5}
    // becomes {2, 5}.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    if (rows.empty()) {
        return;
    }
    // The check comes before any change, so a bad index removes no row; the message names the
    // offending end.
    if (rows.front() < 0 || rows.back() >= Count()) {
        throw EError(
            Format("List index out of bounds (%d)", rows.front() < 0 ? rows.front() : rows.back()));
    }
    // A deleted current row leaves none. Otherwise it moves up by the deleted rows before it:
    // current 7 with {2, 5, 9} deleted counts two below it and becomes 5.
    int current = currentIndex().row();
    if (std::binary_search(rows.begin(), rows.end(), current)) {
        current = -1;
    } else if (current >= 0) {
        current -=
            static_cast<int>(std::lower_bound(rows.begin(), rows.end(), current) - rows.begin());
    }
    ChangeRows(current, [this, &rows] { rows_->Remove(rows); });
}

void TListView::Clear()
{
    // Clearing leaves no current row.
    ChangeRows(-1, [this] { rows_->RemoveAll(); });
}

void TListView::CustomSort(const std::function<int(int, int)>& compare)
{
    const std::vector<int> order = SortedOrder(Count(), compare);
    int current = -1;
    // The current row follows its row to the place where its old number stands in order: with
    // order {2, 0, 1}, old row 0 becomes row 1.
    if (const int old = currentIndex().row(); old >= 0) {
        current = static_cast<int>(std::find(order.begin(), order.end(), old) - order.begin());
    }
    ChangeRows(current, [this, &order] { rows_->Reorder(order); });
}

void TListView::ChangeRows(int currentRow, const std::function<void()>& change)
{
    // The scroll position is taken before the change. The change runs with syncing_ set, so
    // selection signals it causes are not taken as the person's; RestoreView then rebuilds the
    // selection and puts the scroll back.
    const int scroll = verticalScrollBar()->value();
    {
        const QScopedValueRollback<bool> quiet(syncing_, true);
        change();
    }
    RestoreView(currentRow, scroll);
}

void TListView::BeginUpdate()
{
    // Only the outermost BeginUpdate stops painting, but every level freezes rows_, and each is
    // matched by one Thaw in EndUpdate.
    if (updateDepth_++ == 0) {
        setUpdatesEnabled(false);
    }
    rows_->Freeze();
}

void TListView::EndUpdate()
{
    // An EndUpdate without a matching BeginUpdate does nothing.
    if (updateDepth_ == 0) {
        return;
    }
    const int current = currentIndex().row();
    const int scroll = verticalScrollBar()->value();
    bool reset = false;
    {
        const QScopedValueRollback<bool> quiet(syncing_, true);
        // Thaw runs with syncing_ set, as a change in ChangeRows does; its result, together with
        // viewSelectionStale_, decides whether the view's selection is rebuilt.
        reset = rows_->Thaw();
    }
    // Inner levels return here with painting still off; only the outermost goes on.
    if (--updateDepth_ > 0) {
        return;
    }
    if (reset || viewSelectionStale_) {
        // The current row is kept only while it still exists: current 10 after the rows shrank to
        // 8 gives none.
        RestoreView(current < Count() ? current : -1, scroll);
    }
    setUpdatesEnabled(true);
}

void TListView::RestoreView(int currentRow, int scroll)
{
    // While frozen, the view's rows are out of date and are not touched; the flag makes the
    // outermost EndUpdate rebuild the view.
    if (rows_->Frozen()) {
        viewSelectionStale_ = true;
        return;
    }
    viewSelectionStale_ = false;
    QItemSelection selection;
    const int lastColumn = std::max(0, ColumnCount() - 1);
    // Each run of consecutive selected rows becomes one full-width range, so rows 2, 3, 4 and 7
    // make two ranges. lastColumn stays at least 0, so a list without columns still selects column
    // 0.
    for (int row = 0; row < Count();) {
        if (!rows_->IsSelected(row)) {
            ++row;
            continue;
        }
        const int first = row;
        while (row < Count() && rows_->IsSelected(row)) {
            ++row;
        }
        selection.select(rows_->index(first, 0), rows_->index(row - 1, lastColumn));
    }
    {
        const QScopedValueRollback<bool> quiet(syncing_, true);
        // Clearing first spares Qt comparing the old ranges with the new ones one by one.
        selectionModel()->clearSelection();
        selectionModel()->select(selection, QItemSelectionModel::Select);
        if (currentRow >= 0) {
            selectionModel()->setCurrentIndex(rows_->index(currentRow, 0),
                                              QItemSelectionModel::NoUpdate);
        }
    }
    // The scroll range follows the new rows only after a relayout.
    executeDelayedItemsLayout();
    updateGeometries();
    verticalScrollBar()->setValue(scroll);
}

void TListView::MakeVisible(int row)
{
    // Checks the row's range only; scrolling waits while frozen, since the view's rows are then
    // out of date.
    rows_->At(row);
    if (!rows_->Frozen()) {
        scrollTo(rows_->index(row, 0), QAbstractItemView::EnsureVisible);
    }
}

void TListView::SetMultiSelect(bool multiSelect)
{
    setSelectionMode(multiSelect ? QAbstractItemView::ExtendedSelection
                                 : QAbstractItemView::SingleSelection);
}

bool TListView::MultiSelect() const
{
    return selectionMode() != QAbstractItemView::SingleSelection;
}

bool TListView::Selected(int row) const
{
    return rows_->At(row).selected;
}

void TListView::SelectInView(int first, int last, bool selected, bool clearOthers)
{
    if (rows_->Frozen()) {
        viewSelectionStale_ = true;
        return;
    }
    // When the range covers every row, one clear deselects everything, and a select after the
    // clear needs no comparing either.
    const bool allRows = first == 0 && last == Count() - 1;
    const QScopedValueRollback<bool> quiet(syncing_, true);
    // Clearing at once, rather than through a range, spares Qt comparing the old ranges
    // with the new ones one by one (slow after a scattered selection).
    if (clearOthers || allRows) {
        selectionModel()->clearSelection();
    }
    // Deselecting every row needs nothing after the clear.
    if (selected || !allRows) {
        selectionModel()->select(QItemSelection(rows_->index(first, 0),
                                                rows_->index(last, std::max(0, ColumnCount() - 1))),
                                 selected ? QItemSelectionModel::Select
                                          : QItemSelectionModel::Deselect);
    }
}

void TListView::SetSelected(int row, bool selected)
{
    rows_->At(row);
    std::vector<TSelectChange> changes;
    // In single selection, the other rows lose their flag in rows_ first and are reported;
    // clearOthers then clears the view in one step.
    const bool clearOthers = selected && !MultiSelect();
    if (clearOthers) {
        for (int other : SelectedRows()) {
            if (other != row && rows_->SetSelected(other, false)) {
                changes.push_back({other, false});
            }
        }
    }
    // Only rows whose state in rows_ changes are reported, so selecting an already selected row
    // emits nothing.
    if (rows_->SetSelected(row, selected)) {
        changes.push_back({row, selected});
    }
    SelectInView(row, row, selected, clearOthers);
    // The signal comes once rows_ and the view agree.
    EmitChanges(changes);
}

void TListView::SelectAll()
{
    std::vector<TSelectChange> changes;
    for (int row = 0; row < Count(); ++row) {
        if (rows_->SetSelected(row, true)) {
            changes.push_back({row, true});
        }
    }
    if (Count() > 0) {
        SelectInView(0, Count() - 1, true, false);
    }
    EmitChanges(changes);
}

void TListView::ClearSelection()
{
    std::vector<TSelectChange> changes;
    // Each of these rows was selected, so each is reported without checking SetSelected's result.
    for (int row : SelectedRows()) {
        rows_->SetSelected(row, false);
        changes.push_back({row, false});
    }
    if (Count() > 0) {
        SelectInView(0, Count() - 1, false, false);
    }
    EmitChanges(changes);
}

int TListView::SelCount() const
{
    return rows_->SelCount();
}

int TListView::FirstSelected() const
{
    // With nothing selected the answer comes without scanning every row.
    if (SelCount() == 0) {
        return -1;
    }
    for (int row = 0; row < Count(); ++row) {
        if (rows_->IsSelected(row)) {
            return row;
        }
    }
    return -1;
}

std::vector<int> TListView::SelectedRows() const
{
    std::vector<int> selected;
    selected.reserve(static_cast<size_t>(SelCount()));
    // The scan stops once SelCount rows are found, so a selection near the top costs few reads.
    for (int row = 0; row < Count() && static_cast<int>(selected.size()) < SelCount(); ++row) {
        if (rows_->IsSelected(row)) {
            selected.push_back(row);
        }
    }
    return selected;
}

void TListView::EmitChanges(const std::vector<TSelectChange>& changes)
{
    if (!changes.empty()) {
        emit SelectItems(changes);
    }
}

void TListView::OnViewSelectionChanged(const QItemSelection& selected,
                                       const QItemSelection& deselected)
{
    // Echoes of this class's own changes to the view are not the person's and are dropped.
    if (syncing_) {
        return;
    }
    if (rows_->Frozen()) {
        // The view's rows are out of date; the end of the update puts its selection back.
        viewSelectionStale_ = true;
        return;
    }
    std::vector<TSelectChange> changes;
    auto apply = [this, &changes](const QItemSelection& ranges, bool state) {
        for (const QItemSelectionRange& range : ranges) {
            // Ranges are clipped to Count, so a range reaching past the rows in rows_ touches none
            // beyond them.
            for (int row = range.top(); row <= range.bottom() && row < Count(); ++row) {
                if (rows_->SetSelected(row, state)) {
                    changes.push_back({row, state});
                }
            }
        }
    };
    // Deselections are applied before selections; only rows whose flag in rows_ changes are
    // reported.
    apply(deselected, false);
    apply(selected, true);
    EmitChanges(changes);
}

void TListView::drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const
{
    // The owner draws whole rows, so a text may run on into the next column.
    const auto* rows = qobject_cast<const ListRowDelegate*>(itemDelegate());
    // Falls back to Qt's drawing when the delegate is not a ListRowDelegate or declines to paint
    // the row.
    if (rows == nullptr || !rows->PaintOwnerDrawnRow(painter, option, index.row()))
        QTreeView::drawRow(painter, option, index);
}

void TListView::SetOnDrawItem(DrawItemHook hook)
{
    drawItem_ = std::move(hook);
    // Repaints at once, so the new hook is used without waiting for the next change.
    viewport()->update();
}

void TListView::SetGridLines(bool gridLines)
{
    gridLines_ = gridLines;
    viewport()->update();
}

void TListView::SetDragSource(bool dragSource)
{
    setDragEnabled(dragSource);
}

void TListView::SetOnDragOver(DragOverHook hook)
{
    dragOver_ = std::move(hook);
    // Drops are accepted only while a hook is set; the viewport is switched too, since it is the
    // widget the drag events reach.
    setAcceptDrops(static_cast<bool>(dragOver_));
    viewport()->setAcceptDrops(static_cast<bool>(dragOver_));
}

void TListView::keyPressEvent(QKeyEvent* event)
{
    // The list has no select-all key: selecting 65,535 rows by accident would also run
    // the owner's selection handler for each.
    if (event->matches(QKeySequence::SelectAll)) {
        // Ignored, the key goes on to the parent widget and does nothing in the list.
        event->ignore();
        return;
    }
    // Shift+F10 asks for the pop-up menu as the Menu key does; Qt maps the Menu key alone.
    if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier) {
        // The menu is placed at the centre of the cursor rectangle the view reports, as a keyboard
        // request.
        const QPoint at = inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
        QContextMenuEvent request(QContextMenuEvent::Keyboard, at, mapToGlobal(at));
        QCoreApplication::sendEvent(this, &request);
        return;
    }
    QTreeView::keyPressEvent(event);
}

void TListView::keyReleaseEvent(QKeyEvent* event)
{
    // KeyUp is emitted before Qt's own handling, for every release, auto-repeat included.
    emit KeyUp(event->key(), event->modifiers(), event->isAutoRepeat());
    QTreeView::keyReleaseEvent(event);
}

void TListView::mouseReleaseEvent(QMouseEvent* event)
{
    QTreeView::mouseReleaseEvent(event);
    // Click follows Qt's handling, so the selection is already updated, and only for the left
    // button.
    if (event->button() == Qt::LeftButton) {
        emit Click();
    }
}

void TListView::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTreeView::mouseDoubleClickEvent(event);
    emit DblClick();
}

void TListView::focusOutEvent(QFocusEvent* event)
{
    QTreeView::focusOutEvent(event);
    // A menu opened keeps the list's focus as far as its owner is concerned; so does the
    // menu bar taken by Alt or by Escape from a menu, until it hands the keyboard on.
    const Qt::FocusReason reason = event->reason();
    if (reason == Qt::MenuBarFocusReason) {
        ExitWhenTheMenuBarHandsOn();
    } else if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
        emit Exit();
    }
}

void TListView::ExitWhenTheMenuBarHandsOn()
{
    // Drops any earlier watch, so no more than one connection waits for the menu bar.
    disconnect(menuBarHandOver_);
    menuBarHandOver_ =
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
            if (!now || qobject_cast<QMenuBar*>(now) || now->window()->windowType() == Qt::Popup)
                return;  // still in the menus
            // The watch ends with the first focus change outside the menus.
            disconnect(menuBarHandOver_);
            // Exit comes only when the focus goes to another widget of the same window; coming
            // back to the list, or going to another window, emits nothing.
            if (now != this && now->window() == window())
                emit Exit();
        });
}

void TListView::startDrag(Qt::DropActions /*supportedActions*/)
{
    // With no row selected no drag starts.
    if (SelCount() == 0) {
        return;
    }
    auto* drag = new QDrag(this);
    drag->setMimeData(MakeRowDragData(*this));
    // Offers a copy only, whatever actions Qt passed in.
    drag->exec(Qt::CopyAction);
}

bool TListView::AcceptsDrag(QDropEvent* event)
{
    if (!dragOver_) {
        return false;
    }
    // An exception from the owner's hook is handled here rather than escaping into Qt's event
    // handling, and it refuses the drop.
    try {
        return dragOver_(DragSourceOf(*event), event->position().toPoint());
    } catch (const std::exception& e) {
        ui::HandleException(e);
    } catch (...) {
        ui::HandleUnknownException();
    }
    return false;
}

void TListView::dragEnterEvent(QDragEnterEvent* event)
{
    // Entering is judged as a move, so the hook alone decides both.
    dragMoveEvent(event);
}

void TListView::dragMoveEvent(QDragMoveEvent* event)
{
    if (AcceptsDrag(event)) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void TListView::dropEvent(QDropEvent* event)
{
    if (!AcceptsDrag(event)) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    // A QPointer gives null if the source is destroyed before the queued call runs.
    const QPointer<QObject> source = DragSourceOf(*event);
    // The command a drop starts may run long and show boxes: let the drop finish first.
    QMetaObject::invokeMethod(
        this,
        [this, source, position = event->position().toPoint()] {
            emit DragDrop(source.data(), position);
        },
        Qt::QueuedConnection);
}

std::string GetColumnText(const TListView& view, int row, int column)
{
    // Column 0 is the caption and column n is sub-item n - 1: column 3 reads SubItem(row, 2). A
    // negative column gives an empty text.
    if (column < 0) {
        return {};
    }
    return column == 0 ? view.Caption(row) : view.SubItem(row, column - 1);
}
