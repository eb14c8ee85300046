/*
 * Builds the commands behind one data list and keeps them for as long as the panel lives. The
 * constructor gives the list its model first, then makes the filter, saves, inspector and
 * timeline, and last the menus, which take references to the others. Members are destroyed in
 * reverse order, so the menus go before the objects they call.
 */
#include "app/DataListPanel.h"

#include "app/ListMenus.h"
#include "capture/Capture.h"
#include "capture/DataRow.h"
#include "capture/RowView.h"
#include "commands/DetailsCommands.h"
#include "commands/FilterCommands.h"
#include "commands/FilterOptions.h"
#include "commands/FindCommands.h"
#include "commands/ListOptions.h"
#include "commands/TimelineCommands.h"
#include "display/DataListModel.h"
#include "display/DataListView.h"

DataListPanel::DataListPanel(QWidget& window, Parts parts)
{
    DataListView& list = parts.list;
    // The model must be in place before the menus are built, as ListMenus connects to the model
    // the list has at that moment.
    list.setModel(new DataListModel(parts.capture.View(), &list));
    // "SysEx start byte:240" must not be cut short where the font is wider
    // than the one the widths were chosen for, nor a sharp's note name in
    // Data 1 ("56 (G# 4)"), which takes what it needs from Data 2's numbers.
    list.FitColumnToTexts(2, EventColumnTexts(), 1);
    list.FitColumnToTexts(4, DataOneColumnTexts(), 5);
    list.ShowNewRowsBar();

    filter_ = std::make_unique<FilterOptions>(parts.capture, parts.filterOptions);
    listOptions_ = std::make_unique<ListOptions>(parts.programOptions, list);
    save_ = std::make_unique<SaveCommands>(parts.capture.View(), &parts.programOptions, std::move(parts.chooseFile), std::move(parts.report));
    // Binds to the capture itself, not to the local parts, which end with this constructor.
    save_->SetStarted([&capture = parts.capture] { return capture.Started(); });
    inspect_ = std::make_unique<DetailsCommands>(window, parts.capture, list, parts.inspectorKeepsPlace ? &parts.programOptions : nullptr);
    timeline_ = std::make_unique<TimelineCommands>(window, parts.capture, list, *inspect_, *save_, parts.programOptions, parts.captureName, parts.live);
    filterWindow_ = new FilterCommands(window, parts.capture, list, *filter_);
    find_ = new FindCommands(window, parts.capture, list);
    listMenus_ = std::make_unique<ListMenus>(window, parts.deviceList, list,
        DataListCommands { *filter_, *filterWindow_, *find_, *listOptions_, *save_, *inspect_, std::move(parts.commands), timeline_.get() },
        parts.rescan,
        parts.aboutAndQuit);
}

// Defined here because unique_ptr needs the complete types, which the header only declares.
DataListPanel::~DataListPanel() = default;

void DataListPanel::ApplyOptions()
{
    // The menus are refreshed last, once the filter and the list options have taken the stored
    // values.
    filter_->Apply();
    listOptions_->Apply();
    listMenus_->Refresh();
}
