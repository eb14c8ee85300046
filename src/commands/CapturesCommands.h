#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class CapturesWindow;
class Options;
class QAction;
class QWidget;

// "Captures…": the window that lists the captures of the Captures folder, to
// open, reveal in the file manager or delete them, and keeps at most as
// many as the options say (the oldest go first; the capture going on never).
class CapturesCommands : public QObject {
    Q_OBJECT
public:
    struct Parts {
        QString folder;
        // The file of the capture going on (never removed; listed as being written).
        std::function<QString()> live;
        // Opens captures, each in a window of its own.
        std::function<void(const QStringList&)> open;
        // Asks whether to delete (the text); none: a message box asks.
        std::function<bool(QWidget*, const QString&)> confirm;
    };

    CapturesCommands(QWidget& window, Options& options, Parts parts);

    void ShowWindow();
    CapturesWindow& Window() const { return *window_; }
    // Lists the captures again.
    void Refresh();
    // Removes the captures beyond what the options keep.
    void KeepWhatTheOptionsSay();

private:
    void Delete(const QStringList& paths);
    void Place();

    QWidget& parent_;
    Options& options_;
    Parts parts_;
    CapturesWindow* window_ = nullptr;
    bool placed_ = false;
};
