#pragma once

#include <QObject>
#include <cstdint>
#include <optional>
#include <vector>

#include "capture/CapturedRows.h"
#include "capture/ShownRows.h"
#include "capture/ViewFilter.h"

// What the data list shows of the captured rows: those the filter lets
// through, in the order they were captured. With nothing hidden it is the
// capture itself; while something is hidden it keeps a bit a captured row
// (see ShownRows). New rows are looked at once, as they are published; a new
// filter looks at every row again.
//
// View rows are what the list, saving and copying count in; CapturedIndex
// turns one into the captured row it shows.
class RowView : public QObject {
    Q_OBJECT
public:
    explicit RowView(CapturedRows& rows, QObject* parent = nullptr);

    const CapturedRows& Rows() const { return rows_; }
    const ViewFilter& Filter() const { return filter_; }
    // Shows the capture through `filter` (a reset of the view).
    void SetFilter(const ViewFilter& filter);

    // Rows shown (of those published), and rows captured (published).
    int Count() const { return filtering_ ? shown_.Count() : seen_; }
    int CapturedCount() const { return seen_; }
    bool Filtering() const { return filtering_; }

    int CapturedIndex(int viewRow) const { return filtering_ ? shown_.CapturedIndex(viewRow) : viewRow; }
    // The view row that shows captured row `captured`; none while it is hidden.
    std::optional<int> ViewRowOf(int captured) const;

    DataRow Row(int viewRow) const { return rows_.Row(CapturedIndex(viewRow)); }
    // View rows `from` to `to` (not included) in order: `visit(viewRow, DataRow)`,
    // quicker than Row for each.
    template <class Visit>
    void ForEachShown(int from, int to, Visit&& visit) const
    {
        if (from >= to)
            return;
        if (!filtering_) {
            rows_.ForEachRow(from, to, visit);
            return;
        }
        int viewRow = from;
        rows_.ForEachRow(CapturedIndex(from), CapturedIndex(to - 1) + 1, [&](int captured, const DataRow& row) {
            if (shown_.Shown(captured))
                visit(viewRow++, row);
        });
    }
    QString Text(int viewRow, int column) const { return rows_.Text(CapturedIndex(viewRow), column); }
    CellColour Colour(int viewRow, int column) const { return rows_.Colour(CapturedIndex(viewRow), column); }

    // Whether the filter shows message `id` (its rows show or hide together).
    bool ShowsMessage(const Message& message, int id) const { return Shows(CapturedRows::FirstRowOf(message, id)); }

    // Counts the view's resets (a new filter, a Clear): view rows from before one mean nothing after it.
    int Generation() const { return generation_; }

    // The last row shown since the last call that asks to be scrolled to (see ScrollsIntoView); -1 for none.
    int TakeScrollTarget();
    // The last row shown that asks to be scrolled to, taken or not; -1 for none since the last reset.
    int LastScrollTarget() const { return lastScrollTarget_; }

signals:
    // View rows 0 .. count - 1 are there to be shown.
    void Published(int count);
    void AboutToReset();
    void Reset();

private:
    void TakePublished(int capturedCount);
    bool Shows(const DataRow& row) const;
    void ResolveDevices();

    CapturedRows& rows_;
    ViewFilter filter_;
    bool filtering_ = false;
    ShownRows shown_;                 // while filtering: which captured rows show
    std::vector<bool> deviceHidden_;  // by interned device, from the filter's names
    int seen_ = 0;                    // captured rows looked at
    int scrollTarget_ = -1;
    int lastScrollTarget_ = -1;
    int generation_ = 0;
};
