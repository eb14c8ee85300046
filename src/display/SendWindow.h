#pragma once

#include <QStringList>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;

// "Send": what a person sends to a device. The output ("To"), the bytes to
// send as hex ("Bytes") with what they mean said as they are typed, and the
// commands: "Send", "Identity Request", "Send File…", "Send Chosen Row",
// "Panic". How SysEx is paced for the chosen output (the pause between
// messages, the bytes a second at most); a long send's progress with
// "Cancel"; a line saying what was sent or why not; the replies to an
// Identity Request. Widgets only: SendCommands does the work.
class SendWindow : public QWidget {
    Q_OBJECT
public:
    explicit SendWindow(QWidget* parent = nullptr);

    QComboBox* To() const { return to_; }
    QLineEdit* Bytes() const { return bytes_; }
    QPushButton* Button(const QString& text) const;
    QSpinBox* PauseField() const { return pause_; }
    QSpinBox* RateField() const { return rate_; }
    QListWidget* Replies() const { return replies_; }
    QProgressBar* Progress() const { return progress_; }

    // The outputs listed, by label; `chosen` stays chosen where it is among them.
    void ShowOutputs(const QStringList& labels, const QString& chosen);
    QString ChosenOutput() const;
    // What the bytes typed mean, or why they cannot be sent.
    void ShowMeaning(const QString& text);
    QString Meaning() const;
    // The line that says what was sent, or why not.
    void ShowStatus(const QString& text);
    QString Status() const;
    // The chosen output's pacing, shown without saying it changed.
    void ShowPacing(int pauseMs, int bytesPerSecond);
    // A send under way: how far (bytes of all), with Cancel; none: hidden.
    void ShowProgress(qint64 written, qint64 total);
    void HideProgress();
    void ShowReplies(const QStringList& replies);

signals:
    void OutputChosen(const QString& label);
    void BytesEdited(const QString& text);
    void SendChosen();
    void IdentityRequestChosen();
    void SendFileChosen();
    void SendRowChosen();
    void PanicChosen();
    void CancelChosen();
    void PacingEdited(int pauseMs, int bytesPerSecond);
    void Hidden();

protected:
    void hideEvent(QHideEvent* event) override;

private:
    QComboBox* to_ = nullptr;
    QLineEdit* bytes_ = nullptr;
    QPlainTextEdit* meaning_ = nullptr;
    QSpinBox* pause_ = nullptr;
    QSpinBox* rate_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QLabel* status_ = nullptr;
    QListWidget* replies_ = nullptr;
    QList<QPushButton*> buttons_;
};
