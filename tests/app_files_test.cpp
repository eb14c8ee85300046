// MIDI files in the application: what the live window shows, saved as a
// MIDI file and opened again (from "Open…", the command line's list or a
// drop), shows in a window of its own whose inspector and filter are its own
// business; a file that cannot be read is said, with its name.

#include <QAccessible>
#include <QCoreApplication>
#include <QAbstractItemModel>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QMimeData>
#include <QPointer>
#include <QScreen>
#include <QSplitterHandle>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

#include "RowTexts.h"
#include "WindowFixtures.h"
#include "app/CommandLine.h"
#include "app/FileOpener.h"
#include "app/FileWindow.h"
#include "capture/StoredCapture.h"
#include "commands/CapturesCommands.h"
#include "commands/DetailsCommands.h"
#include "commands/FilterOptions.h"
#include "display/DataListView.h"
#include "display/CapturesWindow.h"
#include "display/DetailsWindow.h"
#include "display/FilterWindow.h"
#include "display/FindWindow.h"
#include "display/StoredPlace.h"

namespace {

class FilesTest : public WindowDisplayTickTest {
protected:
    void SetUp() override
    {
        WindowDisplayTickTest::SetUp();
        StartWindow({ "Keys" });
        Send("Keys", { 0x90, 0x3C, 0x64, 0x91, 0x40, 0x50, 0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7, 0x81, 0x40, 0x00 });
        Tick();
        ASSERT_EQ(List().Count(), 8);
        path = folder.filePath("capture.mid");
        ASSERT_EQ(window->Saving().SaveMidiFileTo(path), "");
    }
    static QStringList Rows(const RowView& view) { return RowTexts(view); }

    QTemporaryDir folder;
    QString path;
};

TEST_F(FilesTest, ASavedCaptureOpensInAWindowOfItsOwnWithTheSameRows)
{
    ASSERT_EQ(window->Files().Open({ path }, window.get()), 1);
    ASSERT_EQ(window->Files().Windows().size(), 1);
    FileWindow& opened = *window->Files().Windows().first();
    EXPECT_TRUE(opened.isVisible());
    EXPECT_EQ(opened.windowTitle(), "capture.mid — Orvelle MIDI Monitor");
    EXPECT_EQ(opened.DataList()->accessibleName(), "MIDI Data of capture.mid");
    EXPECT_EQ(Rows(opened.Capture().View()), Rows(List()));
    EXPECT_EQ(opened.DataList()->model()->rowCount(), 8) << "the list shows them";

    // Its filter is its own: the live list still shows everything.
    ViewFilter filter;
    filter.SetChannelHidden(1, true);
    opened.Filter().SetFilter(filter);
    EXPECT_EQ(opened.Capture().View().Count(), 7);
    EXPECT_EQ(opened.DataBox()->title(), "MIDI Data (showing 7 of 8)");
    EXPECT_EQ(List().Count(), 8);
    EXPECT_EQ(window->DataBox()->title(), "MIDI Data");

    // Its inspector reads its rows, and the live window monitors on.
    opened.Inspecting().Inspect(0);
    EXPECT_TRUE(opened.Inspecting().Window().isVisible());
    const QString inspected = opened.Inspecting().Window().MessageText();
    EXPECT_TRUE(inspected.contains("Note On")) << inspected.toStdString();
    EXPECT_TRUE(inspected.contains(QStringLiteral("When: %1 (ms of the file's own time)").arg(opened.Capture().Rows().Row(0).when)))
        << "its times are the file's: " << inspected.toStdString();
    window->Inspecting().Inspect(0);
    EXPECT_TRUE(window->Inspecting().Window().MessageText().contains("(ms of the program's clock)")) << "the live list's are the program's";
    Send("Keys", { 0x90, 0x3E, 0x64 });
    Tick();
    EXPECT_GT(List().Count(), 8);
    EXPECT_EQ(opened.Capture().View().CapturedCount(), 8);

    // Where it was left is kept for the next file.
    opened.setGeometry(QRect(200, 150, 500, 400));
    opened.close();
    EXPECT_EQ(window->UserOptions().FileWindowGeometry(), opened.geometry());
}

// A screen reader meets each added window as a frame named by its title (Qt
// reads a plain widget made a window as a "filler"), and names the controls
// that have no text of their own.
TEST_F(FilesTest, AddedWindowsAreFramesNamedByTheirTitles)
{
    ASSERT_EQ(window->Files().Open({ path }, window.get()), 1);
    window->Inspecting().Inspect(0);
    window->FilterWindow().ShowWindow();
    window->Finding().FindItem()->trigger();
    std::vector<QWidget*> windows { &window->Inspecting().Window(), &window->FilterWindow().Window(), &window->Finding().Window(),
        window->Files().Windows().first(), window->NewListWindow() };
    if (window->Captures()) {
        window->Captures()->ShowWindow();
        windows.push_back(&window->Captures()->Window());
    }
    for (QWidget* added : windows) {
        QAccessibleInterface* frame = QAccessible::queryAccessibleInterface(added);
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->role(), QAccessible::Window) << added->windowTitle().toStdString();
        EXPECT_EQ(frame->text(QAccessible::Name), added->windowTitle());
    }
    QAccessibleInterface* main = QAccessible::queryAccessibleInterface(window.get());
    EXPECT_EQ(main->role(), QAccessible::Window) << "the designed window as it was";

    const auto unnamed = [](QWidget* root) {
        QStringList found;
        for (QWidget* child : root->findChildren<QWidget*>()) {
            QAccessibleInterface* face = QAccessible::queryAccessibleInterface(child);
            const bool wantsName = face && (face->role() == QAccessible::PushButton || face->role() == QAccessible::Grip
                || face->role() == QAccessible::Splitter || qobject_cast<QSplitterHandle*>(child));
            if (wantsName && face->text(QAccessible::Name).isEmpty())
                found << QString::fromLatin1(child->metaObject()->className());
        }
        return found;
    };
    EXPECT_EQ(unnamed(&window->Finding().Window()), QStringList()) << "Find's clear button";
    EXPECT_EQ(unnamed(&window->Inspecting().Window()), QStringList()) << "the inspector's splitter handles";
}

// A file's inspector opens beside its window, not where the live window's
// inspector was left (over the file's columns), and leaves that place alone.
TEST_F(FilesTest, AFilesInspectorOpensBesideItsWindowAndKeepsNoPlace)
{
    const QRect liveInspector(300, 300, 400, 500);
    window->UserOptions().StoreInspectorGeometry(liveInspector);
    ASSERT_EQ(window->Files().Open({ path }, window.get()), 1);
    FileWindow& opened = *window->Files().Windows().first();
    opened.Inspecting().Inspect(0);
    const QWidget& inspector = opened.Inspecting().Window();
    ASSERT_TRUE(inspector.isVisible());
    EXPECT_NE(inspector.geometry(), liveInspector);
    const QRect room = opened.screen()->availableGeometry();
    const QPoint beside = PlaceBeside(opened.frameGeometry(), inspector.frameGeometry().size(), room).topLeft();
    EXPECT_LE((inspector.frameGeometry().topLeft() - beside).manhattanLength(), 8) << "by the rule for added windows, from the file's window";
    opened.Inspecting().Window().close();
    EXPECT_EQ(window->UserOptions().InspectorGeometry(), liveInspector) << "the live inspector's place is its own";
}

TEST_F(FilesTest, AFileWindowLeftOpenEndsWithTheProgramsWindow)
{
    ASSERT_EQ(window->Files().Open({ path }, window.get()), 1);
    QPointer<FileWindow> opened = window->Files().Windows().first();
    opened->Inspecting().Inspect(0); // its inspector keeps its place in the program's options as it goes
    EndProgram(window);
    EXPECT_TRUE(opened.isNull());
}

TEST_F(FilesTest, AFileDroppedOnTheWindowOpens)
{
    QMimeData data;
    data.setUrls({ QUrl::fromLocalFile(path) });
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window.get(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window.get(), &drop);
    ASSERT_EQ(window->Files().Windows().size(), 1);
    EXPECT_EQ(window->Files().Windows().first()->Path(), QFileInfo(path).absoluteFilePath());
}

TEST_F(FilesTest, AFileThatCannotBeReadIsSaidAndNothingOpens)
{
    const QString bad = folder.filePath("notes.mid");
    QFile file(bad);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("MThd\x00\x00\x00\x06\x00\x01\x00\x02\x00\x60", 14);
    file.close();
    QStringList said;
    FileOpener opener(*window, window->UserOptions(), [&](QWidget*, const QString&) { return QStringList { bad, path }; },
        [&](QWidget*, const QString& title, const QString& text) { said << title + ": " + text; });
    opener.Ask(window.get());
    EXPECT_EQ(said, QStringList({ "Open…: notes.mid could not be opened: its header names 2 tracks, but it holds 0." }));
    ASSERT_EQ(opener.Windows().size(), 1) << "the other file chosen opens";
    EXPECT_EQ(opener.Windows().first()->Path(), QFileInfo(path).absoluteFilePath());
}

TEST(CommandLineFiles, TheArgumentsLeftAreFilesToOpen)
{
    EXPECT_EQ(FilesToOpen({ "kestrapod", "a.mid", "-style", "b.syx", "--", "-odd.mid" }), QStringList({ "a.mid", "b.syx", "-odd.mid" }));
    EXPECT_EQ(FilesToOpen({ "kestrapod" }), QStringList());
}

TEST(CommandLineRequests, PrintAndCaptureTakeTheirFileAndWhatGoesWithThem)
{
    using What = CommandLineRequest::What;
    struct Case {
        QStringList arguments;
        What what;
        QString file;
        bool timeOfDay;
        std::optional<int> durationMs;
    };
    const Case cases[] = {
        { { "kestrapod", "a.kcap", "-style", "fusion" }, What::Window, "", false, {} },
        { { "kestrapod", "--print", "a.kcap" }, What::Print, "a.kcap", false, {} },
        { { "kestrapod", "--print=a b.mid", "--time-of-day" }, What::Print, "a b.mid", true, {} },
        { { "kestrapod", "--capture", "rig.kcap" }, What::Capture, "rig.kcap", false, {} },
        { { "kestrapod", "--capture", "rig.kcap", "--duration", "2.5" }, What::Capture, "rig.kcap", false, 2500 },
        { { "kestrapod", "--help", "--capture", "x" }, What::Help, "", false, {} },
        { { "kestrapod", "--print", "a", "--capture", "b" }, What::Wrong, "", false, {} },
        { { "kestrapod", "--time-of-day", "a.kcap" }, What::Wrong, "", false, {} },
        { { "kestrapod", "--duration", "5" }, What::Wrong, "", false, {} },
        { { "kestrapod", "--capture", "rig.kcap", "--duration", "0" }, What::Wrong, "", false, {} },
        { { "kestrapod", "--capture", "rig.kcap", "--duration", "soon" }, What::Wrong, "", false, {} },
        { { "kestrapod", "--capture", "rig.kcap", "--duration", "1e12" }, What::Wrong, "", false, {} },
        { { "kestrapod", "--print" }, What::Wrong, "", false, {} },
        // Qt's own options are Qt's; any other is a slip, not a file.
        { { "kestrapod", "-platform", "offscreen", "--reverse", "-stylesheet=a.qss", "a.mid" }, What::Window, "", false, {} },
        { { "kestrapod", "--bogus" }, What::Wrong, "", false, {} },
        { { "kestrapod", "-x", "a.mid" }, What::Wrong, "", false, {} },
        { { "kestrapod", "--capture", "rig.kcap", "--durations=3" }, What::Wrong, "", false, {} },
    };
    for (const Case& expected : cases) {
        const CommandLineRequest request = ReadCommandLine(expected.arguments);
        const std::string line = expected.arguments.join(' ').toStdString();
        EXPECT_EQ(request.what, expected.what) << line;
        if (expected.what == What::Wrong) {
            EXPECT_FALSE(request.wrong.isEmpty()) << line;
            continue;
        }
        EXPECT_EQ(request.file, expected.file) << line;
        EXPECT_EQ(request.timeOfDay, expected.timeOfDay) << line;
        EXPECT_EQ(request.durationMs, expected.durationMs) << line;
        EXPECT_TRUE(request.wrong.isEmpty()) << line << ": " << request.wrong.toStdString();
    }
    EXPECT_TRUE(ReadCommandLine({ "kestrapod", "--help" }).helpText.contains("--capture <FILE>"));
    EXPECT_EQ(ReadCommandLine({ "kestrapod", "-h" }).what, What::Help);
    EXPECT_EQ(ReadCommandLine({ "kestrapod", "-v" }).what, What::Version);
    EXPECT_EQ(ReadCommandLine({ "kestrapod", "--bogus" }).wrong, "There is no option --bogus.");
}

} // namespace
