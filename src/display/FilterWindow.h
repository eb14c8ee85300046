#pragma once

#include <QStringList>
#include <QWidget>
#include <bitset>
#include <optional>
#include <vector>

#include "capture/ViewFilter.h"

class QCheckBox;
class QGridLayout;
class QLineEdit;
class QLabel;

// The data list's filter as check boxes, each named by the text the list
// shows: the devices, "Channel 1" … "Channel 16" and "No channel", and the
// kinds as the Event column names them; the controller numbers Control Change
// hides ("1, 7, 64-69"); and "Reset Filter". Every change is sent at once.
class FilterWindow : public QWidget {
    Q_OBJECT
public:
    explicit FilterWindow(QWidget* parent = nullptr);

    // Shows `filter`, with a box for each of `devices` (and each device it
    // hides), without sending it back. While active sensing is not read at
    // all, its box is unticked, greyed and says why.
    void Show(const ViewFilter& filter, const QStringList& devices, bool activeSensingRead = true);
    ViewFilter Chosen() const { return filter_; }

    // "1, 7, 64-69" and back; none for a text that is not such a list.
    static QString ControllersText(const std::bitset<128>& controllers);
    static std::optional<std::bitset<128>> ParseControllers(const QString& text);

    QCheckBox* DeviceBox(const QString& name) const;
    QCheckBox* ChannelBox(int channel) const { return channels_[static_cast<size_t>(channel)]; }
    QCheckBox* KindBox(ViewFilter::Kind kind) const { return kinds_[static_cast<size_t>(kind)]; }
    QLineEdit* ControllersField() const { return controllers_; }
    QLabel* ActiveSensingNote() const { return activeSensingNote_; }

signals:
    void FilterChosen(const ViewFilter& filter);
    void ResetChosen();

private:
    void Send();

    ViewFilter filter_;
    bool showing_ = false; // Show is setting the boxes: nothing is sent
    QWidget* devicesBox_ = nullptr;
    QGridLayout* devicesLayout_ = nullptr;
    std::vector<QCheckBox*> devices_;
    std::vector<QCheckBox*> channels_; // 0..15, then "No channel"
    std::vector<QCheckBox*> kinds_;
    QLineEdit* controllers_ = nullptr;
    QLabel* controllersNote_ = nullptr;
    QLabel* activeSensingNote_ = nullptr;
};
