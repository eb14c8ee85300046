#include "display/FilterWindow.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QShortcut>
#include <QVBoxLayout>

#include "display/FittingScrollArea.h"

namespace {

// About so many characters of a device's name are shown in the Filter window.
constexpr int kWidestDeviceName = 36;

QCheckBox* Box(const QString& text, QWidget* parent)
{
    auto* box = new QCheckBox(text, parent);
    box->setAccessibleName(text);
    return box;
}

// A device's name, which may be of any length: cut with an ellipsis where it
// is longer than a box of the two columns should be (whole in its tooltip
// and for screen readers).
void ShowDeviceName(QCheckBox& box, const QString& name)
{
    const int widest = box.fontMetrics().averageCharWidth() * kWidestDeviceName;
    const QString shown = box.fontMetrics().elidedText(name, Qt::ElideMiddle, widest);
    box.setText(shown);
    box.setAccessibleName(name);
    box.setToolTip(shown == name ? QString() : name);
}

} // namespace

FilterWindow::FilterWindow(QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("Filter"));
    setWindowTitle(QStringLiteral("Filter"));

    auto* devices = new QGroupBox(QStringLiteral("Devices"), this);
    devicesLayout_ = new QGridLayout(devices);
    devicesBox_ = devices;

    auto* channels = new QGroupBox(QStringLiteral("Channels"), this);
    auto* channelGrid = new QGridLayout(channels);
    for (int channel = 0; channel <= ViewFilter::kNoChannel; ++channel) {
        const QString text = channel < ViewFilter::kNoChannel ? QStringLiteral("Channel %1").arg(channel + 1) : QStringLiteral("No channel");
        QCheckBox* box = Box(text, channels);
        channels_.push_back(box);
        channelGrid->addWidget(box, channel / 4, channel % 4);
        connect(box, &QCheckBox::toggled, this, [this, channel](bool on) {
            filter_.SetChannelHidden(channel, !on);
            Send();
        });
    }

    auto* kinds = new QGroupBox(QStringLiteral("Messages"), this);
    auto* kindGrid = new QGridLayout(kinds);
    int kindRow = 0;
    int kindColumn = 0;
    for (int kind = 0; kind < ViewFilter::kKinds; ++kind) {
        QCheckBox* box = Box(ViewFilter::KindName(static_cast<ViewFilter::Kind>(kind)), kinds);
        kinds_.push_back(box);
        // Two a row; the system common messages' long name takes a row of its own.
        const bool wide = static_cast<ViewFilter::Kind>(kind) == ViewFilter::Kind::SystemCommon;
        if (wide || kindColumn == 0)
            kindRow = kindGrid->rowCount();
        kindGrid->addWidget(box, kindRow, wide ? 0 : kindColumn, 1, wide ? 2 : 1);
        kindColumn = wide ? 0 : 1 - kindColumn;
        connect(box, &QCheckBox::toggled, this, [this, kind](bool on) {
            filter_.SetKindHidden(static_cast<ViewFilter::Kind>(kind), !on);
            Send();
        });
    }
    activeSensingNote_ = new QLabel(QStringLiteral("Active sensing is not read while \u201cHide Active Sensing\u201d is on."), kinds);
    activeSensingNote_->setObjectName(QStringLiteral("ActiveSensingNote"));
    activeSensingNote_->setWordWrap(true);
    activeSensingNote_->setEnabled(false); // drawn grey, as the box it explains
    activeSensingNote_->hide();
    kindGrid->addWidget(activeSensingNote_, kindGrid->rowCount(), 0, 1, 2);
    auto* controllersLabel = new QLabel(QStringLiteral("Hide controllers:"), kinds);
    controllers_ = new QLineEdit(kinds);
    controllers_->setObjectName(QStringLiteral("HiddenControllers"));
    controllers_->setAccessibleName(QStringLiteral("Hide controllers"));
    controllers_->setPlaceholderText(QStringLiteral("1, 7, 64-69"));
    controllersLabel->setBuddy(controllers_);
    controllersNote_ = new QLabel(kinds);
    kindGrid->addWidget(controllersLabel, kindGrid->rowCount(), 0);
    kindGrid->addWidget(controllers_, kindGrid->rowCount() - 1, 1);
    kindGrid->addWidget(controllersNote_, kindGrid->rowCount(), 0, 1, 2);
    connect(controllers_, &QLineEdit::textEdited, this, [this](const QString& text) {
        const auto parsed = ParseControllers(text);
        controllersNote_->setText(parsed ? QString() : QStringLiteral("Numbers 0 to 127, with commas and ranges (64-69)."));
        if (!parsed)
            return;
        filter_.hiddenControllers = *parsed;
        Send();
    });

    auto* reset = new QPushButton(QStringLiteral("Reset Filter"), this);
    reset->setObjectName(QStringLiteral("ResetFilter"));
    connect(reset, &QPushButton::clicked, this, &FilterWindow::ResetChosen);

    // The choices scroll where the screen is too small for them (a large
    // scale, many devices); the window opens at their size where it is not.
    auto* choices = new FittingScrollArea(this);
    auto* content = new QWidget(choices);
    choices->setWidget(content);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(choices);
    auto* layout = new QVBoxLayout(content);
    layout->addWidget(devices);
    layout->addWidget(channels);
    layout->addWidget(kinds);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(reset);
    layout->addLayout(buttons);

    auto* close = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(close, &QShortcut::activated, this, &QWidget::close);
}

void FilterWindow::Show(const ViewFilter& filter, const QStringList& devices, bool activeSensingRead)
{
    showing_ = true;
    filter_ = filter;
    QStringList names = devices;
    for (const QString& hidden : filter.hiddenDevices) {
        if (!names.contains(hidden))
            names << hidden; // hidden by name, and not heard in this run
    }
    while (devices_.size() > static_cast<size_t>(names.size())) {
        delete devices_.back();
        devices_.pop_back();
    }
    for (qsizetype k = 0; k < names.size(); ++k) {
        if (static_cast<size_t>(k) == devices_.size()) {
            QCheckBox* box = Box(names[k], devicesBox_);
            devices_.push_back(box);
            devicesLayout_->addWidget(box, static_cast<int>(k) / 2, static_cast<int>(k) % 2);
            connect(box, &QCheckBox::toggled, this, [this, box](bool on) {
                const QString name = box->accessibleName();
                filter_.hiddenDevices.removeAll(name);
                if (!on)
                    filter_.hiddenDevices << name;
                Send();
            });
        }
        ShowDeviceName(*devices_[static_cast<size_t>(k)], names[k]);
        devices_[static_cast<size_t>(k)]->setChecked(!filter.hiddenDevices.contains(names[k]));
    }
    devicesBox_->setVisible(!names.isEmpty());
    for (int channel = 0; channel <= ViewFilter::kNoChannel; ++channel)
        channels_[static_cast<size_t>(channel)]->setChecked(!filter.ChannelHidden(channel));
    for (int kind = 0; kind < ViewFilter::kKinds; ++kind)
        kinds_[static_cast<size_t>(kind)]->setChecked(!filter.KindHidden(static_cast<ViewFilter::Kind>(kind)));
    // What is never read cannot be shown: the box says so rather than
    // promising rows that will not come.
    QCheckBox* activeSensing = KindBox(ViewFilter::Kind::ActiveSensing);
    activeSensing->setEnabled(activeSensingRead);
    if (!activeSensingRead)
        activeSensing->setChecked(false);
    activeSensing->setAccessibleDescription(activeSensingRead ? QString() : activeSensingNote_->text());
    activeSensingNote_->setVisible(!activeSensingRead);
    if (ParseControllers(controllers_->text()) != filter.hiddenControllers)
        controllers_->setText(ControllersText(filter.hiddenControllers));
    controllersNote_->clear();
    showing_ = false;
}

QCheckBox* FilterWindow::DeviceBox(const QString& name) const
{
    for (QCheckBox* box : devices_) {
        if (box->accessibleName() == name)
            return box;
    }
    return nullptr;
}

void FilterWindow::Send()
{
    if (!showing_)
        emit FilterChosen(filter_);
}

QString FilterWindow::ControllersText(const std::bitset<128>& controllers)
{
    QStringList parts;
    for (size_t first = 0; first < controllers.size(); ++first) {
        if (!controllers.test(first))
            continue;
        size_t last = first;
        while (last + 1 < controllers.size() && controllers.test(last + 1))
            ++last;
        parts << (last == first ? QString::number(first) : QStringLiteral("%1-%2").arg(first).arg(last));
        first = last;
    }
    return parts.join(QStringLiteral(", "));
}

std::optional<std::bitset<128>> FilterWindow::ParseControllers(const QString& text)
{
    std::bitset<128> controllers;
    static const QRegularExpression part(QStringLiteral("^\\s*(\\d{1,3})\\s*(?:-\\s*(\\d{1,3})\\s*)?$"));
    for (const QString& piece : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        if (piece.trimmed().isEmpty())
            continue;
        const QRegularExpressionMatch match = part.match(piece);
        if (!match.hasMatch())
            return std::nullopt;
        const int first = match.captured(1).toInt();
        const int last = match.captured(2).isEmpty() ? first : match.captured(2).toInt();
        if (first > 127 || last > 127 || last < first)
            return std::nullopt;
        for (int controller = first; controller <= last; ++controller)
            controllers.set(static_cast<size_t>(controller));
    }
    return controllers;
}
