/*
 * Sets up a list window in two stages: the constructor makes the box, the list, its notice line
 * and the Close key, and ShowCapture then attaches a capture and builds the panel of commands.
 * Until ShowCapture has run, capture_ and panel_ are null, so neither ShowTitle nor the accessors
 * that go through the panel may be called.
 */
#include "app/ListWindow.h"

#include <QAction>
#include <QGroupBox>
#include <QKeySequence>
#include <QVBoxLayout>

#include "capture/Capture.h"
#include "capture/RowView.h"
#include "commands/WindowKeys.h"
#include "display/DataListView.h"
#include "display/NoticeLine.h"
#include "display/ShownTitle.h"

namespace {
const QString kDataTitle = QStringLiteral("MIDI Data");
} // namespace

ListWindow::ListWindow(const QString& title, const QString& name, const QString& listName)
    : QWidget(nullptr, Qt::Window)
{
    setObjectName(name + QStringLiteral("Window"));
    // Qt frees the window on closing, so it must be made with new, and a pointer kept to it needs
    // a guard such as QPointer.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("%1 — Orvelle MIDI Monitor").arg(title));
    resize(640, 560);

    auto* layout = new QVBoxLayout(this);
    dataBox_ = new QGroupBox(kDataTitle, this);
    dataBox_->setObjectName(name + QStringLiteral("Data"));
    layout->addWidget(dataBox_);
    boxLayout_ = new QVBoxLayout(dataBox_);
    dataList_ = new DataListView(dataBox_);
    dataList_->setObjectName(name + QStringLiteral("DataList"));
    dataList_->setAccessibleName(listName);
    boxLayout_->addWidget(dataList_);
    notice_ = new NoticeLine(*dataList_);

    auto* close = new QAction(QStringLiteral("Close"), this);
    GiveWindowKeys(*close, QKeySequence(Qt::CTRL | Qt::Key_W), *this);
    connect(close, &QAction::triggered, this, &QWidget::close);
}

ListWindow::~ListWindow() = default;

void ListWindow::ShowCapture(DataListPanel::Parts parts)
{
    // Taken before `parts` is moved into the panel below; ShowTitle reads it on each signal.
    capture_ = &parts.capture;
    connect(&capture_->View(), &RowView::Reset, this, &ListWindow::ShowTitle);
    connect(&capture_->View(), &RowView::Published, this, &ListWindow::ShowTitle);
    panel_ = std::make_unique<DataListPanel>(*this, std::move(parts));
    panel_->ApplyOptions();
    ShowTitle();
}

void ListWindow::ShowTitle()
{
    dataBox_->setTitle(ShownTitle(kDataTitle, capture_->View()));
}
