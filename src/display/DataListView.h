#pragma once

#include <QAbstractScrollArea>
#include <QColor>
#include <QHash>
#include <QStringList>
#include <optional>
#include <vector>

class QAbstractItemModel;
class QModelIndex;
class QHeaderView;
class NewRowsBar;

// The data list's view: a header row with user-resizable columns above rows
// of fixed height. Only the rows in sight are ever looked at, so appending,
// scrolling and painting cost the same with ten rows or ten million (a stock
// QTableView keeps a header section per row and walks all of them after each
// insertion). One row can be selected; Ctrl+C copies it as tab-separated
// text; screen readers see every row and cell through DataListAccessible.
class DataListView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit DataListView(QWidget* parent = nullptr);
    ~DataListView() override;

    // The widths the columns start with, which the window's fixed layout was
    // drawn around (its list is 546 pixels wide); the columns after them share what is left.
    static constexpr const char* kColumnWidths = "60, 190, 110, 40";

    void setModel(QAbstractItemModel* model);
    QAbstractItemModel* model() const { return model_; }
    QHeaderView* horizontalHeader() const { return header_; }

    int rowCount() const;
    int rowHeight() const { return rowHeight_; }
    int columnWidth(int column) const;
    void setColumnWidth(int column, int width);
    // Where the list's font makes one of `texts` wider than the width `column`
    // is given (its starting width, or its share of what is left), that column
    // is widened just enough and `donor` gives the difference; on a font where
    // they fit the widths stay. Asked again for the same column, it replaces
    // that column's texts.
    void FitColumnToTexts(int column, const QStringList& texts, int donor);
    // The column widened to its widest text in sight (its heading included);
    // the columns right of it make room. A double-click on the divider at its
    // right does the same.
    void FitColumnToContents(int column);

    // The scroll position is the index of the top visible row. Setting it to
    // a row the list cannot scroll that far shows the last page instead.
    int ScrollPosition() const;
    void SetScrollPosition(int row);
    // Rows wholly in sight.
    int VisibleRowCount() const;

    // New rows are scrolled into view (as ShowNewRow is asked) only while the
    // list follows them: it stops when the user scrolls up or selects a row
    // above the last page, and follows again when they scroll back to the
    // bottom, empty the list, or call FollowNewRows.
    bool FollowsNewRows() const { return following_; }
    void FollowNewRows();
    // A new row asks to be shown.
    void ShowNewRow(int row);
    // "Scroll to Every Row": while the list follows, every new row is
    // scrolled to, a clock's too (off: only those that ask, as designed).
    void SetScrollToEveryRow(bool on);
    bool ScrollsToEveryRow() const { return scrollToEveryRow_; }
    // Rows past the last one in sight.
    int RowsBelow() const;
    // From now on, rows that arrive out of sight are said by a bar over the
    // list's bottom edge ("2,013 new rows below"; a click goes to the last).
    void ShowNewRowsBar();
    NewRowsBar* NewRowsBelow() const { return newRowsBar_; }

    // -1 when no row is selected.
    int SelectedRow() const { return selectedRow_; }
    void SelectRow(int row);
    // Selects `row` and scrolls it into sight as the user choosing it would.
    void ChooseRow(int row);
    // Chooses `row` and says it was activated, as a double-click on it does.
    void ActivateRow(int row);

    int RowAt(int viewportY) const;
    QRect CellRect(int row, int column) const; // in viewport coordinates

    void CopySelectedRow() const;

    // "Readable Colours": each colour key drawn with its hue kept, darkened or
    // lightened until it reads at 4.5:1 on the list's background. Off: the
    // keys' own colours. A selected row's text is drawn in the palette's
    // selected-text colour either way.
    bool ReadableColours() const { return readableColours_; }
    void SetReadableColours(bool on);
    // The background the rows are drawn on (the list shows its group box through).
    QColor Background() const;

signals:
    // The selected row changed (-1: none is).
    void SelectedRowChanged(int row);
    // A double-click or Enter on a row.
    void RowActivated(int row);

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void OnRowsInserted(int first, int last);
    void OnModelReset();
    void UpdateScrollRange();
    void ApplyScrollRange();
    // Where the scroll bar would draw its slider with this maximum.
    QRect SliderRect(int maximum) const;
    // The least maximum at which the slider would be drawn elsewhere than now.
    int SliderMovesAt();
    void LayoutHeader();
    void ApplyColumnWidths();
    // The user resized a column: the others make the total the viewport's again.
    void OnColumnResized(int column);
    std::vector<int> ColumnWidths() const;
    void SetColumnWidths(const std::vector<int>& widths);
    // The least width at which `text` is drawn whole.
    int TextWidth(const QString& text) const;
    void MoveSelectionTo(int row);
    // After the user scrolled or chose a row.
    void OnUserMove();
    int LastPageTop() const;
    // The colour a cell's text is drawn in.
    QColor TextColourOf(const QModelIndex& index, bool selected) const;

    QAbstractItemModel* model_ = nullptr;
    QHeaderView* header_ = nullptr;
    int rowHeight_ = 0;
    int selectedRow_ = -1;
    bool startingWidthsApplied_ = false;
    bool following_ = true;
    bool readableColours_ = false;
    // The readable colour of each key on the background it was made for.
    mutable QRgb readableBackground_ = 0;
    mutable QHash<QRgb, QColor> readableKeys_;
    bool movingScroll_ = false; // the program, not the user, is moving the scroll bar
    NewRowsBar* newRowsBar_ = nullptr;
    bool scrollToEveryRow_ = false;
    bool rangeBehind_ = false;  // rows were added that the scroll bar is not yet told of
    struct SliderKey {
        int maximum = 0;
        int value = 0;
        int pageStep = 0;
        QSize size;
        bool operator==(const SliderKey&) const = default;
    };
    SliderKey sliderKey_;                // the bar as it was when sliderMovesAt_ was found
    std::optional<int> sliderMovesAt_;
    bool settingWidths_ = false; // the program, not the user, is resizing columns
    struct FittedColumn {
        int column = -1;
        QStringList texts;
        int donor = -1;
    };
    std::vector<FittedColumn> fits_;
};
