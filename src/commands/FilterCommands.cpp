#include "commands/FilterCommands.h"

#include <QAction>
#include <QKeySequence>
#include <QWidget>

#include "capture/Capture.h"
#include "capture/CapturedRows.h"
#include "capture/RowView.h"
#include "commands/FilterOptions.h"
#include "commands/WindowKeys.h"
#include "display/DataListView.h"
#include "display/FilterWindow.h"
#include "display/StoredPlace.h"

FilterCommands::FilterCommands(QWidget& window, Capture& capture, DataListView& dataList, FilterOptions& filter)
    : QObject(&window)
    , capture_(capture)
    , dataList_(dataList)
    , filter_(filter)
{
    window_ = new FilterWindow(&window);
    filterItem_ = new QAction(QStringLiteral("Filter…"), this);
    filterItem_->setObjectName(QStringLiteral("FilterShortcut"));
    GiveWindowKeys(*filterItem_, QKeySequence(Qt::CTRL | Qt::Key_L), window);
    window_->addAction(filterItem_);
    connect(filterItem_, &QAction::triggered, this, &FilterCommands::ShowWindow);
    resetItem_ = new QAction(QStringLiteral("Reset Filter"), this);
    resetItem_->setObjectName(QStringLiteral("ResetFilter"));
    connect(resetItem_, &QAction::triggered, this, &FilterCommands::Reset);

    connect(window_, &FilterWindow::FilterChosen, this, &FilterCommands::Choose);
    connect(window_, &FilterWindow::ResetChosen, this, &FilterCommands::Reset);
    connect(&filter_, &FilterOptions::Changed, this, &FilterCommands::RefreshWindow);
    // A device heard for the first time gets its box.
    connect(&capture_.View(), &RowView::Published, this, [this] {
        if (window_->isVisible() && capture_.Rows().DeviceCount() != devicesShown_)
            RefreshWindow();
    });
}

void FilterCommands::ShowWindow()
{
    RefreshWindow();
    if (!placed_ && window_->parentWidget())
        PlaceAddedWindow(*window_, std::nullopt, *window_->parentWidget());
    placed_ = true;
    window_->show();
    window_->raise();
    window_->activateWindow();
}

void FilterCommands::RefreshWindow()
{
    const CapturedRows& rows = capture_.Rows();
    QStringList devices;
    for (int device = 0; device < rows.DeviceCount(); ++device)
        devices << rows.DeviceLabel(static_cast<uint32_t>(device));
    devicesShown_ = rows.DeviceCount();
    window_->Show(filter_.Filter(), devices, !filter_.IsHidden(FilterOptions::Kind::ActiveSensing));
}

void FilterCommands::Choose(const ViewFilter& filter)
{
    KeepingTheChosenRow([&] { filter_.SetFilter(filter); });
}

void FilterCommands::SetHidden(FilterOptions::Kind kind, bool hidden)
{
    KeepingTheChosenRow([&] { filter_.SetHidden(kind, hidden); });
}

void FilterCommands::KeepingTheChosenRow(const std::function<void()>& change)
{
    const RowView& view = capture_.View();
    const int selected = dataList_.SelectedRow();
    const int captured = selected >= 0 && selected < view.Count() ? view.CapturedIndex(selected) : -1;
    change();
    if (captured < 0)
        return;
    if (const auto again = view.ViewRowOf(captured))
        dataList_.ChooseRow(*again);
}

void FilterCommands::Reset()
{
    Choose(ViewFilter {});
}
