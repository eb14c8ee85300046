// Sending from the Send window (Ctrl+T) to the stand-in's outputs: typed
// bytes said as they are typed and sent, or said to be wrong and not sent;
// what goes out a row from "To NAME" in the list's own colour, hidden by the
// filter's Sent box; an Identity Request and the replies that come; files
// paced or at their own times; the chosen row; Panic; a long send's progress
// and Cancel; an output that fails, while the inputs go on.

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "StoredPreferences.h"
#include "WindowFixtures.h"
#include "commands/FilterCommands.h"
#include "commands/SendCommands.h"
#include "display/DataListView.h"
#include "display/FilterWindow.h"
#include "display/SendWindow.h"

namespace {

using Bytes = std::vector<uint8_t>;

class SendTest : public WindowDisplayTickTest {
protected:
    void SetUp() override
    {
        WindowDisplayTickTest::SetUp();
        standin::AddOutput("Synth");
        standin::AddOutput("Drums");
        StartWindow({ "Keys" });
        window->Sending().Open(*window->DataList());
    }
    SendCommands& Sending() { return window->Sending(); }
    SendWindow& Window() { return Sending().Window(); }
    void Type(const QString& text)
    {
        Window().Bytes()->setText(text);
        emit Window().Bytes()->textEdited(text);
    }
    void Press(const char* button)
    {
        QPushButton* pushed = Window().Button(QString::fromUtf8(button));
        ASSERT_NE(pushed, nullptr) << button;
        pushed->click();
    }
    // Waits until the stand-in's output has had `count` messages written, reading the input meanwhile.
    std::vector<standin::WrittenMessage> WaitForWritten(const char* output, size_t count, int ms = 3000)
    {
        QElapsedTimer waited;
        waited.start();
        while (standin::WrittenTo(output).size() < count && waited.elapsed() < ms)
            QTest::qWait(5);
        return standin::WrittenTo(output);
    }
    // Until the window says how the send ended.
    bool WaitForStatus(const QString& start, int ms = 3000)
    {
        QElapsedTimer waited;
        waited.start();
        while (!Window().Status().startsWith(start) && waited.elapsed() < ms)
            QTest::qWait(5);
        return Window().Status().startsWith(start);
    }
    static Bytes Of(const standin::WrittenMessage& written) { return written.bytes; }
};

TEST_F(SendTest, TypedBytesAreSaidAsTheyAreTypedSentAndCapturedAsSent)
{
    EXPECT_TRUE(Window().isVisible());
    EXPECT_EQ(Window().windowTitle(), "Send");
    EXPECT_EQ(Window().To()->accessibleName(), "To");
    EXPECT_EQ(Window().Bytes()->accessibleName(), "Bytes");
    ASSERT_EQ(Window().To()->count(), 2);
    EXPECT_EQ(Window().To()->itemText(0), "Synth");

    Type("90 3C");
    EXPECT_EQ(Window().Meaning(), "Not sendable: the Note On at byte 1 (90) needs 2 data bytes and has 1.");
    Press("Send");
    EXPECT_EQ(Window().Status(), "Not sent: the Note On at byte 1 (90) needs 2 data bytes and has 1.");
    Type("903C64");
    EXPECT_TRUE(Window().Meaning().startsWith("Note On, channel 1\nNote: 60 (C 5)")) << Window().Meaning().toStdString();
    Window().To()->setCurrentIndex(1); // "Drums"
    Press("Send");
    ASSERT_EQ(WaitForWritten("Drums", 1).size(), 1u);
    EXPECT_TRUE(standin::WrittenTo("Synth").empty()) << "nothing was sent for the bytes that were wrong";
    EXPECT_EQ(Of(standin::WrittenTo("Drums")[0]), (Bytes { 0x90, 0x3C, 0x64 }));
    ASSERT_TRUE(WaitForStatus("Sent")) << Window().Status().toStdString();
    EXPECT_EQ(Window().Status(), "Sent the typed bytes to Drums: 3 bytes.");

    // The row says where it went, in the list's own colour; the filter's Sent box hides it.
    Send("Keys", { 0x90, 0x40, 0x50 });
    Tick();
    ASSERT_EQ(List().Count(), 2);
    EXPECT_EQ(Row(0), QStringList({ Row(0)[0], "To Drums", "Note On", "1", "60 (C 5)", "100" }));
    EXPECT_EQ(List().Colour(0, 2), CellColour::Default);
    EXPECT_EQ(List().Colour(1, 2), CellColour::LightGreen) << "what came in keeps its colour";
    window->FilterWindow().ShowWindow();
    QCheckBox* sent = window->FilterWindow().Window().KindBox(ViewFilter::Kind::Sent);
    ASSERT_NE(sent, nullptr);
    sent->click();
    EXPECT_EQ(List().Count(), 1);
    EXPECT_EQ(Row(0)[1], "Keys");

    EXPECT_TRUE(StoredRows().contains("Send_To=Drums")) << "the output last used";
    RestartProgram(window, kMacDescription);
    window->Monitor().ScanTimer().Fire();
    EXPECT_EQ(window->Sending().Window().ChosenOutput(), "Drums") << "starts on the one last used";
}

TEST_F(SendTest, AnIdentityRequestListsTheRepliesThatComeWithinTwoSeconds)
{
    Press("Identity Request");
    ASSERT_EQ(WaitForWritten("Synth", 1).size(), 1u);
    EXPECT_EQ(Of(standin::WrittenTo("Synth")[0]), (Bytes { 0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7 }));
    // A keyboard answers; its reply, and not the notes around it, is listed.
    Send("Keys", { 0x90, 0x3C, 0x64, 0xF0, 0x7E, 0x10, 0x06, 0x02, 0x41, 0x2B, 0x02, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0xF7 });
    Tick();
    ASSERT_EQ(Window().Replies()->count(), 1);
    const QString reply = Window().Replies()->item(0)->text();
    EXPECT_TRUE(reply.startsWith("Keys: Universal Non-Real Time (7E); Device ID: 10 (16)")) << reply.toStdString();
    EXPECT_TRUE(reply.contains("Identity Reply")) << reply.toStdString();
    EXPECT_TRUE(reply.contains("Manufacturer: Roland Corporation (41)")) << reply.toStdString();
    Sending().ReplyWindow().start(0); // the two seconds are over
    QTest::qWait(20);
    EXPECT_EQ(Window().Replies()->count(), 1);

    Press("Identity Request");
    EXPECT_EQ(Window().Replies()->item(0)->text(), "waiting for replies…");
    Sending().ReplyWindow().start(0); // the two seconds are over
    QTest::qWait(20);
    ASSERT_EQ(Window().Replies()->count(), 1);
    EXPECT_EQ(Window().Replies()->item(0)->text(), "no reply");
}

TEST_F(SendTest, ASysExFileIsPacedAsTheOutputSaysAndAMidiFilePlaysAtItsOwnTimes)
{
    standin::UseRealClock(); // the stand-in times each write as it comes
    QTemporaryDir folder;
    const QString syx = folder.filePath("dump.syx");
    {
        QFile file(syx);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("\xF0\x41\x10\x01\xF7\xF0\x41\x10\x02\xF7\xF0\x41\x10\x03\xF7", 15));
    }
    Window().PauseField()->setValue(80); // stored for this output
    EXPECT_TRUE(StoredRows().contains(QStringLiteral("Send_Pacing={\"Synth\":[80,3125]}"))) << StoredRows().join(' ').toStdString();
    ASSERT_TRUE(Sending().SendFile(syx));
    const std::vector<standin::WrittenMessage> dump = WaitForWritten("Synth", 3);
    ASSERT_EQ(dump.size(), 3u);
    EXPECT_EQ(Of(dump[2]), (Bytes { 0xF0, 0x41, 0x10, 0x03, 0xF7 }));
    EXPECT_GE(dump[1].ms - dump[0].ms, 80 - 2);
    EXPECT_GE(dump[2].ms - dump[1].ms, 80 - 2);

    // Two notes 300 ms apart at 120 BPM, 480 ticks a quarter note: 288 ticks.
    const QString mid = folder.filePath("notes.mid");
    {
        QFile file(mid);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("MThd\0\0\0\x06\0\0\0\x01\x01\xE0", 14) + QByteArray("MTrk\0\0\0\x0D\0\x90\x3C\x64\x82\x20\x90\x3E\x64\0\xFF\x2F\0", 21));
    }
    ASSERT_TRUE(Sending().SendFile(mid)) << Window().Status().toStdString();
    const std::vector<standin::WrittenMessage> notes = WaitForWritten("Synth", 5);
    ASSERT_EQ(notes.size(), 5u);
    EXPECT_EQ(Of(notes[4]), (Bytes { 0x90, 0x3E, 0x64 }));
    EXPECT_GE(notes[4].ms - notes[3].ms, 300 - 2);
    EXPECT_LT(notes[4].ms - notes[3].ms, 300 + 250);

    EXPECT_FALSE(Sending().SendFile(folder.filePath("missing.syx")));
    EXPECT_TRUE(Window().Status().startsWith("Not sent: missing.syx could not be opened")) << Window().Status().toStdString();
}

TEST_F(SendTest, TheChosenRowIsSentWholeAndPanicEndsTheNotesHeld)
{
    Send("Keys", { 0xF0, 0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7 });
    Tick();
    window->DataList()->ChooseRow(3); // a byte of the SysEx
    Press("Send Chosen Row");
    ASSERT_EQ(WaitForWritten("Synth", 1).size(), 1u);
    EXPECT_EQ(Of(standin::WrittenTo("Synth")[0]), (Bytes { 0xF0, 0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7 }));

    Type("90 3C 64 92 40 7F");
    Press("Send");
    ASSERT_EQ(WaitForWritten("Synth", 3).size(), 3u);
    Tick(); // what was sent is captured: the notes held on Synth
    Press("Panic");
    const std::vector<standin::WrittenMessage> panic = WaitForWritten("Synth", 3 + 16 * 2 + 2);
    std::vector<Bytes> sent;
    for (size_t k = 3; k < panic.size(); ++k)
        sent.push_back(panic[k].bytes);
    ASSERT_EQ(sent.size(), 16 * 2 + 2u);
    EXPECT_EQ(sent[0], (Bytes { 0xB0, 121, 0 }));
    EXPECT_EQ(sent[1], (Bytes { 0x80, 0x3C, 0 }));
    EXPECT_EQ(sent[2], (Bytes { 0xB0, 123, 0 }));
    EXPECT_NE(std::find(sent.begin(), sent.end(), Bytes { 0x82, 0x40, 0 }), sent.end()) << "the note held on channel 3";
    EXPECT_EQ(sent.back(), (Bytes { 0xBF, 123, 0 }));
}

TEST_F(SendTest, ALongSendShowsItsProgressAndCancelEndsItsSysEx)
{
    QString dump = "F0";
    for (int k = 0; k < 4000; ++k)
        dump += " 11";
    Type(dump + " F7"); // 4,002 bytes at 3,125 a second: over a second
    Press("Send");
    QElapsedTimer waited;
    waited.start();
    while (!Window().Progress()->isVisible() && waited.elapsed() < 2000)
        QTest::qWait(10);
    ASSERT_TRUE(Window().Progress()->isVisible());
    EXPECT_TRUE(Window().Progress()->format().endsWith("of 4,002 bytes")) << Window().Progress()->format().toStdString();
    QPushButton* cancel = Window().findChild<QPushButton*>("CancelSend");
    ASSERT_NE(cancel, nullptr);
    cancel->click();
    ASSERT_TRUE(WaitForStatus("Cancelled")) << Window().Status().toStdString();
    EXPECT_FALSE(Window().Progress()->isVisible());
    const std::vector<standin::WrittenMessage> written = standin::WrittenTo("Synth");
    ASSERT_EQ(written.size(), 1u);
    EXPECT_LT(written[0].bytes.size(), 4002u);
    EXPECT_EQ(written[0].bytes.back(), 0xF7) << "the device is not left inside a SysEx";
}

TEST_F(SendTest, AnOutputThatFailsSaysWhyAndTheInputsGoOn)
{
    standin::SetOpenFails("Synth", true);
    Type("90 3C 64");
    Press("Send");
    ASSERT_TRUE(WaitForStatus("Not sent")) << Window().Status().toStdString();
    EXPECT_TRUE(Window().Status().startsWith("Not sent: Synth could not be opened: ")) << Window().Status().toStdString();
    Send("Keys", { 0x90, 0x40, 0x50 });
    Tick();
    ASSERT_EQ(List().Count(), 1);
    EXPECT_EQ(Row(0)[1], "Keys");
}

} // namespace
