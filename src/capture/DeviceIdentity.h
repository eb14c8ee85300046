#pragma once

#include <QString>

// A device as the capture tells it from others: its name as the system gives
// it, and which of the devices of that name it is, in the order the system
// lists them (two identical keyboards are both "Twin"). Its label tells it
// apart where devices are shown side by side: "Twin", then "Twin 2".
struct DeviceIdentity {
    QString name;
    int occurrence = 1;
    QString label {}; // made by whoever keeps the devices (CapturedRows)
};

// "Twin" for the first device of a name, "Twin 2" for the second.
inline QString LabelOfDevice(const QString& name, int occurrence)
{
    return occurrence <= 1 ? name : name + QLatin1Char(' ') + QString::number(occurrence);
}
