#pragma once

#include <QString>

#include "capture/DeviceIdentity.h"

// An output the program can send to, as the Send window lists it: the
// system's name for it, which output of that name it is, and its label
// ("Synth", "Synth 2").
struct SendTarget {
    QString name;
    int occurrence = 1;

    QString Label() const { return LabelOfDevice({ name, occurrence }); }
    bool operator==(const SendTarget&) const = default;
};
