#include "prefs/Options.h"

#include <QJsonArray>
#include <algorithm>
#include <QJsonDocument>
#include <QJsonObject>
#include <limits>

#include "core/DebugLog.h"
#include "prefs/Preferences.h"

namespace {

const QString& KeyOf(Options::RealTime kind)
{
    switch (kind) {
    case Options::RealTime::TimingClock: return Preferences::Key::kHideTimingClock;
    case Options::RealTime::ActiveSensing: return Preferences::Key::kHideActiveSensing;
    case Options::RealTime::OtherRealTime: break;
    }
    return Preferences::Key::kHideOtherRealTime;
}

// A stored option (false when missing), logged as "<key>: True" or "<key>: False".
bool RestoreLogged(const PreferencesStore& store, const QString& key)
{
    const bool on = Preferences::ToBool(store.Value(key));
    DebugLog(key + QStringLiteral(": ") + LogBool(on));
    return on;
}

// A limit of the captures kept: the number stored, where it is one from 0
// up that an int holds; anything else is no limit (0), never the low bits
// of a larger number.
int KeepingLimit(const QVariant& stored)
{
    const int64_t number = Preferences::ToInt64(stored);
    return number >= 0 && number <= std::numeric_limits<int>::max() ? static_cast<int>(number) : 0;
}

} // namespace

bool Options::Open(PlatformFlavour flavour)
{
    return store_.Open(flavour);
}

void Options::RestoreSpaceBarOptions()
{
    spaceClear_ = RestoreLogged(store_, Preferences::Key::kSpaceClear);
    spaceLongpressExit_ = RestoreLogged(store_, Preferences::Key::kSpaceLongpressExit);
}

void Options::RestoreListMenuOptions()
{
    for (RealTime kind : { RealTime::TimingClock, RealTime::ActiveSensing, RealTime::OtherRealTime }) {
        const QVariant stored = store_.Value(KeyOf(kind));
        if (stored.isValid())
            hidden_[static_cast<size_t>(kind)] = Preferences::ToBool(stored);
    }
    readableColours_ = Preferences::ToBool(store_.Value(Preferences::Key::kReadableColours));
    scrollToEveryRow_ = Preferences::ToBool(store_.Value(Preferences::Key::kScrollToEveryRow));
    filter_.hiddenKinds = static_cast<uint32_t>(Preferences::ToInt64(store_.Value(Preferences::Key::kFilterHiddenKinds)));
    filter_.hiddenChannels = static_cast<uint32_t>(Preferences::ToInt64(store_.Value(Preferences::Key::kFilterHiddenChannels)));
    filter_.hiddenControllers.clear();
    const QStringList controllers = store_.Value(Preferences::Key::kFilterHiddenControllers).toString().split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString& number : controllers) {
        bool ok = false;
        const int controller = number.trimmed().toInt(&ok);
        if (ok && controller >= 0 && controller < 128)
            filter_.hiddenControllers << controller;
    }
    filter_.hiddenDevices.clear();
    const QJsonDocument devices = QJsonDocument::fromJson(store_.Value(Preferences::Key::kFilterHiddenDevices).toString().toUtf8());
    for (const auto& name : devices.array()) {
        if (name.isString())
            filter_.hiddenDevices << name.toString();
    }
}

void Options::SetFilter(const StoredFilter& filter)
{
    if (filter == filter_)
        return;
    const StoredFilter before = filter_;
    filter_ = filter;
    if (filter.hiddenKinds != before.hiddenKinds)
        store_.SetValue(Preferences::Key::kFilterHiddenKinds, static_cast<qlonglong>(filter.hiddenKinds));
    if (filter.hiddenChannels != before.hiddenChannels)
        store_.SetValue(Preferences::Key::kFilterHiddenChannels, static_cast<qlonglong>(filter.hiddenChannels));
    if (filter.hiddenControllers != before.hiddenControllers) {
        QStringList numbers;
        for (const int controller : filter.hiddenControllers)
            numbers << QString::number(controller);
        store_.SetValue(Preferences::Key::kFilterHiddenControllers, numbers.join(QLatin1Char(',')));
    }
    if (filter.hiddenDevices != before.hiddenDevices) {
        const QJsonDocument names(QJsonArray::fromStringList(filter.hiddenDevices));
        store_.SetValue(Preferences::Key::kFilterHiddenDevices, QString::fromUtf8(names.toJson(QJsonDocument::Compact)));
    }
}

void Options::RestoreReleaseDevices(bool fileIsNew)
{
    const QString& key = Preferences::Key::kReleaseDevices;
    if (!fileIsNew) {
        releaseDevices_ = RestoreLogged(store_, key);
        return;
    }
    SetReleaseDevices(true);
    DebugLog(key + QStringLiteral(": ") + LogBool(true));
}

void Options::SetSpaceClear(bool on)
{
    spaceClear_ = on;
    store_.SetValue(Preferences::Key::kSpaceClear, on);
}

void Options::SetSpaceLongpressExit(bool on)
{
    spaceLongpressExit_ = on;
    store_.SetValue(Preferences::Key::kSpaceLongpressExit, on);
}

void Options::SetReleaseDevices(bool on)
{
    releaseDevices_ = on;
    store_.SetValue(Preferences::Key::kReleaseDevices, on);
}

void Options::SetHidden(RealTime kind, bool hidden)
{
    hidden_[static_cast<size_t>(kind)] = hidden;
    store_.SetValue(KeyOf(kind), hidden);
}

void Options::SetReadableColours(bool on)
{
    readableColours_ = on;
    store_.SetValue(Preferences::Key::kReadableColours, on);
}

void Options::SetScrollToEveryRow(bool on)
{
    scrollToEveryRow_ = on;
    store_.SetValue(Preferences::Key::kScrollToEveryRow, on);
}

int Options::CapturesKeepGigabytes() const
{
    const QVariant stored = store_.Value(Preferences::Key::kCapturesKeepGigabytes);
    return stored.isValid() ? KeepingLimit(stored) : kDefaultKeepGigabytes;
}

void Options::SetCapturesKeepGigabytes(int gigabytes)
{
    store_.SetValue(Preferences::Key::kCapturesKeepGigabytes, static_cast<qlonglong>(gigabytes));
}

int Options::CapturesKeepDays() const
{
    return KeepingLimit(store_.Value(Preferences::Key::kCapturesKeepDays));
}

void Options::SetCapturesKeepDays(int days)
{
    store_.SetValue(Preferences::Key::kCapturesKeepDays, static_cast<qlonglong>(days));
}

QString Options::LastSaveFolder() const
{
    return store_.Value(Preferences::Key::kLastSaveFolder).toString();
}

void Options::SetLastSaveFolder(const QString& folder)
{
    store_.SetValue(Preferences::Key::kLastSaveFolder, folder);
}

Options::Position Options::StoredPosition() const
{
    return { Preferences::ToInt64(store_.Value(Preferences::Key::kWindowPositionX)),
        Preferences::ToInt64(store_.Value(Preferences::Key::kWindowPositionY)) };
}

void Options::StorePosition(int x, int y)
{
    store_.SetValue(Preferences::Key::kWindowPositionX, static_cast<qlonglong>(x));
    store_.SetValue(Preferences::Key::kWindowPositionY, static_cast<qlonglong>(y));
}

namespace {
const std::array<QString, 4> kInspectorKeys { Preferences::Key::kInspectorX, Preferences::Key::kInspectorY,
    Preferences::Key::kInspectorWidth, Preferences::Key::kInspectorHeight };
const std::array<QString, 4> kFileWindowKeys { Preferences::Key::kFileWindowX, Preferences::Key::kFileWindowY,
    Preferences::Key::kFileWindowWidth, Preferences::Key::kFileWindowHeight };
const std::array<QString, 4> kListWindowKeys { Preferences::Key::kListWindowX, Preferences::Key::kListWindowY,
    Preferences::Key::kListWindowWidth, Preferences::Key::kListWindowHeight };
const std::array<QString, 4> kTimelineKeys { Preferences::Key::kTimelineX, Preferences::Key::kTimelineY, Preferences::Key::kTimelineWidth,
    Preferences::Key::kTimelineHeight };
const std::array<QString, 4> kCapturesWindowKeys { Preferences::Key::kCapturesWindowX, Preferences::Key::kCapturesWindowY,
    Preferences::Key::kCapturesWindowWidth, Preferences::Key::kCapturesWindowHeight };
} // namespace

std::optional<QRect> Options::StoredGeometry(const std::array<QString, 4>& keys) const
{
    const auto read = [this](const QString& key) { return Preferences::ToInt64(store_.Value(key)); };
    const int64_t width = read(keys[2]);
    const int64_t height = read(keys[3]);
    if (width <= 0 || height <= 0 || width > 100000 || height > 100000)
        return std::nullopt;
    const int64_t x = read(keys[0]);
    const int64_t y = read(keys[1]);
    if (x < -100000 || x > 100000 || y < -100000 || y > 100000)
        return std::nullopt;
    return QRect(static_cast<int>(x), static_cast<int>(y), static_cast<int>(width), static_cast<int>(height));
}

void Options::StoreGeometry(const std::array<QString, 4>& keys, const QRect& frame)
{
    if (StoredGeometry(keys) == frame)
        return;
    store_.SetValue(keys[0], static_cast<qlonglong>(frame.x()));
    store_.SetValue(keys[1], static_cast<qlonglong>(frame.y()));
    store_.SetValue(keys[2], static_cast<qlonglong>(frame.width()));
    store_.SetValue(keys[3], static_cast<qlonglong>(frame.height()));
}

std::optional<QRect> Options::InspectorGeometry() const
{
    return StoredGeometry(kInspectorKeys);
}

void Options::StoreInspectorGeometry(const QRect& frame)
{
    StoreGeometry(kInspectorKeys, frame);
}

std::optional<QRect> Options::FileWindowGeometry() const
{
    return StoredGeometry(kFileWindowKeys);
}

void Options::StoreFileWindowGeometry(const QRect& frame)
{
    StoreGeometry(kFileWindowKeys, frame);
}

std::optional<QRect> Options::ListWindowGeometry() const
{
    return StoredGeometry(kListWindowKeys);
}

void Options::StoreListWindowGeometry(const QRect& frame)
{
    StoreGeometry(kListWindowKeys, frame);
}

std::optional<QRect> Options::CapturesWindowGeometry() const
{
    return StoredGeometry(kCapturesWindowKeys);
}

void Options::StoreCapturesWindowGeometry(const QRect& frame)
{
    StoreGeometry(kCapturesWindowKeys, frame);
}

namespace {
const std::array<QString, 4> kSendWindowKeys { Preferences::Key::kSendWindowX, Preferences::Key::kSendWindowY,
    Preferences::Key::kSendWindowWidth, Preferences::Key::kSendWindowHeight };
} // namespace

QString Options::SendTo() const
{
    return store_.Value(Preferences::Key::kSendTo).toString();
}

void Options::SetSendTo(const QString& output)
{
    if (SendTo() != output)
        store_.SetValue(Preferences::Key::kSendTo, output);
}

QJsonObject Options::StoredSendPacing() const
{
    return QJsonDocument::fromJson(store_.Value(Preferences::Key::kSendPacing).toString().toUtf8()).object();
}

std::optional<Options::Pacing> Options::SendPacing(const QString& output) const
{
    const QJsonArray pacing = StoredSendPacing().value(output).toArray();
    if (pacing.size() != 2 || !pacing[0].isDouble() || !pacing[1].isDouble())
        return std::nullopt;
    const double pause = pacing[0].toDouble();
    const double rate = pacing[1].toDouble();
    // What the Send window would never store is no pacing.
    if (pause < 0 || pause > 600'000 || rate < 1 || rate > 100'000'000)
        return std::nullopt;
    return Pacing { static_cast<int>(pause), static_cast<int>(rate) };
}

void Options::SetSendPacing(const QString& output, const Pacing& pacing)
{
    if (SendPacing(output) == pacing)
        return;
    QJsonObject all = StoredSendPacing();
    all.insert(output, QJsonArray { pacing.pauseMs, pacing.bytesPerSecond });
    store_.SetValue(Preferences::Key::kSendPacing, QString::fromUtf8(QJsonDocument(all).toJson(QJsonDocument::Compact)));
}

std::optional<QRect> Options::SendWindowGeometry() const
{
    return StoredGeometry(kSendWindowKeys);
}

void Options::StoreSendWindowGeometry(const QRect& frame)
{
    StoreGeometry(kSendWindowKeys, frame);
}

std::optional<QRect> Options::TimelineGeometry() const
{
    return StoredGeometry(kTimelineKeys);
}

void Options::StoreTimelineGeometry(const QRect& frame)
{
    StoreGeometry(kTimelineKeys, frame);
}

int Options::TimelineStuckSeconds() const
{
    const QVariant stored = store_.Value(Preferences::Key::kTimelineStuckSeconds);
    if (!stored.isValid())
        return kDefaultStuckSeconds;
    return static_cast<int>(std::clamp<int64_t>(Preferences::ToInt64(stored), 1, 3600));
}

void Options::SetTimelineStuckSeconds(int seconds)
{
    store_.SetValue(Preferences::Key::kTimelineStuckSeconds, static_cast<qlonglong>(seconds));
}

bool Options::TimelineCountsShownOnly() const
{
    return Preferences::ToBool(store_.Value(Preferences::Key::kTimelineCountShownOnly));
}

void Options::SetTimelineCountsShownOnly(bool on)
{
    store_.SetValue(Preferences::Key::kTimelineCountShownOnly, on);
}
