#include "app/MainWindow.h"

#include <QAction>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QGroupBox>
#include <QKeySequence>
#include <QLayout>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMoveEvent>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QDir>
#include <QTimer>

#include "about/AboutDialog.h"
#include "app/MonitorApplication.h"
#include "app/PlatformMenus.h"
#include "capture/DataRow.h"
#include "core/DebugLog.h"
#include "display/ShownTitle.h"
#include "display/DataListView.h"
#include "display/DeviceListView.h"
#include "display/NoticeLine.h"
#include "display/StoredPlace.h"
#include "commands/CapturesCommands.h"
#include "files/CaptureFolder.h"
#include "files/LiveCaptureFile.h"
#include "prefs/Preferences.h"
#include "prefs/WindowPlacement.h"

namespace {

const QString kTitle = QStringLiteral("Orvelle MIDI Monitor");
// While the devices are given back to the system.
const QString kInactiveTitle = QStringLiteral("Orvelle MIDI Monitor (Inactive)");
// What the MIDI Inputs list says while it is empty.
const QString kNoDevices = QStringLiteral("No MIDI input device found.");
const QString kDataTitle = QStringLiteral("MIDI Data");

// Places a control by its position in the window's content area, whatever
// group box it sits in.
void PlaceInContent(QWidget* content, QWidget* control, int left, int top, int width, int height)
{
    QWidget* parent = control->parentWidget();
    const QPoint origin = parent == content ? QPoint(left, top) : parent->mapFrom(content, QPoint(left, top));
    control->setGeometry(QRect(origin, QSize(width, height)));
}

// The title bar and borders the window system puts around the window. Before
// the window is first shown they are not known yet; the style's title bar
// height stands in for the title bar then.
QMargins FrameAround(const QWidget& window)
{
    const QRect inner = window.geometry();
    const QRect outer = window.frameGeometry();
    if (outer != inner)
        return { inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(), outer.bottom() - inner.bottom() };
    return { 0, window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window), 0, 0 };
}

} // namespace

MainWindow::MainWindow(PlatformFlavour flavour, Menus& menus, PortMidiThread::Polling polling, WindowPlatform platform)
    : QMainWindow(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                      | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
    , flavour_(flavour)
    , menus_(menus)
    , monitor_(new MidiMonitor(flavour, polling, std::move(platform.countInputDevices), this))
    , watchSetup_(std::move(platform.watchSetup))
{
    spaceBar_ = new SpaceBarCommands(
        options_, [this] { ClearData(); }, [] { QCoreApplication::exit(0); }, std::move(platform.askSpaceKey), this);
    settings_ = std::make_unique<SettingsCommands>(options_);
    // A file opened saves and tells of failures as this window does.
    files_ = new FileOpener(*this, options_, std::move(platform.chooseFilesToOpen), platform.report,
        FileWindow::Platform { platform.chooseFile, platform.report });
    files_->AcceptDrops(*this);
    listWindowPlatform_ = { platform.chooseFile, platform.report };
    CreateControls(platform);
    settings_->Bind(*SpaceClearItem(), *SpaceLongpressExitItem(), ReleaseDevicesItem());
    connect(AboutItem(), &QAction::triggered, this, &MainWindow::ShowAbout);
    spaceBar_->Watch(this, clearButton_);
    if (auto* app = qobject_cast<MonitorApplication*>(QCoreApplication::instance())) {
        connect(app, &MonitorApplication::Activated, this, &MainWindow::OnApplicationActivated);
        connect(app, &MonitorApplication::Deactivated, this, &MainWindow::OnApplicationDeactivated);
    }
}

MainWindow::~MainWindow()
{
    // The windows of opened files and the list windows keep their places in
    // this window's options, and a list window shows its capture: they go first.
    files_->CloseAll();
    for (const QPointer<LiveListWindow>& window : std::as_const(listWindows_))
        delete window.data();
    // The capture file is ended before the capture goes.
    monitor_->Record(nullptr);
    captureFile_.reset();
}

void MainWindow::CreateControls(WindowPlatform& platform)
{
    setObjectName(QStringLiteral("Window1"));
    setWindowTitle(kTitle);
    menus_.InstallOn(menuBar());
    addAction(QuitItem()); // its menu is hidden; the shortcut still quits

    auto* content = new QWidget(this);
    content->setFixedSize(kContentWidth, kContentHeight);
    setCentralWidget(content);
    layout()->setSizeConstraint(QLayout::SetFixedSize); // not resizable

    inputsBox_ = new QGroupBox(QStringLiteral("MIDI Inputs"), content);
    inputsBox_->setObjectName(QStringLiteral("GroupBox1InputDevices"));
    PlaceInContent(content, inputsBox_, 13, 8, 574, 118);

    deviceList_ = new DeviceListView(inputsBox_);
    deviceList_->setObjectName(QStringLiteral("Listbox1_MIDI_Input_Devices"));
    deviceList_->setAccessibleName(QStringLiteral("MIDI Inputs"));
    PlaceInContent(content, deviceList_, 27, 31, 546, 78);
    deviceList_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    deviceList_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    deviceList_->setSelectionMode(QAbstractItemView::SingleSelection);
    deviceList_->setDragDropMode(QAbstractItemView::InternalMove); // rows can be reordered by dragging
    deviceList_->setAttribute(Qt::WA_MacShowFocusRect, false);

    dataBox_ = new QGroupBox(kDataTitle, content);
    dataBox_->setObjectName(QStringLiteral("GroupBox2MIDIData"));
    PlaceInContent(content, dataBox_, 13, 134, 574, 383);

    clearButton_ = new QPushButton(QStringLiteral("Clear"), dataBox_);
    clearButton_->setObjectName(QStringLiteral("PushButton1_Clear_MIDI"));
    clearButton_->setAccessibleName(QStringLiteral("Clear"));
    clearButton_->setAutoDefault(false);
    clearButton_->setDefault(false);
    // A click leaves the keyboard focus where it was, as buttons do on macOS:
    // a focused button is pressed by the space bar, which must stay the
    // lists' and the "Space Clear" option's. Tab still reaches it.
    clearButton_->setFocusPolicy(Qt::TabFocus);
    PlaceInContent(content, clearButton_, 233, 475, 135, 33);
    connect(clearButton_, &QPushButton::clicked, this, [this] { ClearData(); });

    dataList_ = new DataListView(dataBox_);
    dataList_->setObjectName(QStringLiteral("Listbox2_MIDI_Data"));
    dataList_->setAccessibleName(QStringLiteral("MIDI Data"));
    connect(&monitor_->View(), &RowView::Published, this, &MainWindow::ShowDataTitle);
    connect(&monitor_->View(), &RowView::Reset, this, &MainWindow::ShowDataTitle);
    PlaceInContent(content, dataList_, 27, 153, 546, 310);

    // Tab order: the device list, then in the data box the button and the list.
    setTabOrder(deviceList_, clearButton_);
    setTabOrder(clearButton_, dataList_);

    notice_ = new NoticeLine(*dataList_);
    send_ = std::make_unique<SendCommands>(*this, *monitor_, options_, std::move(platform.chooseFileToSend));
    panel_ = std::make_unique<DataListPanel>(*this,
        DataListPanel::Parts { .capture = *monitor_,
            .list = *dataList_,
            .filterOptions = options_,
            .programOptions = options_,
            .chooseFile = std::move(platform.chooseFile),
            .report = std::move(platform.report),
            .commands = LiveCaptureCommands(),
            .deviceList = deviceList_,
            .rescan = [this] { monitor_->Rescan(); },
            .aboutAndQuit = AboutAndQuitItems(*this, *AboutItem(), *QuitItem()),
            .inspectorKeepsPlace = true });

    // After the designed menus, the one added: what the data list's menu holds.
    menuBar()->addMenu(panel_->RightClickMenus().BarMenu());

    connect(monitor_, &MidiMonitor::DeviceListChanged, this, &MainWindow::ShowDeviceList);
    connect(monitor_, &MidiMonitor::ScrollTo, dataList_, &DataListView::ShowNewRow);
    connect(monitor_, &MidiMonitor::RepaintNow, this, qOverload<>(&QWidget::repaint));
}

void MainWindow::ShowAbout()
{
    if (!about_)
        about_ = new AboutDialog(this, flavour_);
    about_->show();
    about_->raise();
    about_->activateWindow();
}

void MainWindow::ShowDataTitle()
{
    dataBox_->setTitle(ShownTitle(kDataTitle, monitor_->View()));
}

CaptureCommands MainWindow::LiveCaptureCommands()
{
    return { .open = [this](QWidget* over) { files_->Ask(over); },
        .newListWindow = [this] { NewListWindow(); },
        .captures = [this] { ShowCaptures(); },
        .captureFile = [this] { return CaptureFileNow(); },
        .paused = [this] { return monitor_->Paused(); },
        .setPaused = [this](bool paused) { SetPaused(paused); },
        .send = [this](const DataListView& list) { send_->Open(list); } };
}

LiveListWindow* MainWindow::NewListWindow()
{
    auto* window = new LiveListWindow(*monitor_, options_, LiveCaptureCommands(), [this] { ClearData(); }, listWindowPlatform_);
    files_->AcceptDrops(*window);
    // This window's filter decides whether active sensing is read at all.
    connect(&panel_->Filter(), &FilterOptions::Changed, window, [window] { window->Filter().Apply(); });
    const QList<LiveListWindow*> open = ListWindows();
    if (open.isEmpty())
        window->Place(*this);
    else
        CascadeAddedWindow(*window, *open.last());
    window->show();
    window->raise();
    window->activateWindow();
    listWindows_.removeIf([](const QPointer<LiveListWindow>& closed) { return closed.isNull(); });
    listWindows_ << window;
    return window;
}

QList<LiveListWindow*> MainWindow::ListWindows() const
{
    QList<LiveListWindow*> open;
    for (const QPointer<LiveListWindow>& window : listWindows_) {
        if (window && window->isVisible()) // one closed is deleted later
            open << window.data();
    }
    return open;
}

void MainWindow::ClearData()
{
    monitor_->Clear();
}

void MainWindow::ShowDeviceList(const QStringList& shown)
{
    deviceList_->clear();
    deviceList_->addItems(shown);
}

void MainWindow::Open()
{
    const QString hint = SetupWatcher::MissingServiceHint();
    deviceList_->SetEmptyText(hint.isEmpty() ? kNoDevices : kNoDevices + QLatin1Char('\n') + hint);
    OpenSetupClient();
    LayoutStep();
    RestoreStoredOptionsAndPlacement();
    StartCaptureFile();
}

void MainWindow::StartCaptureFile()
{
    captureFolder_ = std::make_unique<CaptureFolder>(QDir(Preferences::FolderFor(flavour_)).filePath(QStringLiteral("Captures")));
    captureFile_ = std::make_unique<LiveCaptureFile>([this](const CaptureClock& started) { return captureFolder_->NewCapture(started); },
        monitor_->Rows(), [this] { return *monitor_->Started(); });
    // Found before this run's own capture begins: every capture left open is one a crash left.
    const QStringList leftOpen = captureFolder_->LeftOpen({});
    monitor_->Record(&captureFile_->Writer());
    captureFile_->Start();
    connect(&monitor_->View(), &RowView::Published, this, &MainWindow::OnPublished);
    connect(&monitor_->View(), &RowView::Reset, this, &MainWindow::OnPublished);
    captures_ = new CapturesCommands(*this, options_,
        { captureFolder_->Path(), [this] { return captureFile_->Path(); }, [this](const QStringList& paths) { files_->Open(paths, this); }, {} });
    captures_->KeepWhatTheOptionsSay();
    if (!leftOpen.isEmpty())
        QTimer::singleShot(0, this, [this, leftOpen] { files_->OpenRecovered(leftOpen); });
}

void MainWindow::OnPublished()
{
    captureFile_->Published();
    ShowNotice();
}

void MainWindow::ShowNotice()
{
    QStringList lines;
    if (pausedAt_)
        lines << QStringLiteral("Capture is paused: messages that arrive are not kept (\"Pause Capture\" again to go on).");
    const QString failure = captureFile_ ? captureFile_->Failure() : QString();
    if (!failure.isEmpty())
        lines << QStringLiteral("The capture file could not be written (%1): the capture goes on in memory, and what was written is kept.")
                     .arg(failure);
    notice_->Say(lines.join(QLatin1Char('\n')));
}

void MainWindow::ShowCaptures()
{
    if (captures_)
        captures_->ShowWindow();
}

void MainWindow::SetPaused(bool paused)
{
    if (paused == pausedAt_.has_value())
        return;
    monitor_->SetPaused(paused);
    if (paused) {
        pausedAt_ = CaptureClock::Now(MidiMonitor::Now());
    } else {
        // The file marks the gap with its length.
        if (captureFile_)
            captureFile_->Writer().Paused({ pausedAt_->startedMs, pausedAt_->clockAtStart, MidiMonitor::Now() - pausedAt_->clockAtStart, 0 });
        pausedAt_.reset();
    }
    ShowNotice();
}

QString MainWindow::CaptureFileNow()
{
    if (!captureFile_)
        return {};
    captureFile_->Writer().WaitUntilWritten();
    return captureFile_->Path();
}

void MainWindow::OpenSetupClient()
{
    if (flavour_ != PlatformFlavour::Mac)
        return;
    // Without a MIDI service to register with, the first scan alone builds the device list.
    watcher_ = watchSetup_([this] { monitor_->SetupChanged(); });
    if (watcher_)
        watcher_->Register(QLatin1String(SetupWatcher::kClientName));
}

void MainWindow::ReleaseDevices()
{
    setWindowTitle(kInactiveTitle);
    monitor_->Release();
}

void MainWindow::ReacquireDevices()
{
    setWindowTitle(kTitle);
    monitor_->Reacquire();
}

void MainWindow::OnApplicationActivated()
{
    if (flavour_ == PlatformFlavour::Windows && options_.ReleaseDevices())
        ReacquireDevices();
}

void MainWindow::OnApplicationDeactivated()
{
    if (flavour_ == PlatformFlavour::Windows && options_.ReleaseDevices())
        ReleaseDevices();
}

void MainWindow::LayoutStep()
{
    if (flavour_ != PlatformFlavour::Mac)
        return;
    // Lists sit a little lower inside their group boxes on macOS.
    deviceList_->setGeometry(deviceList_->geometry().adjusted(0, 7, 0, 1));
    dataList_->setGeometry(dataList_->geometry().adjusted(0, 13, 0, 0));
}

// The options and the window's place, as the previous run left them.
void MainWindow::RestoreStoredOptionsAndPlacement()
{
    const bool fileIsNew = options_.Open(flavour_);
    options_.RestoreSpaceBarOptions();
    options_.RestoreListMenuOptions();
    panel_->ApplyOptions();

    const Options::Position stored = options_.StoredPosition();
    const QSize screenSize = QGuiApplication::screens().first()->geometry().size();
    layout()->activate(); // the fixed size (content and menu bar) is set now, not at the first show
    const Placement place = PlaceWindow(stored.x, stored.y, screenSize, size(), FrameAround(*this));
    setGeometry(QRect(QPoint(static_cast<int>(place.x), static_cast<int>(place.y)), size()));
    lastPosition_ = geometry().topLeft();

    DebugLog(QStringLiteral("screen_size_x: ") + QString::number(screenSize.width()));
    DebugLog(QStringLiteral("screen_size_y: ") + QString::number(screenSize.height()));
    DebugLog(QStringLiteral("window position x: ") + QString::number(geometry().x()));
    DebugLog(QStringLiteral("window position y: ") + QString::number(geometry().y()));

    if (flavour_ == PlatformFlavour::Windows)
        options_.RestoreReleaseDevices(fileIsNew);
    settings_->ShowOptions();
    panel_->RightClickMenus().Refresh();
}

void MainWindow::moveEvent(QMoveEvent* event)
{
    QMainWindow::moveEvent(event);
    // Placing and showing the window raise moves of their own, to where it
    // already is; only a change of place once it is on the screen is stored.
    if (!isVisible() || geometry().topLeft() == lastPosition_)
        return;
    lastPosition_ = geometry().topLeft();
    options_.StorePosition(geometry().x(), geometry().y());
}
