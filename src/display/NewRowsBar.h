#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

class QAbstractScrollArea;
class QPushButton;

// "2,013 new rows below": drawn over the bottom edge of a list while rows
// arrived that it did not scroll to (a clock's, which the list leaves out of
// sight as designed, or any row while the user reads further up) and the
// list has not moved for a second, so that it looks still; gone once the
// last row is in sight. Notes with a clock between them scroll the list every
// moment and leave a clock row or two below: no bar for those. A click goes
// to the last row. It is a button, so a screen reader reads it and hears when
// its count changes. Its count is brought up to date once a second: a clock
// adds 48 rows a second, and a bar redrawn for each would cost what the list
// saves by not scrolling to them.
class NewRowsBar : public QObject {
    Q_OBJECT
public:
    explicit NewRowsBar(QAbstractScrollArea& list);

    static QString Text(int rowsBelow);

    // Rows were added; `rowsBelow` of them are past the last row in sight.
    void RowsAdded(int rowsBelow);
    // The list moved, was emptied or resized: `rowsBelow` rows are past the last in sight.
    void Moved(int rowsBelow);

    bool IsShown() const;
    QString ShownText() const;

signals:
    void GoToLastRow();

private:
    void Show();
    void Place();

    QAbstractScrollArea& list_;
    QPointer<QPushButton> button_;
    QTimer refresh_;
    QElapsedTimer sinceMoved_;
    int rowsBelow_ = 0;
    bool arrivedOutOfSight_ = false; // since the last row was last in sight
};
