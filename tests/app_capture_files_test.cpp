// The live capture as a file, in the application: it is written to the
// Captures folder as it arrives and a Clear begins the next; a capture a
// crash left open opens at the next start in a window titled "(recovered)",
// asking nothing; Pause Capture keeps nothing and says so; Save Capture As…
// copies it; the Captures window lists, deletes and keeps them.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "RowTexts.h"
#include "WindowFixtures.h"
#include "app/FileOpener.h"
#include "app/FileWindow.h"
#include "capture/StoredCapture.h"
#include "commands/CapturesCommands.h"
#include "display/CapturesWindow.h"
#include "display/NoticeLine.h"
#include "files/CaptureFileReader.h"
#include "files/CaptureFolder.h"
#include "files/LiveCaptureFile.h"
#include "files/OpenedFile.h"
#include "prefs/Options.h"

namespace {

class CaptureFilesTest : public WindowDisplayTickTest {
protected:
    void SetUp() override
    {
        WindowDisplayTickTest::SetUp();
        StartWindow({ "Keys" });
    }
    QString Folder() const { return window->CapturesFolder()->Path(); }
    QStringList Files() const { return QDir(Folder()).entryList({ "*.kcap" }, QDir::Files, QDir::Name); }
    static QStringList Rows(const RowView& view) { return RowTexts(view); }
    // The capture's file as written up to now, opened.
    OpenedCapture OpenedNow() { return OpenFileAsCapture(window->CaptureFileNow()); }
};

TEST_F(CaptureFilesTest, TheCaptureIsWrittenAsItArrivesAndAClearBeginsTheNextFile)
{
    window->CaptureFileNow(); // the writer's thread creates the file
    ASSERT_EQ(Files().size(), 1) << "a file from the start";
    EXPECT_EQ(QFileInfo(window->CaptureFile()->Path()).dir().dirName(), "Captures");
    EXPECT_EQ(QFileInfo(window->CaptureFile()->Path()).dir().absolutePath(), QFileInfo(RunFolder() + "/data/com.orvelle.kestrapod/Captures").absoluteFilePath())
        << "beside Preferences.db";
    Send("Keys", { 0x90, 0x3C, 0x64, 0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7, 0x80, 0x3C, 0x00 });
    Tick();
    OpenedCapture written = OpenedNow();
    ASSERT_TRUE(written.capture) << written.error.toStdString();
    EXPECT_EQ(Rows(written.capture->View()), Rows(List()));
    EXPECT_FALSE(written.closed) << "still being written";

    const QString first = window->CaptureFile()->Path();
    window->ClearData();
    Send("Keys", { 0xB0, 0x07, 0x40 });
    Tick();
    window->CaptureFileNow();
    EXPECT_EQ(Files().size(), 2);
    EXPECT_NE(window->CaptureFile()->Path(), first);
    EXPECT_TRUE(CaptureFileReader::Summarize(first)->closed) << "a Clear ends the capture's file";
    EXPECT_EQ(Rows(OpenedNow().capture->View()), Rows(List())) << "the next file holds what came after";
}

TEST_F(CaptureFilesTest, ACaptureACrashLeftOpenOpensAtTheNextStartAskingNothing)
{
    Send("Keys", { 0x90, 0x3C, 0x64, 0x80, 0x3C, 0x00 });
    Tick();
    const QStringList rows = Rows(List());
    // As a crash leaves a capture: its file as written up to now, with no end.
    const QString crashed = QDir(Folder()).filePath("Capture crashed.kcap");
    ASSERT_TRUE(QFile::copy(window->CaptureFileNow(), crashed));

    RestartProgram(window, kMacDescription);
    QCoreApplication::processEvents(); // the recovered windows open once the event loop runs
    ASSERT_EQ(window->Files().Windows().size(), 1);
    FileWindow& recovered = *window->Files().Windows().first();
    EXPECT_EQ(recovered.windowTitle(), QFileInfo(crashed).fileName() + " (recovered) — Orvelle MIDI Monitor");
    EXPECT_EQ(Rows(recovered.Capture().View()), rows);
    EXPECT_TRUE(recovered.Notice().text().contains("not closed")) << recovered.Notice().text().toStdString();
    EXPECT_TRUE(CaptureFileReader::Summarize(crashed)->closed) << "ended, so that it is not found again";

    RestartProgram(window, kMacDescription);
    QCoreApplication::processEvents();
    EXPECT_TRUE(window->Files().Windows().isEmpty()) << "found once only";
}

TEST_F(CaptureFilesTest, PausedNothingIsKeptTheListSaysSoAndTheFileMarksTheGap)
{
    Send("Keys", { 0x90, 0x3C, 0x64 });
    Tick();
    window->SetPaused(true);
    EXPECT_TRUE(window->Notice().isVisible());
    EXPECT_TRUE(window->Notice().text().startsWith("Capture is paused")) << window->Notice().text().toStdString();
    Send("Keys", { 0x90, 0x3E, 0x64, 0xB0, 0x07, 0x10 });
    Tick();
    EXPECT_EQ(List().Count(), 1) << "nothing kept while paused";
    window->SetPaused(false);
    EXPECT_FALSE(window->Notice().isVisible());
    Send("Keys", { 0x80, 0x3C, 0x00 });
    Tick();
    const QStringList events = Rows(List());
    ASSERT_EQ(events.size(), 2) << events.join('\n').toStdString();
    EXPECT_TRUE(events[1].contains("Note Off"));
    QString error;
    const auto reader = CaptureFileReader::Open(window->CaptureFileNow(), error);
    ASSERT_TRUE(reader) << error.toStdString();
    ASSERT_EQ(reader->Pauses().size(), 1u);
    EXPECT_EQ(reader->Pauses().front().nextMessage, 1u) << "the gap is after the first message";
    EXPECT_GE(reader->Pauses().front().lengthMs, 0);
}

TEST_F(CaptureFilesTest, SaveCaptureAsCopiesItWholeAndEnded)
{
    Send("Keys", { 0x90, 0x3C, 0x64, 0xF0, 0x43, 0x10, 0xF7 });
    Tick();
    QTemporaryDir saves;
    const QString copy = saves.filePath("copy.kcap");
    EXPECT_EQ(window->Saving().SaveCaptureTo(copy, window->CaptureFileNow()), "");
    const OpenedCapture opened = OpenFileAsCapture(copy);
    ASSERT_TRUE(opened.capture) << opened.error.toStdString();
    EXPECT_TRUE(opened.closed);
    EXPECT_EQ(Rows(opened.capture->View()), Rows(List()));
}

TEST_F(CaptureFilesTest, TheCapturesWindowListsDeletesAndKeepsWhatTheOptionsSay)
{
    // Three earlier captures, made the way the program makes them.
    for (int k = 0; k < 3; ++k) {
        window->ClearData();
        Send("Keys", { 0x90, static_cast<uint8_t>(0x3C + k), 0x64 });
        Tick();
    }
    window->CaptureFileNow();
    ASSERT_EQ(Files().size(), 4);
    window->ShowCaptures();
    CapturesWindow& shown = window->Captures()->Window();
    EXPECT_TRUE(shown.isVisible());
    EXPECT_EQ(shown.windowTitle(), "Captures");
    ASSERT_EQ(shown.List()->topLevelItemCount(), 4);
    EXPECT_EQ(shown.List()->topLevelItem(0)->text(5), "being written") << "the newest first, the live one";
    EXPECT_EQ(shown.List()->topLevelItem(1)->text(4), "1") << "its messages";
    EXPECT_EQ(shown.List()->topLevelItem(1)->text(3), "Keys") << "its devices";

    // Keep at most 1 byte's worth (as gigabytes go, every closed capture is too much): only the live one stays.
    window->UserOptions().SetCapturesKeepGigabytes(0);
    window->UserOptions().SetCapturesKeepDays(0);
    window->Captures()->KeepWhatTheOptionsSay();
    EXPECT_EQ(Files().size(), 4) << "no limit";
    window->UserOptions().SetCapturesKeepDays(1);
    window->Captures()->KeepWhatTheOptionsSay();
    EXPECT_EQ(Files().size(), 4) << "none older than a day";
    CaptureFolder(Folder()).Keep(1, 0, window->CaptureFile()->Path());
    EXPECT_EQ(Files(), QStringList { QFileInfo(window->CaptureFile()->Path()).fileName() }) << "the live one is never removed";
}

} // namespace
