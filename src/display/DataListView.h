#pragma once

#include <QTableView>

// The data list's view: a list box with a header row, user-resizable columns
// of 60, 190, 110 and 40 pixels, and the last two columns sharing what is left.
class DataListView : public QTableView {
    Q_OBJECT
public:
    explicit DataListView(QWidget* parent = nullptr);

    // The design's column widths, as the list takes them.
    static constexpr const char* kColumnWidths = "60, 190, 110, 40";

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void ApplyColumnWidths();

    bool designWidthsApplied_ = false;
};
