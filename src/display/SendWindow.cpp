#include "display/SendWindow.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// At most a megabyte a second: USB devices take far more than a cable; a
// DIN cable takes 3,125.
constexpr int kFastestRate = 1'000'000;
constexpr int kSlowestRate = 100;
constexpr int kLongestPauseMs = 10'000;

} // namespace

SendWindow::SendWindow(QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("Send"));
    setWindowTitle(QStringLiteral("Send"));

    to_ = new QComboBox(this);
    to_->setObjectName(QStringLiteral("SendTo"));
    to_->setAccessibleName(QStringLiteral("To"));
    bytes_ = new QLineEdit(this);
    bytes_->setObjectName(QStringLiteral("SendBytes"));
    bytes_->setAccessibleName(QStringLiteral("Bytes"));
    bytes_->setPlaceholderText(QStringLiteral("F0 7E 7F 06 01 F7"));
    meaning_ = new QPlainTextEdit(this);
    meaning_->setObjectName(QStringLiteral("SendMeaning"));
    meaning_->setAccessibleName(QStringLiteral("What the bytes mean"));
    meaning_->setReadOnly(true);
    meaning_->setMaximumBlockCount(200);
    meaning_->setFixedHeight(meaning_->fontMetrics().lineSpacing() * 6);
    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("&To:"), to_);
    fields->addRow(QStringLiteral("&Bytes:"), bytes_);

    auto* buttons = new QHBoxLayout;
    const auto button = [&](const QString& text, const char* name, void (SendWindow::*chosen)()) {
        auto* pushed = new QPushButton(text, this);
        pushed->setObjectName(QString::fromLatin1(name));
        pushed->setAutoDefault(false);
        connect(pushed, &QPushButton::clicked, this, chosen);
        buttons->addWidget(pushed);
        buttons_ << pushed;
        return pushed;
    };
    button(QStringLiteral("Send"), "SendBytesButton", &SendWindow::SendChosen)->setDefault(true);
    button(QStringLiteral("Identity Request"), "IdentityRequest", &SendWindow::IdentityRequestChosen);
    button(QStringLiteral("Send File…"), "SendFile", &SendWindow::SendFileChosen);
    button(QStringLiteral("Send Chosen Row"), "SendChosenRow", &SendWindow::SendRowChosen);
    button(QStringLiteral("Panic"), "Panic", &SendWindow::PanicChosen);

    auto* pacing = new QGroupBox(QStringLiteral("SysEx for this output"), this);
    pause_ = new QSpinBox(pacing);
    pause_->setObjectName(QStringLiteral("SendPause"));
    pause_->setRange(0, kLongestPauseMs);
    pause_->setSuffix(QStringLiteral(" ms"));
    pause_->setAccessibleName(QStringLiteral("Pause between SysEx messages"));
    rate_ = new QSpinBox(pacing);
    rate_->setObjectName(QStringLiteral("SendRate"));
    rate_->setRange(kSlowestRate, kFastestRate);
    rate_->setGroupSeparatorShown(true);
    rate_->setSuffix(QStringLiteral(" bytes a second"));
    rate_->setAccessibleName(QStringLiteral("At most"));
    auto* pacingFields = new QFormLayout(pacing);
    pacingFields->addRow(QStringLiteral("&Pause between messages:"), pause_);
    pacingFields->addRow(QStringLiteral("&At most:"), rate_);
    const auto edited = [this] { emit PacingEdited(pause_->value(), rate_->value()); };
    connect(pause_, &QSpinBox::valueChanged, this, edited);
    connect(rate_, &QSpinBox::valueChanged, this, edited);

    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("SendProgress"));
    progress_->setAccessibleName(QStringLiteral("Sent so far"));
    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancel_->setObjectName(QStringLiteral("CancelSend"));
    cancel_->setAutoDefault(false);
    connect(cancel_, &QPushButton::clicked, this, &SendWindow::CancelChosen);
    auto* progressRow = new QHBoxLayout;
    progressRow->addWidget(progress_, 1);
    progressRow->addWidget(cancel_);
    HideProgress();

    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("SendStatus"));
    status_->setTextFormat(Qt::PlainText); // device names are never markup
    status_->setWordWrap(true);
    status_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    replies_ = new QListWidget(this);
    replies_->setObjectName(QStringLiteral("SendReplies"));
    replies_->setAccessibleName(QStringLiteral("Replies"));
    replies_->setWordWrap(true);
    auto* repliesLabel = new QLabel(QStringLiteral("&Replies to the Identity Request:"), this);
    repliesLabel->setBuddy(replies_);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(meaning_);
    layout->addLayout(buttons);
    layout->addWidget(pacing);
    layout->addLayout(progressRow);
    layout->addWidget(status_);
    layout->addWidget(repliesLabel);
    layout->addWidget(replies_, 1);

    connect(to_, &QComboBox::currentTextChanged, this, [this](const QString& label) {
        if (!label.isEmpty())
            emit OutputChosen(label);
    });
    connect(bytes_, &QLineEdit::textEdited, this, &SendWindow::BytesEdited);
    auto* close = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(close, &QShortcut::activated, this, &QWidget::close);
    connect(bytes_, &QLineEdit::returnPressed, this, &SendWindow::SendChosen);
}

QPushButton* SendWindow::Button(const QString& text) const
{
    for (QPushButton* button : buttons_)
        if (button->text() == text)
            return button;
    return nullptr;
}

void SendWindow::ShowOutputs(const QStringList& labels, const QString& chosen)
{
    {
        const QSignalBlocker quiet(to_);
        to_->clear();
        to_->addItems(labels);
        to_->setCurrentIndex(std::max(0, static_cast<int>(labels.indexOf(chosen))));
    }
    for (QPushButton* button : buttons_)
        button->setEnabled(!labels.isEmpty());
    if (!labels.isEmpty())
        emit OutputChosen(to_->currentText());
}

QString SendWindow::ChosenOutput() const
{
    return to_->currentText();
}

void SendWindow::ShowMeaning(const QString& text)
{
    if (meaning_->toPlainText() != text)
        meaning_->setPlainText(text);
}

QString SendWindow::Meaning() const
{
    return meaning_->toPlainText();
}

void SendWindow::ShowStatus(const QString& text)
{
    status_->setText(text);
}

QString SendWindow::Status() const
{
    return status_->text();
}

void SendWindow::ShowPacing(int pauseMs, int bytesPerSecond)
{
    const QSignalBlocker quietPause(pause_);
    const QSignalBlocker quietRate(rate_);
    pause_->setValue(pauseMs);
    rate_->setValue(bytesPerSecond);
}

void SendWindow::ShowProgress(qint64 written, qint64 total)
{
    // Kept in kilobytes: a QProgressBar counts in int.
    progress_->setRange(0, static_cast<int>(std::max<qint64>(total / 1024, 1)));
    progress_->setValue(static_cast<int>(std::min(written, total) / 1024));
    progress_->setFormat(QStringLiteral("%1 of %2 bytes").arg(QLocale().toString(written), QLocale().toString(total)));
    progress_->show();
    cancel_->show();
}

void SendWindow::HideProgress()
{
    progress_->hide();
    cancel_->hide();
}

void SendWindow::ShowReplies(const QStringList& replies)
{
    replies_->clear();
    replies_->addItems(replies);
}

void SendWindow::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    emit Hidden();
}
