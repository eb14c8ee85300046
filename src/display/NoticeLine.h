#pragma once

#include <QLabel>
#include <QPointer>

class QAbstractScrollArea;

// A line of text drawn over the bottom edge of a list, the list's own layout
// unmoved: what the list cannot say in its rows ("Capture file: the disk is
// full; the capture goes on in memory"). Plain text, read by screen readers
// as it changes, gone while it says nothing.
class NoticeLine : public QLabel {
    Q_OBJECT
public:
    explicit NoticeLine(QAbstractScrollArea& list);

    // Shows `text` (an empty text hides the line).
    void Say(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Place();

    QPointer<QWidget> viewport_; // the list's, which the line lies over
};
