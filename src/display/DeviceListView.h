#pragma once

#include <QListWidget>
#include <QString>

// The MIDI Inputs list. While it holds no device it says so in grey text in
// its own area (not as a row, so that nothing reads it as a device), and
// offers the same text to screen readers as its description.
class DeviceListView : public QListWidget {
    Q_OBJECT
public:
    explicit DeviceListView(QWidget* parent = nullptr);
    ~DeviceListView() override;

    void SetEmptyText(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void DescribeState();

    QString emptyText_;
};
