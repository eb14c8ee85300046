#pragma once

#include <QByteArray>
#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTreeView;
class StatisticsModel;
class TimelineView;

// The timeline's window: buttons to fit all of it, zoom, follow the live end
// and save a picture, and the time a note counts as stuck after; the
// timeline; its statistics table (counting all messages or only those the
// list shows); and two lines a screen reader reads: the message at the
// cursor, and the time measured between the last two points chosen.
// Escape closes it.
class TimelineWindow : public QWidget {
    Q_OBJECT
public:
    explicit TimelineWindow(QWidget* parent = nullptr);

    // "Timeline — song.mid — Orvelle MIDI Monitor".
    void SetCaptureName(const QString& name);

    TimelineView& View() const { return *view_; }
    StatisticsModel& Statistics() const { return *statistics_; }
    QTreeView& StatisticsTable() const { return *table_; }
    QPushButton& FitAllButton() const { return *fitAll_; }
    QPushButton& ZoomInButton() const { return *zoomIn_; }
    QPushButton& ZoomOutButton() const { return *zoomOut_; }
    QPushButton& FollowButton() const { return *follow_; }
    QPushButton& SavePictureButton() const { return *savePicture_; }
    QSpinBox& StuckSeconds() const { return *stuckSeconds_; }
    QCheckBox& CountShownOnly() const { return *countShown_; }
    QLineEdit& AtCursor() const { return *atCursor_; }
    QLineEdit& Measured() const { return *measured_; }
    // What is said over the statistics: a count still being made, how far it is.
    void SayProgress(const QString& text);
    QString Progress() const;

    // The picture of the whole timeline as it is in sight, every lane, as a PNG or an SVG file's bytes.
    QByteArray Picture(bool svg) const;

signals:
    void Hidden();

protected:
    void hideEvent(QHideEvent* event) override;

private:
    TimelineView* view_ = nullptr;
    StatisticsModel* statistics_ = nullptr;
    QTreeView* table_ = nullptr;
    QPushButton* fitAll_ = nullptr;
    QPushButton* zoomIn_ = nullptr;
    QPushButton* zoomOut_ = nullptr;
    QPushButton* follow_ = nullptr;
    QPushButton* savePicture_ = nullptr;
    QSpinBox* stuckSeconds_ = nullptr;
    QCheckBox* countShown_ = nullptr;
    QLabel* progress_ = nullptr;
    QLineEdit* atCursor_ = nullptr;
    QLineEdit* measured_ = nullptr;
};
