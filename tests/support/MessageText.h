#pragma once

#include <QString>

#include "capture/Message.h"

// A message as text, to tell two captures' messages apart: its time, its
// device (as the caller names it), its kind and bytes, how a SysEx stands,
// why a loss is one, whether it was sent.
inline QString MessageText(const Message& message, const QString& device)
{
    QString text = QStringLiteral("%1 %2 %3").arg(message.when).arg(device).arg(static_cast<int>(message.kind));
    for (const uint8_t byte : message.bytes)
        text += QStringLiteral(" %1").arg(byte, 2, 16, QLatin1Char('0'));
    if (message.IsSysEx())
        text += QStringLiteral(" end %1").arg(static_cast<int>(message.end));
    if (message.kind == MessageKind::Loss)
        text += QStringLiteral(" cause %1").arg(static_cast<int>(message.cause));
    if (message.direction == Direction::Sent)
        text += QStringLiteral(" sent");
    return text;
}
