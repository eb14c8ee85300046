#pragma once

#include <QString>

// A device as the capture tells it from others: its name as the system gives
// it, which of the devices of that name it is, in the order the system lists
// them (two identical keyboards are both "Twin"), and whether it is an
// output the program sent to. Its label tells it apart where devices are
// shown side by side: "Twin", then "Twin 2"; "To Synth" for an output.
struct DeviceIdentity {
    QString name;
    int occurrence = 1;
    bool output = false;
    // Made by whoever keeps the devices (CapturedRows): the label, and the
    // name the data list's Device cell shows ("Twin", "To Synth").
    QString label {};
    QString shown {};
};

// "Twin" for the first device of a name, "Twin 2" for the second; "To Synth" for an output.
inline QString LabelOfDevice(const DeviceIdentity& device)
{
    const QString label = device.occurrence <= 1 ? device.name : device.name + QLatin1Char(' ') + QString::number(device.occurrence);
    return device.output ? QStringLiteral("To ") + label : label;
}

// What the Device cell shows: the name, "To " before an output's.
inline QString ShownNameOfDevice(const DeviceIdentity& device)
{
    return device.output ? QStringLiteral("To ") + device.name : device.name;
}
