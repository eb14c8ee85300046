/*
 * Builds a window that stacks a timeline view over a statistics table, with a row of buttons above
 * them and two read-only text lines below. The constructor makes the widgets, lays them out, then
 * chains their keyboard order. The view and the model do the drawing and counting, while the
 * window supplies the frame around them. Picture asks the view to paint itself into a memory
 * buffer, either as SVG or as PNG. Hiding the window, which is also how a close ends, emits
 * Hidden.
 */
#include "display/TimelineWindow.h"

#include <QBuffer>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QSpinBox>
#include <QSplitter>
#include <QSvgGenerator>
#include <QTreeView>
#include <QVBoxLayout>

#include "display/StatisticsModel.h"
#include "display/TimelineView.h"

namespace {

// The object name lets code find the button without depending on its visible text. With
// auto-default off, Enter would not trigger it by default even inside a dialog.
QPushButton* Button(const QString& text, const QString& name, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

// A read-only line edit, unlike a plain label, takes the keyboard focus, so its text can be
// reached with Tab, read out and copied. One string serves as both object name and accessible
// name.
QLineEdit* SaidLine(const QString& name, QWidget* parent)
{
    auto* line = new QLineEdit(parent);
    line->setObjectName(name);
    line->setAccessibleName(name);
    line->setReadOnly(true);
    return line;
}

} // namespace

TimelineWindow::TimelineWindow(QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("TimelineWindow"));
    SetCaptureName(QString());

    fitAll_ = Button(QStringLiteral("Fit All"), QStringLiteral("FitAll"), this);
    zoomIn_ = Button(QStringLiteral("Zoom In"), QStringLiteral("ZoomIn"), this);
    zoomOut_ = Button(QStringLiteral("Zoom Out"), QStringLiteral("ZoomOut"), this);
    follow_ = Button(QStringLiteral("Follow the Live End"), QStringLiteral("FollowLiveEnd"), this);
    follow_->setCheckable(true);
    savePicture_ = Button(QStringLiteral("Save Picture…"), QStringLiteral("SavePicture"), this);
    stuckSeconds_ = new QSpinBox(this);
    stuckSeconds_->setObjectName(QStringLiteral("StuckSeconds"));
    stuckSeconds_->setAccessibleName(QStringLiteral("A note held longer is stuck, in seconds"));
    // A new spin box holds 0, so setting this range also raises its value to 1.
    stuckSeconds_->setRange(1, 3600);
    stuckSeconds_->setSuffix(QStringLiteral(" s"));
    auto* stuckLabel = new QLabel(QStringLiteral("&Stuck after:"), this);
    // The buddy makes the label's mnemonic, Alt+S, move the focus to the spin box.
    stuckLabel->setBuddy(stuckSeconds_);
    auto* buttons = new QHBoxLayout;
    for (QWidget* button : { static_cast<QWidget*>(fitAll_), static_cast<QWidget*>(zoomIn_), static_cast<QWidget*>(zoomOut_),
             static_cast<QWidget*>(follow_), static_cast<QWidget*>(savePicture_) })
        buttons->addWidget(button);
    buttons->addStretch();
    buttons->addWidget(stuckLabel);
    buttons->addWidget(stuckSeconds_);

    view_ = new TimelineView(this);

    auto* statisticsBox = new QGroupBox(QStringLiteral("Statistics"), this);
    countShown_ = new QCheckBox(QStringLiteral("Count only what the list shows"), statisticsBox);
    countShown_->setObjectName(QStringLiteral("CountShownOnly"));
    progress_ = new QLabel(statisticsBox);
    progress_->setObjectName(QStringLiteral("StatisticsProgress"));
    statistics_ = new StatisticsModel(this);
    table_ = new QTreeView(statisticsBox);
    table_->setObjectName(QStringLiteral("Statistics"));
    table_->setAccessibleName(QStringLiteral("Statistics"));
    table_->setModel(statistics_);
    // Lets the tree take one row's height for all rows instead of measuring each, which holds only
    // while every row is equally tall.
    table_->setUniformRowHeights(true);
    table_->setAlternatingRowColors(true);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->header()->setStretchLastSection(true);
    table_->header()->resizeSection(0, 220);
    // Column 0 has its own width and the last column stretches, so the loop stops before it: with
    // 6 columns it would size 1 to 4.
    for (int column = 1; column < StatisticsModel::kColumns - 1; ++column)
        table_->header()->resizeSection(column, 86);
    auto* statisticsTop = new QHBoxLayout;
    statisticsTop->addWidget(countShown_);
    statisticsTop->addStretch();
    statisticsTop->addWidget(progress_);
    auto* statisticsLayout = new QVBoxLayout(statisticsBox);
    statisticsLayout->addLayout(statisticsTop);
    statisticsLayout->addWidget(table_);

    auto* parts = new QSplitter(Qt::Vertical, this);
    parts->setAccessibleName(QStringLiteral("Timeline and Statistics"));
    parts->addWidget(view_);
    parts->addWidget(statisticsBox);
    // Extra height is shared 3 to 1 when the window grows; the sizes below set only the starting
    // split.
    parts->setStretchFactor(0, 3);
    parts->setStretchFactor(1, 1);
    parts->setSizes({ 470, 200 });
    parts->setChildrenCollapsible(false);
    // Handle 0 is always hidden; handle 1 is the bar before the second widget, so it exists only
    // once both are added.
    parts->handle(1)->setAccessibleName(QStringLiteral("Between Timeline and Statistics"));

    atCursor_ = SaidLine(QStringLiteral("At the cursor"), this);
    measured_ = SaidLine(QStringLiteral("Measured"), this);
    auto* said = new QFormLayout;
    said->addRow(QStringLiteral("At the cursor:"), atCursor_);
    said->addRow(QStringLiteral("Measured:"), measured_);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(parts, 1);
    layout->addLayout(said);
    resize(1100, 780);

    // Each call places its second widget right after its first, so the pairs must stay linked in
    // this order. A new control needs both its neighbours' pairs changed.
    setTabOrder(fitAll_, zoomIn_);
    setTabOrder(zoomIn_, zoomOut_);
    setTabOrder(zoomOut_, follow_);
    setTabOrder(follow_, savePicture_);
    setTabOrder(savePicture_, stuckSeconds_);
    setTabOrder(stuckSeconds_, view_);
    setTabOrder(view_, countShown_);
    setTabOrder(countShown_, table_);
    setTabOrder(table_, atCursor_);
    setTabOrder(atCursor_, measured_);

    // A plain QWidget window, unlike a QDialog, does not close on Escape by itself.
    auto* close = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(close, &QShortcut::activated, this, &QWidget::close);
}

void TimelineWindow::SetCaptureName(const QString& name)
{
    // Screen readers name the frame by its title, as they name the file windows.
    const QString title = name.isEmpty() ? QStringLiteral("Timeline") : QStringLiteral("Timeline — %1").arg(name);
    setWindowTitle(title + QStringLiteral(" — Orvelle MIDI Monitor"));
}

void TimelineWindow::SayProgress(const QString& text)
{
    progress_->setText(text);
}

// The label's text is the only copy kept here, so this returns what SayProgress last set.
QString TimelineWindow::Progress() const
{
    return progress_->text();
}

QByteArray TimelineWindow::Picture(bool svg) const
{
    // A view 250 pixels wide still gives a picture 400 wide; the view works out the height for
    // that width.
    const QSize size = view_->PictureSize(std::max(view_->viewport()->width(), 400));
    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    if (svg) {
        QSvgGenerator picture;
        picture.setOutputDevice(&out);
        picture.setSize(size);
        // Matches the view box to the size, so one painter unit is one picture unit and the
        // drawing scales as a whole.
        picture.setViewBox(QRect(QPoint(0, 0), size));
        picture.setTitle(windowTitle());
        QPainter painter(&picture);
        view_->PaintPicture(painter, size);
        // The generator completes its output when painting ends, so this must come before the
        // bytes are returned.
        painter.end();
        return bytes;
    }
    // The image starts with undefined pixels and has no alpha channel, so PaintPicture has to
    // cover the whole area.
    QImage image(size, QImage::Format_RGB32);
    {
        // The inner scope ends the painter before the image is saved.
        QPainter painter(&image);
        view_->PaintPicture(painter, size);
    }
    // The format is named because a buffer has no file extension to tell it from.
    image.save(&out, "PNG");
    return bytes;
}

// Runs for any hide, not just a close, so a receiver of Hidden cannot take it to mean the window
// was closed.
void TimelineWindow::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    emit Hidden();
}
