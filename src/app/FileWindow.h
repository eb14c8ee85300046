#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "app/ListWindow.h"

class Options;
class StoredCapture;

// A window of its own for a file opened (a MIDI file or a SysEx file): its
// rows in the data list's columns, with the data list's menu: the
// inspector, the filter, find, copying and the saves. Its filter is its own
// (everything shown at first); the folder saves go to, "Readable Colours",
// and where the window was left are the program's.
class FileWindow : public ListWindow {
    Q_OBJECT
public:
    // `open` is what "Open…" does; a capture a crash left open is `recovered`.
    FileWindow(std::unique_ptr<StoredCapture> capture, const QString& path, Options& programOptions, std::function<void(QWidget*)> open,
        Platform platform = {}, bool recovered = false);
    ~FileWindow() override;

    const QString& Path() const { return path_; }
    StoredCapture& Capture() { return *capture_; }

    // Where it was left last time, or beside `beside`.
    void Place(const QWidget& beside);
    // Says, in a line over the list, what of the file was lost (a sentence each).
    void SayLost(const QStringList& lost);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    std::unique_ptr<StoredCapture> capture_;
    QString path_;
    Options& programOptions_;
};
