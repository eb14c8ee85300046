#include "display/DetailsWindow.h"

#include <QFontDatabase>
#include <QGroupBox>
#include <QListView>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QShortcut>
#include <QSplitter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>
#include <span>

#include "capture/RowDetails.h"
#include "decode/HexDump.h"
#include "display/HexDumpModel.h"

namespace {

QPlainTextEdit* ReadOnlyText(const QString& name, QWidget* parent)
{
    auto* text = new QPlainTextEdit(parent);
    text->setObjectName(name);
    text->setAccessibleName(name);
    text->setReadOnly(true);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    text->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    text->setTabChangesFocus(true);
    return text;
}

QGroupBox* Part(const QString& title, QWidget* content, QWidget* parent, QWidget* below = nullptr)
{
    auto* box = new QGroupBox(title, parent);
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(content);
    if (below)
        layout->addWidget(below);
    return box;
}

// Replaces the lines that changed, and keeps where the reader had scrolled
// to: a running clock changes a figure or two a second, and only their lines
// are laid out and drawn again.
void SetTextKeepingPlace(QPlainTextEdit& edit, const QString& text)
{
    QTextDocument& document = *edit.document();
    document.setUndoRedoEnabled(false); // nobody undoes a refresh: nothing is kept for it
    const QStringList lines = text.split(QLatin1Char('\n'));
    if (document.blockCount() != lines.size()) {
        const int place = edit.verticalScrollBar()->value();
        edit.setPlainText(text);
        edit.verticalScrollBar()->setValue(place);
        return;
    }
    QTextBlock block = document.firstBlock();
    for (const QString& line : lines) {
        if (block.text() != line) {
            QTextCursor cursor(block);
            cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
            cursor.insertText(line);
        }
        block = block.next();
    }
}

QString BytesText(const QByteArray& bytes)
{
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    const std::span<const unsigned char> span(data, static_cast<size_t>(bytes.size()));
    QStringList decimal;
    for (const unsigned char byte : span)
        decimal << QString::number(byte);
    return QStringLiteral("Bytes: ") + QString::fromStdString(HexDump::Bytes(span)) + QStringLiteral(" (decimal ")
        + decimal.join(QLatin1Char(' ')) + QLatin1Char(')');
}

} // namespace

DetailsWindow::DetailsWindow(QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("Inspector"));
    setWindowTitle(QStringLiteral("Inspector"));
    setAccessibleName(QStringLiteral("Inspector"));

    message_ = ReadOnlyText(QStringLiteral("Message"), this);
    dumpModel_ = new HexDumpModel(this);
    dump_ = new QListView(this);
    dump_->setObjectName(QStringLiteral("SysExBytes"));
    dump_->setAccessibleName(QStringLiteral("SysEx bytes"));
    dump_->setModel(dumpModel_);
    dump_->setUniformItemSizes(true); // a million lines lay out without measuring each
    dump_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    dump_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    dump_->setVisible(false);
    timing_ = ReadOnlyText(QStringLiteral("Timing"), this);
    channels_ = ReadOnlyText(QStringLiteral("Channels"), this);

    auto* messageContent = new QWidget(this);
    auto* messageLayout = new QVBoxLayout(messageContent);
    messageLayout->setContentsMargins(0, 0, 0, 0);
    messageLayout->addWidget(message_, 3);
    messageLayout->addWidget(dump_, 2);

    auto* parts = new QSplitter(Qt::Vertical, this);
    parts->addWidget(Part(QStringLiteral("Message"), messageContent, parts));
    parts->addWidget(Part(QStringLiteral("Timing"), timing_, parts));
    parts->addWidget(Part(QStringLiteral("Channels"), channels_, parts));
    parts->setStretchFactor(0, 3);
    parts->setStretchFactor(1, 2);
    parts->setStretchFactor(2, 2);
    parts->setSizes({ 330, 170, 200 });
    parts->setChildrenCollapsible(false);
    // Screen readers list the handles: each says which parts it moves (the
    // first, above Message, is never shown).
    parts->setAccessibleName(QStringLiteral("Message, Timing and Channels"));
    parts->handle(0)->setAccessibleName(QStringLiteral("Above Message"));
    parts->handle(1)->setAccessibleName(QStringLiteral("Between Message and Timing"));
    parts->handle(2)->setAccessibleName(QStringLiteral("Between Timing and Channels"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(parts);
    resize(680, 700);

    // Escape closes it, as it closes a dialog.
    auto* close = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(close, &QShortcut::activated, this, &QWidget::close);
}

void DetailsWindow::ShowMessage(const QString& heading, const RowDetails& inspection)
{
    QStringList lines { heading, QString() };
    lines << inspection.meaning;
    if (!inspection.when.isEmpty())
        lines << QString() << inspection.when;
    if (!inspection.bytes.isEmpty()) {
        lines << QString();
        if (inspection.sysEx)
            lines << QStringLiteral("Bytes: %1, in hex below").arg(inspection.bytes.size());
        else
            lines << BytesText(inspection.bytes);
    }
    SetTextKeepingPlace(*message_, lines.join(QLatin1Char('\n')));
    dumpModel_->SetBytes(inspection.sysEx ? inspection.bytes : QByteArray());
    dump_->setVisible(inspection.sysEx);
    if (inspection.sysEx) {
        // As tall as its lines, up to twelve; a longer dump scrolls.
        const int lines = qBound(1, dumpModel_->rowCount(), 12);
        const int chrome = 2 * dump_->frameWidth() + dump_->horizontalScrollBar()->sizeHint().height();
        dump_->setMaximumHeight(lines * dump_->sizeHintForRow(0) + chrome);
    }
}

void DetailsWindow::ShowTiming(const QStringList& lines)
{
    SetTextKeepingPlace(*timing_, lines.isEmpty() ? QStringLiteral("No device has sent anything yet.") : lines.join(QLatin1Char('\n')));
}

void DetailsWindow::ShowChannels(const QStringList& lines)
{
    SetTextKeepingPlace(*channels_, lines.isEmpty() ? QStringLiteral("No channel message yet.") : lines.join(QLatin1Char('\n')));
}

QString DetailsWindow::MessageText() const
{
    return message_->toPlainText();
}

QString DetailsWindow::TimingText() const
{
    return timing_->toPlainText();
}

QString DetailsWindow::ChannelsText() const
{
    return channels_->toPlainText();
}

bool DetailsWindow::DumpShown() const
{
    return !dump_->isHidden();
}

void DetailsWindow::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    emit Hidden();
}
