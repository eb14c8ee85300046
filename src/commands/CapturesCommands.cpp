#include "commands/CapturesCommands.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QLocale>
#include <QMessageBox>
#include <QUrl>

#include "display/CapturesWindow.h"
#include "display/StoredPlace.h"
#include "files/CaptureFolder.h"
#include "prefs/Options.h"

namespace {

constexpr qint64 kGigabyte = qint64 { 1000 } * 1000 * 1000;

QString LengthText(int64_t ms)
{
    const int64_t seconds = ms / 1000;
    if (seconds < 60)
        return QStringLiteral("%1 s").arg(QString::number(static_cast<double>(ms) / 1000.0, 'f', 1));
    if (seconds < 3600)
        return QStringLiteral("%1 min %2 s").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1 h %2 min %3 s").arg(seconds / 3600).arg(seconds / 60 % 60, 2, 10, QLatin1Char('0')).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

bool AskWithMessageBox(QWidget* parent, const QString& text)
{
    return QMessageBox::question(parent, QStringLiteral("Delete"), text) == QMessageBox::Yes;
}

} // namespace

CapturesCommands::CapturesCommands(QWidget& window, Options& options, Parts parts)
    : QObject(&window)
    , parent_(window)
    , options_(options)
    , parts_(std::move(parts))
{
    if (!parts_.confirm)
        parts_.confirm = AskWithMessageBox;
    window_ = new CapturesWindow(&window);
    connect(window_, &CapturesWindow::OpenChosen, this, [this](const QStringList& paths) {
        if (parts_.open && !paths.isEmpty())
            parts_.open(paths);
    });
    connect(window_, &CapturesWindow::RevealChosen, this, [this] { QDesktopServices::openUrl(QUrl::fromLocalFile(parts_.folder)); });
    connect(window_, &CapturesWindow::DeleteChosen, this, &CapturesCommands::Delete);
    connect(window_, &CapturesWindow::KeepChanged, this, [this](int gigabytes, int days) {
        options_.SetCapturesKeepGigabytes(gigabytes);
        options_.SetCapturesKeepDays(days);
        KeepWhatTheOptionsSay();
        Refresh();
    });
    connect(window_, &CapturesWindow::Hidden, this, [this] { options_.StoreCapturesWindowGeometry(window_->geometry()); });
}

void CapturesCommands::ShowWindow()
{
    Refresh();
    window_->ShowKeep(options_.CapturesKeepGigabytes(), options_.CapturesKeepDays());
    if (!placed_)
        PlaceAddedWindow(*window_, options_.CapturesWindowGeometry(), parent_);
    placed_ = true;
    window_->show();
    window_->raise();
    window_->activateWindow();
}

void CapturesCommands::Refresh()
{
    const QString live = parts_.live ? parts_.live() : QString();
    const QLocale numbers(QLocale::English);
    std::vector<CaptureListEntry> shown;
    for (const CaptureFolder::Entry& entry : CaptureFolder(parts_.folder).List()) {
        CaptureListEntry row;
        row.path = entry.path;
        row.started = entry.started.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        row.length = LengthText(entry.lengthMs);
        row.size = numbers.formattedDataSize(entry.size, 1, QLocale::DataSizeSIFormat);
        row.devices = entry.devices.join(QStringLiteral(", "));
        row.messages = numbers.toString(static_cast<qulonglong>(entry.messages));
        if (QFileInfo(entry.path) == QFileInfo(live))
            row.state = QStringLiteral("being written");
        else if (!entry.closed)
            row.state = QStringLiteral("not closed");
        shown.push_back(row);
    }
    window_->Show(parts_.folder, shown);
}

void CapturesCommands::KeepWhatTheOptionsSay()
{
    CaptureFolder(parts_.folder).Keep(qint64 { options_.CapturesKeepGigabytes() } * kGigabyte, options_.CapturesKeepDays(), parts_.live ? parts_.live() : QString());
}

void CapturesCommands::Delete(const QStringList& paths)
{
    const QString live = parts_.live ? parts_.live() : QString();
    QStringList deletable;
    for (const QString& path : paths)
        if (QFileInfo(path) != QFileInfo(live))
            deletable << path;
    if (deletable.isEmpty())
        return;
    const QString text = deletable.size() == 1 ? QStringLiteral("Delete the capture %1?").arg(QFileInfo(deletable.first()).fileName())
                                               : QStringLiteral("Delete these %1 captures?").arg(deletable.size());
    if (!parts_.confirm(window_, text))
        return;
    for (const QString& path : deletable)
        CaptureFolder::Remove(path);
    Refresh();
}
