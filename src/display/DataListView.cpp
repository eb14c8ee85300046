/*
 * Shows a model's rows under a header whose sections can be resized, with the scroll bar counting
 * rows, not pixels. Model signals enter through OnRowsInserted and OnModelReset, which bring the
 * scroll range up to date and ask for a repaint; paintEvent then reads the cells in sight straight
 * from the model. Keys and clicks change the selection first and then call OnUserMove, which
 * decides whether the list goes on following new rows. The scroll bar and the header send the same
 * signals whoever moves them, so movingScroll_ and settingWidths_ mark the program's own changes.
 * The bar's maximum may lag behind the row count while rangeBehind_ is set.
 */
#include "display/DataListView.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QHelpEvent>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QToolTip>
#include <limits>

#include "capture/RowLines.h"
#include "display/CellColours.h"
#include "display/ColumnFit.h"
#include "display/FocusFrame.h"
#include "display/FollowRule.h"
#include "display/NewRowsBar.h"

namespace {
// Pixels kept free at the left and right of a cell's text. Painting, fitting and the tooltip test
// all subtract or add it twice, so a column 60 wide has 54 for its text.
constexpr int kCellPadding = 3;
}

DataListView::DataListView(QWidget* parent)
    : QAbstractScrollArea(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    // Transparent background: the group box shows through.
    viewport()->setAutoFillBackground(false);
    // Needed before anything asks for VisibleRowCount or RowAt, which divide by it. A font 14
    // pixels high gives rows of 18.
    rowHeight_ = fontMetrics().height() + 4;
    // One step of the bar is one row, since its value is a row index.
    verticalScrollBar()->setSingleStep(1);
    verticalScrollBar()->installEventFilter(this);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        if (!movingScroll_)
            OnUserMove();
    });

    header_ = new QHeaderView(Qt::Horizontal, this);
    header_->setSectionResizeMode(QHeaderView::Interactive);
    header_->setStretchLastSection(false);
    header_->setHighlightSections(false);
    header_->setSectionsClickable(false);
    header_->setFocusPolicy(Qt::NoFocus);
    // SetColumnWidths sets several sections, and each change comes back through this signal;
    // without the guard the columns would be rebalanced while half of them still had their old
    // widths.
    connect(header_, &QHeaderView::sectionResized, this, [this](int column) {
        if (!settingWidths_)
            OnColumnResized(column);
        viewport()->update();
    });
    connect(header_, &QHeaderView::sectionHandleDoubleClicked, this, &DataListView::FitColumnToContents);
}

void DataListView::ShowNewRowsBar()
{
    // One bar serves for the list's life; asking again would otherwise connect a second one.
    if (newRowsBar_)
        return;
    newRowsBar_ = new NewRowsBar(*this);
    connect(newRowsBar_, &NewRowsBar::GoToLastRow, this, [this] {
        FollowNewRows();
        setFocus(Qt::OtherFocusReason);
    });
}

int DataListView::RowsBelow() const
{
    // With 100 rows, the top at 40 and 20 in sight, 40 are below. A list shorter than its page
    // would come out negative, hence the floor of 0.
    return qMax(0, rowCount() - (ScrollPosition() + VisibleRowCount()));
}

void DataListView::SetScrollToEveryRow(bool on)
{
    scrollToEveryRow_ = on;
    // Jumps to the end at once instead of waiting for the next insertion. The count is one past
    // the last row, which the bar clamps to the last page.
    if (on && following_)
        SetScrollPosition(rowCount());
}

DataListView::~DataListView() = default;

void DataListView::setModel(QAbstractItemModel* model)
{
    if (model_)
        disconnect(model_, nullptr, this, nullptr);
    // Held as a plain pointer that the destructor does not delete, so the model has to outlive its
    // use here.
    model_ = model;
    header_->setModel(model);
    if (model_) {
        connect(model_, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) { OnRowsInserted(first, last); });
        connect(model_, &QAbstractItemModel::modelReset, this, &DataListView::OnModelReset);
        connect(model_, &QAbstractItemModel::dataChanged, viewport(), qOverload<>(&QWidget::update));
    }
    LayoutHeader();
    ApplyColumnWidths();
    // The selected row was an index into the former model, so it is dropped and following starts
    // afresh.
    OnModelReset();
}

int DataListView::rowCount() const
{
    return model_ ? model_->rowCount() : 0;
}

void DataListView::FitColumnToTexts(int column, const QStringList& texts, int donor)
{
    const auto same = std::find_if(fits_.begin(), fits_.end(), [column](const FittedColumn& fit) { return fit.column == column; });
    if (same != fits_.end())
        *same = { column, texts, donor };
    else
        fits_.push_back({ column, texts, donor });
    // Makes ApplyColumnWidths begin again from the starting widths, so a replaced set of texts is
    // not measured against a column the former set had widened. Widths the user had dragged are
    // given up as well.
    startingWidthsApplied_ = false;
    ApplyColumnWidths();
}

void DataListView::FitColumnToContents(int column)
{
    if (!model_ || column < 0 || column >= model_->columnCount())
        return;
    int widest = TextWidth(model_->headerData(column, Qt::Horizontal).toString());
    const int first = ScrollPosition();
    // Takes in the row cut off by the bottom edge: with the top at 40 and 20 whole rows in sight,
    // rows 40 to 60 are measured. An empty list gives -1 and the loop does not run, leaving the
    // heading's width.
    const int last = qMin(rowCount() - 1, first + VisibleRowCount());
    for (int row = first; row <= last; ++row)
        widest = qMax(widest, TextWidth(model_->index(row, column).data().toString()));
    setColumnWidth(column, widest + 2 * kCellPadding); // the others make room, as for the user's own resize
}

int DataListView::TextWidth(const QString& text) const
{
    // The width at which the text is drawn whole: eliding measures the laid-out
    // glyphs, which can come to a pixel more than the advance says.
    const QFontMetrics metrics = viewport()->fontMetrics();
    // A lower bound to start from; the loop adds a pixel at a time until eliding leaves the text
    // alone. Empty text gives 0.
    int width = metrics.horizontalAdvance(text);
    while (metrics.elidedText(text, Qt::ElideRight, width) != text)
        ++width;
    return width;
}

std::vector<int> DataListView::ColumnWidths() const
{
    std::vector<int> widths;
    widths.reserve(static_cast<size_t>(header_->count()));
    for (int column = 0; column < header_->count(); ++column)
        widths.push_back(columnWidth(column));
    return widths;
}

void DataListView::SetColumnWidths(const std::vector<int>& widths)
{
    // The rollback restores the former value on leaving, so a call made while the flag is already
    // set does not clear it early.
    const QScopedValueRollback setting(settingWidths_, true);
    for (size_t column = 0; column < widths.size(); ++column)
        setColumnWidth(static_cast<int>(column), widths[column]);
}

void DataListView::OnColumnResized(int column)
{
    // Until ApplyColumnWidths has run once there is no settled total to keep, so earlier resizes
    // are left as they are.
    if (!startingWidthsApplied_ || column < 0)
        return;
    // A widened column takes no column below the narrowest the header allows.
    SetColumnWidths(KeepTotalWidth(ColumnWidths(), static_cast<size_t>(column), viewport()->width(), header_->minimumSectionSize()));
}

int DataListView::columnWidth(int column) const
{
    return header_->sectionSize(column);
}

void DataListView::setColumnWidth(int column, int width)
{
    header_->resizeSection(column, width);
}

int DataListView::VisibleRowCount() const
{
    // Division drops a row that is partly cut off: 205 pixels at 20 a row is 10. At least 1 is
    // returned, so paging still moves in a viewport lower than one row.
    return qMax(1, viewport()->height() / rowHeight_);
}

int DataListView::ScrollPosition() const
{
    return verticalScrollBar()->value();
}

void DataListView::SetScrollPosition(int row)
{
    // A bar that lags would clamp to its old maximum. With 1000 rows, 20 in sight and a bar last
    // told of 960, asking for the end would stop at 960 instead of 980.
    if (rangeBehind_)
        ApplyScrollRange();
    const QScopedValueRollback moving(movingScroll_, true);
    verticalScrollBar()->setValue(row); // the bar clamps to the last page
}

void DataListView::UpdateScrollRange()
{
    // Rows added out of sight (a clock's, which the list does not scroll to)
    // that would not move the slider by a pixel: telling the bar repaints it,
    // and the window behind it, for nothing. It is told once they would, and
    // before it is used, so every row can still be reached.
    const QScrollBar* bar = verticalScrollBar();
    const int maximum = LastPageTop();
    // Waiting is allowed only for plain growth: the bar is shown, its page is unchanged, it
    // already has a range and nobody is dragging it. A shrinking list or a new page size is
    // applied at once. SliderMovesAt stands last because it is the costly test.
    if (bar->isVisible() && bar->pageStep() == VisibleRowCount() && bar->maximum() > 0 && maximum > bar->maximum()
        && !bar->isSliderDown() && maximum < SliderMovesAt()) {
        rangeBehind_ = true;
        return;
    }
    ApplyScrollRange();
}

void DataListView::ApplyScrollRange()
{
    // A smaller range can push the bar's value down, which sends valueChanged; unguarded, that
    // would pass for the user scrolling and could change following_.
    const QScopedValueRollback moving(movingScroll_, true);
    QScrollBar* bar = verticalScrollBar();
    bar->setPageStep(VisibleRowCount());
    bar->setRange(0, LastPageTop());
    rangeBehind_ = false;
}

QRect DataListView::SliderRect(int maximum) const
{
    // Describes the bar to its style as it stands, with just the maximum exchanged, so the answer
    // is where the slider would be drawn without touching the bar.
    const QScrollBar* bar = verticalScrollBar();
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.subControls = QStyle::SC_All;
    option.orientation = Qt::Vertical;
    option.minimum = bar->minimum();
    option.maximum = maximum;
    option.sliderPosition = qMin(bar->sliderPosition(), maximum);
    option.sliderValue = qMin(bar->value(), maximum);
    option.singleStep = bar->singleStep();
    option.pageStep = bar->pageStep();
    option.upsideDown = bar->invertedAppearance();
    return bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar);
}

int DataListView::SliderMovesAt()
{
    // Asking the style where the slider is costs more than the rest of a
    // tick: it is asked a few times for each pixel the slider moves, not for
    // every row.
    const QScrollBar* bar = verticalScrollBar();
    // The answer holds as long as these four stay the same; any change in the bar's maximum,
    // value, page or size starts a new search.
    const SliderKey key { bar->maximum(), bar->value(), bar->pageStep(), bar->size() };
    if (sliderMovesAt_ && sliderKey_ == key)
        return *sliderMovesAt_;
    const QRect now = SliderRect(key.maximum);
    // The slider only shrinks and rises as the maximum grows: find the first
    // maximum at which it has moved, doubling the step, then halving it.
    int still = key.maximum;
    // Starting at the maximum itself makes each probe double the last: from 1000 it tries 2000,
    // 4000, 8000. The floor of 1 keeps a maximum of 0 from standing still.
    int step = qMax(1, key.maximum);
    int moved = still;
    for (;;) {
        // The comparison is made before adding, so the sum cannot overflow. Reaching the largest
        // int ends the search and counts as moved without asking the style.
        moved = still > std::numeric_limits<int>::max() - step ? std::numeric_limits<int>::max() : still + step;
        if (moved == std::numeric_limits<int>::max() || SliderRect(moved) != now)
            break;
        still = moved;
        step *= 2;
    }
    // Throughout, the slider at `still` is where it is now and `moved` is past the change. If it
    // first moves at 2600, the pair 2000 and 4000 narrows to 2599 and 2600, and 2600 is returned.
    while (moved - still > 1) {
        const int middle = still + (moved - still) / 2;
        (SliderRect(middle) == now ? still : moved) = middle;
    }
    sliderKey_ = key;
    sliderMovesAt_ = moved;
    return moved;
}

bool DataListView::eventFilter(QObject* watched, QEvent* event)
{
    // The bar is about to be used: it is told of every row first.
    if (watched == verticalScrollBar() && rangeBehind_) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::Wheel:
        case QEvent::KeyPress:
            ApplyScrollRange();
            break;
        default: break;
        }
    }
    // The event goes on to the bar, which handles it with the range just applied.
    return QAbstractScrollArea::eventFilter(watched, event);
}

int DataListView::LastPageTop() const
{
    // With 100 rows and 20 in sight the last page starts at row 80; with 5 rows it is 0, so the
    // bar has nothing to scroll.
    return qMax(0, rowCount() - VisibleRowCount());
}

void DataListView::FollowNewRows()
{
    following_ = true;
    SetScrollPosition(rowCount());
}

void DataListView::ShowNewRow(int row)
{
    // Asks for the row at the top of the view; for a row near the end the bar clamps, so the last
    // page is shown with the row in it.
    if (following_)
        SetScrollPosition(row);
}

void DataListView::OnUserMove()
{
    // Reads both the scroll position and the selection, so callers finish changing them first. It
    // compares with the model's last page, not the bar's maximum, which may lag.
    following_ = FollowsAfterUserMove(ScrollPosition(), LastPageTop(), selectedRow_);
}

void DataListView::OnRowsInserted(int first, int last)
{
    // Comes first so that the scrolling below can reach the new rows: the bar either knows of them
    // now or is marked as behind. The count given to the bar of new rows is taken after that
    // scrolling, so rows just shown are not counted.
    UpdateScrollRange();
    if (scrollToEveryRow_)
        ShowNewRow(last);
    if (newRowsBar_)
        newRowsBar_->RowsAdded(RowsBelow());
    // Rows added past the view cost no repaint. With the top at 40 and 20 in sight, row 60 may
    // show in part at the bottom and repaints; row 61 does not.
    if (first <= ScrollPosition() + VisibleRowCount())
        viewport()->update();
    if (QAccessible::isActive()) {
        QAccessibleTableModelChangeEvent event(this, QAccessibleTableModelChangeEvent::RowsInserted);
        event.setFirstRow(first);
        event.setLastRow(last);
        QAccessible::updateAccessibility(&event);
    }
}

void DataListView::OnModelReset()
{
    if (QAccessible::isActive()) {
        QAccessibleTableModelChangeEvent event(this, QAccessibleTableModelChangeEvent::ModelReset);
        QAccessible::updateAccessibility(&event);
    }
    // Remembered before clearing, so listeners hear of a reset only if a row was selected, and
    // SelectedRow() already returns -1 when they do.
    const bool hadSelection = selectedRow_ >= 0;
    selectedRow_ = -1;
    following_ = true; // an empty list has nothing to hold on to
    if (newRowsBar_)
        newRowsBar_->Moved(RowsBelow());
    if (hadSelection)
        emit SelectedRowChanged(-1);
    UpdateScrollRange();
    viewport()->update();
}

int DataListView::RowAt(int viewportY) const
{
    // Division rounds toward zero, so without this test a y of -5 would land on the top row.
    if (viewportY < 0)
        return -1;
    const int row = ScrollPosition() + viewportY / rowHeight_;
    return row < rowCount() ? row : -1;
}

QRect DataListView::CellRect(int row, int column) const
{
    // Rows above the top get a negative y and nothing is checked against the row count. Row 43
    // with the top at 40 and rows of 18 starts at 54.
    const int y = (row - ScrollPosition()) * rowHeight_;
    return QRect(header_->sectionViewportPosition(column), y, header_->sectionSize(column), rowHeight_);
}

void DataListView::SelectRow(int row)
{
    // An index outside the list clears the selection, which is how a click below the last row
    // deselects.
    const int chosen = row >= 0 && row < rowCount() ? row : -1;
    if (chosen == selectedRow_)
        return;
    // Stored before the signal goes out, so a slot that asks for SelectedRow() sees the new one.
    selectedRow_ = chosen;
    viewport()->update();
    emit SelectedRowChanged(chosen);
    // Screen readers are told through the row's first cell; clearing the selection sends no focus
    // event.
    if (chosen >= 0 && QAccessible::isActive()) {
        if (QAccessibleInterface* table = QAccessible::queryAccessibleInterface(this)) {
            if (QAccessibleInterface* cell = table->tableInterface()->cellAt(chosen, 0)) {
                QAccessibleEvent focus(cell, QAccessible::Focus);
                QAccessible::updateAccessibility(&focus);
            }
        }
    }
}

void DataListView::MoveSelectionTo(int row)
{
    // With no rows the upper bound below would be -1, under the lower one.
    if (rowCount() == 0)
        return;
    // Keys may ask for rows past either end, such as a page up from row 3; they stop at the first
    // or last row.
    row = qBound(0, row, rowCount() - 1);
    SelectRow(row);
    // Scrolls no further than needed: a row above becomes the top one, a row below the last whole
    // one. Row 65 with 20 in sight puts the top at 46. OnUserMove is left to the callers.
    if (row < ScrollPosition())
        SetScrollPosition(row);
    else if (row >= ScrollPosition() + VisibleRowCount())
        SetScrollPosition(row - VisibleRowCount() + 1);
}

void DataListView::ChooseRow(int row)
{
    MoveSelectionTo(row);
    OnUserMove();
}

void DataListView::ActivateRow(int row)
{
    // Ignored when out of range, whereas ChooseRow would clamp to the nearest row and a wrong row
    // would be activated.
    if (row < 0 || row >= rowCount())
        return;
    ChooseRow(row);
    emit RowActivated(row);
}

void DataListView::CopySelectedRow() const
{
    if (selectedRow_ < 0 || !model_)
        return;
    QStringList cells;
    for (int column = 0; column < model_->columnCount(); ++column)
        cells << model_->index(selectedRow_, column).data().toString();
    QGuiApplication::clipboard()->setText(JoinCells(cells, RowsFormat::TabSeparated));
}

void DataListView::paintEvent(QPaintEvent*)
{
    if (!model_)
        return;
    QPainter painter(viewport());
    const QPalette& colours = palette();
    const int first = ScrollPosition();
    // One row more than fits whole, so the strip at the bottom edge is filled too: 205 pixels at
    // 20 a row draws 11. An empty list gives -1 and draws no rows.
    const int last = qMin(rowCount() - 1, first + viewport()->height() / rowHeight_);
    const int columns = model_->columnCount();
    if (hasFocus())
        DrawFocusFrame(*viewport(), painter);
    for (int row = first; row <= last; ++row) {
        const bool selected = row == selectedRow_;
        // Filled across the whole viewport and before the cells, which draw their text over it.
        if (selected)
            painter.fillRect(QRect(0, (row - first) * rowHeight_, viewport()->width(), rowHeight_),
                colours.brush(hasFocus() ? QPalette::Active : QPalette::Inactive, QPalette::Highlight));
        for (int column = 0; column < columns; ++column) {
            const QModelIndex index = model_->index(row, column);
            const QString text = index.data(Qt::DisplayRole).toString();
            if (text.isEmpty())
                continue;
            painter.setPen(TextColourOf(index, selected));
            const QRect cell = CellRect(row, column).adjusted(kCellPadding, 0, -kCellPadding, 0);
            painter.drawText(cell, Qt::AlignLeft | Qt::AlignVCenter,
                painter.fontMetrics().elidedText(text, Qt::ElideRight, cell.width()));
        }
    }
}

QColor DataListView::TextColourOf(const QModelIndex& index, bool selected) const
{
    // A selected row is the palette's: a key's colour can vanish on the selection's.
    if (selected)
        return palette().color(hasFocus() ? QPalette::Active : QPalette::Inactive, QPalette::HighlightedText);
    // A cell whose model gives no colour takes the palette's text colour, and the readable setting
    // does not touch it.
    const QVariant keyed = index.data(Qt::ForegroundRole);
    if (!keyed.isValid())
        return palette().color(QPalette::Text);
    const QColor key = keyed.value<QColor>();
    if (!readableColours_)
        return key;
    const QColor background = Background();
    if (background.rgb() != readableBackground_) { // a new theme
        readableKeys_.clear();
        readableBackground_ = background.rgb();
    }
    // Painting asks for each cell each time, so an adjusted colour is worked out once per key and
    // kept until the background changes.
    auto found = readableKeys_.find(key.rgb());
    if (found == readableKeys_.end())
        found = readableKeys_.insert(key.rgb(), ReadableOn(key, background));
    return *found;
}

QColor DataListView::Background() const
{
    // The viewport does not fill itself, so what lies behind the text is the parent's window
    // colour; a list without a parent falls back on its own.
    const QWidget* behind = parentWidget() ? parentWidget() : this;
    return behind->palette().color(QPalette::Window);
}

void DataListView::SetReadableColours(bool on)
{
    if (readableColours_ == on)
        return;
    readableColours_ = on;
    viewport()->update();
}

bool DataListView::viewportEvent(QEvent* event)
{
    // Everything else must reach the base class, which hands paint, mouse and resize events on to
    // the handlers here.
    if (event->type() != QEvent::ToolTip || !model_)
        return QAbstractScrollArea::viewportEvent(event);
    // A cell cut short shows its whole text.
    const auto* help = static_cast<QHelpEvent*>(event);
    const int row = RowAt(help->pos().y());
    const int column = header_->logicalIndexAt(help->pos().x());
    const QString text = row >= 0 && column >= 0 ? model_->index(row, column).data().toString() : QString();
    // The same sum as painting: in a column 60 wide, text over 54 pixels was elided and gets a
    // tip. The cell's rectangle makes the tip vanish when the pointer leaves it.
    if (!text.isEmpty() && TextWidth(text) > columnWidth(column) - 2 * kCellPadding)
        QToolTip::showText(help->globalPos(), text, viewport(), CellRect(row, column));
    else
        QToolTip::hideText();
    return true;
}

void DataListView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // Goes before the next two calls: it sets the margin for the header, and they read the
    // viewport's width and height.
    LayoutHeader();
    ApplyColumnWidths();
    UpdateScrollRange();
    if (newRowsBar_)
        newRowsBar_->Moved(RowsBelow());
}

void DataListView::scrollContentsBy(int, int)
{
    // The distances passed in are in rows, not pixels, so the view is redrawn rather than shifted.
    viewport()->update();
    if (newRowsBar_)
        newRowsBar_->Moved(RowsBelow());
}

void DataListView::mousePressEvent(QMouseEvent* event)
{
    setFocus(Qt::MouseFocusReason);
    // A right-click opens the list's menu on the row under the pointer: it
    // neither chooses that row nor stops the list following new rows.
    if (event->button() != Qt::LeftButton)
        return;
    SelectRow(RowAt(event->position().toPoint().y()));
    OnUserMove();
}

void DataListView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Only announces the row: the first press of the double-click has already selected it in
    // mousePressEvent.
    const int row = RowAt(event->position().toPoint().y());
    if (row >= 0)
        emit RowActivated(row);
}

void DataListView::keyPressEvent(QKeyEvent* event)
{
    if (event == QKeySequence::Copy) {
        CopySelectedRow();
        return;
    }
    // With nothing selected, counting starts one above the top row, so with the top at 40, Down
    // picks row 40 and Page Down row 59, the last whole one in sight.
    const int current = selectedRow_ < 0 ? ScrollPosition() - 1 : selectedRow_;
    switch (event->key()) {
    // With no row chosen, Up starts from the bottom of what is in sight.
    case Qt::Key_Up: MoveSelectionTo(selectedRow_ < 0 ? qMin(ScrollPosition() + VisibleRowCount(), rowCount()) - 1 : current - 1); break;
    case Qt::Key_Down: MoveSelectionTo(current + 1); break;
    case Qt::Key_PageUp: MoveSelectionTo(current - VisibleRowCount()); break;
    case Qt::Key_PageDown: MoveSelectionTo(current + VisibleRowCount()); break;
    case Qt::Key_Home: MoveSelectionTo(0); break;
    case Qt::Key_End: MoveSelectionTo(rowCount() - 1); break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (selectedRow_ >= 0)
            emit RowActivated(selectedRow_);
        // Nothing moved, so following is not decided anew.
        return;
    case Qt::Key_Space:
        if (selectedRow_ < 0)
            MoveSelectionTo(ScrollPosition()); // as a stock list does: space selects
        break;
    default: QAbstractScrollArea::keyPressEvent(event); return;
    }
    OnUserMove();
}

void DataListView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange) {
        // The same sum as in the constructor. A new row height changes how many rows fit, so the
        // range has to follow.
        rowHeight_ = fontMetrics().height() + 4;
        UpdateScrollRange();
    }
    QAbstractScrollArea::changeEvent(event);
}

void DataListView::LayoutHeader()
{
    const int height = header_->sizeHint().height();
    // Set before the viewport's geometry is read, which then lies below the strip that the header
    // is placed in.
    setViewportMargins(0, height, 0, 0);
    const QRect area = viewport()->geometry();
    header_->setGeometry(area.left(), area.top() - height, area.width(), height);
}

void DataListView::ApplyColumnWidths()
{
    if (!model_)
        return;
    const QStringList widths = QString::fromLatin1(kColumnWidths).split(QLatin1Char(','));
    const size_t ownWidths = static_cast<size_t>(widths.size());
    const size_t columns = static_cast<size_t>(model_->columnCount());
    std::vector<int> all = ColumnWidths();
    // Columns the header has no section for yet start at 0 until a width is worked out below.
    all.resize(columns, 0);
    // The starting widths once; after that the user's own widths stay.
    const bool startingNow = !startingWidthsApplied_;
    if (startingNow)
        for (size_t column = 0; column < ownWidths && column < columns; ++column)
            all[column] = widths[static_cast<qsizetype>(column)].trimmed().toInt();
    // The columns without a width of their own share the rest equally.
    if (columns > ownWidths) {
        int used = 0;
        for (size_t column = 0; column < ownWidths; ++column)
            used += all[column];
        // With 546 pixels and 400 used, two further columns get 73 each. A viewport narrower than
        // the fixed columns gives 0, not a negative width.
        const int each = qMax(0, (viewport()->width() - used) / static_cast<int>(columns - ownWidths));
        for (size_t column = ownWidths; column < columns; ++column)
            all[column] = each;
    }
    for (const FittedColumn& fit : fits_) {
        // The sharing columns had their shares reset just above, so their fits are applied again
        // on each run.
        if (!startingNow && static_cast<size_t>(fit.column) < ownWidths)
            continue; // the user's width stands
        int widest = 0;
        for (const QString& text : fit.texts)
            widest = qMax(widest, TextWidth(text));
        all = WidenColumn(all, static_cast<size_t>(fit.column), widest + 2 * kCellPadding, static_cast<size_t>(fit.donor));
    }
    SetColumnWidths(all);
    // From here on OnColumnResized takes a resize for the user's, and later runs keep the first
    // columns as they are.
    startingWidthsApplied_ = true;
}
