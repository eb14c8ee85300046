#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>

#include "app/FileWindow.h"
#include "files/OpenedFile.h"

class Options;
class QWidget;

// Opens MIDI files and SysEx files, each in a FileWindow of its own: from
// "Open…" (Ctrl+O), from the command line and from files dropped on a
// window. A file that cannot be read is said in a message naming it and why;
// nothing of it is shown.
class FileOpener : public QObject {
    Q_OBJECT
public:
    // Asks which files to open (none: the user cancelled). Tests answer in its place.
    using ChooseFiles = std::function<QStringList(QWidget* parent, const QString& folder)>;
    // Tells what could not be opened: (parent, title, text).
    using Report = std::function<void(QWidget*, const QString&, const QString&)>;

    FileOpener(QWidget& window, Options& options, ChooseFiles choose = {}, Report report = {}, FileWindow::Platform platform = {});
    // The windows it opened end with it.
    ~FileOpener() override { CloseAll(); }

    // "Open…": asks, then opens what was chosen.
    void Ask(QWidget* parent);
    // Opens each file in a window of its own; returns how many opened.
    int Open(const QStringList& paths, QWidget* parent);
    // Opens the captures a crash left open, each in a window of its own
    // titled "(recovered)", beside the program's window, asking nothing;
    // each is then ended, so that it is not found again.
    int OpenRecovered(const QStringList& paths);
    // Lets `target` open the local files dropped on it.
    void AcceptDrops(QWidget& target);

    // The windows of files still open, oldest first.
    QList<FileWindow*> Windows() const;
    // Ends every window of a file, at once (the program's window is going).
    void CloseAll();

    static const QString kOpenCaption;

private:
    bool eventFilter(QObject* watched, QEvent* event) override;
    FileWindow* Show(OpenedCapture opened, const QString& path, bool recovered);

    QWidget& window_;
    Options& options_;
    ChooseFiles choose_;
    Report report_;
    FileWindow::Platform platform_;
    QList<QPointer<FileWindow>> windows_;
};
