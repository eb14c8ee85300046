#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>
#include <vector>

class QLabel;
class QPushButton;
class QSpinBox;
class QTreeWidget;

// One capture as the Captures window lists it, its texts made.
struct CaptureListEntry {
    QString path;
    QString started;  // "2026-12-17 23:41:05"
    QString length;   // "1 h 02 min 03 s"
    QString size;     // "1.2 MB"
    QString devices;  // "Keys, Pads"
    QString messages; // "12,345"
    QString state;    // "being written", "not closed", or empty
};

// "Captures": the captures kept in the Captures folder, the newest first,
// with when each started, how long it lasted, its size, its devices and its
// messages; buttons to open, reveal in the file manager, or delete the
// chosen ones; and how many to keep. A table screen readers read, driven by
// the keyboard alone (Enter opens, Delete deletes).
class CapturesWindow : public QWidget {
    Q_OBJECT
public:
    explicit CapturesWindow(QWidget* parent = nullptr);

    void Show(const QString& folder, const std::vector<CaptureListEntry>& entries);
    void ShowKeep(int gigabytes, int days);
    // The paths of the chosen captures, in the list's order.
    QStringList Chosen() const;
    QTreeWidget* List() const { return list_; }

signals:
    void OpenChosen(const QStringList& paths);
    void RevealChosen();
    void DeleteChosen(const QStringList& paths);
    void KeepChanged(int gigabytes, int days);
    void Hidden();

protected:
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void EnableButtons();

    QLabel* folder_ = nullptr;
    QTreeWidget* list_ = nullptr;
    QPushButton* open_ = nullptr;
    QPushButton* reveal_ = nullptr;
    QPushButton* delete_ = nullptr;
    QSpinBox* gigabytes_ = nullptr;
    QSpinBox* days_ = nullptr;
};
