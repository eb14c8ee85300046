#include "core/PlatformFlavour.h"


PlatformFlavour FlavourFromDescription(const QString& description)
{
    return description.contains(QLatin1String("Windows"), Qt::CaseInsensitive) ? PlatformFlavour::Windows
                                                                                 : PlatformFlavour::Mac;
}

QString FlavourName(PlatformFlavour flavour)
{
    return flavour == PlatformFlavour::Windows ? QStringLiteral("windows") : QStringLiteral("mac");
}
