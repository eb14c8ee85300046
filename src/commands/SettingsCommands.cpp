#include "commands/SettingsCommands.h"

#include <QAction>

#include "core/DebugLog.h"
#include "prefs/Options.h"

void SettingsCommands::Bind(QAction& spaceClear, QAction& spaceLongpressExit, QAction* releaseDevices)
{
    // A checkable item flips its own checkmark before it reports the choice,
    // and `triggered` carries the new state; a checkmark set by ShowOptions
    // is no choice and triggers nothing.
    spaceClear_ = &spaceClear;
    spaceLongpressExit_ = &spaceLongpressExit;
    releaseDevices_ = releaseDevices;
    QObject::connect(&spaceClear, &QAction::triggered, &spaceClear, [this](bool on) { SetSpaceClear(on); });
    QObject::connect(&spaceLongpressExit, &QAction::triggered, &spaceLongpressExit, [this](bool on) { SetSpaceLongpressExit(on); });
    if (releaseDevices)
        QObject::connect(releaseDevices, &QAction::triggered, releaseDevices, [this](bool on) { SetReleaseDevices(on); });
}

void SettingsCommands::ShowOptions()
{
    if (spaceClear_)
        spaceClear_->setChecked(options_.SpaceClear());
    if (spaceLongpressExit_)
        spaceLongpressExit_->setChecked(options_.SpaceLongpressExit());
    if (releaseDevices_)
        releaseDevices_->setChecked(options_.ReleaseDevices());
}

void SettingsCommands::SetSpaceClear(bool on)
{
    DebugLog(QStringLiteral("Space Clear meuitem pressed"));
    options_.SetSpaceClear(on);
}

void SettingsCommands::SetSpaceLongpressExit(bool on)
{
    DebugLog(QStringLiteral("Space Longpress Exit meuitem pressed"));
    options_.SetSpaceLongpressExit(on);
}

void SettingsCommands::SetReleaseDevices(bool on)
{
    DebugLog(QStringLiteral("Release_Devices meuitem pressed"));
    options_.SetReleaseDevices(on);
}
