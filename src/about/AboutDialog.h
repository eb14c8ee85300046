#pragma once

#include <QDialog>
#include <QPixmap>

#include "core/PlatformFlavour.h"

class LinkLabel;
class QGroupBox;
class QLabel;
class QPushButton;

// A picture shown scaled to the widget's size.
class Canvas : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    void SetBackdrop(const QPixmap& picture);
    const QPixmap& Backdrop() const { return backdrop_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap backdrop_;
};

// The About window: icon, name and version, the maker's link, a request for
// a donation with its link, and OK. It deletes itself when closed.
class AboutDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kWidth = 256;
    static constexpr int kHeight = 358;

    // Centred over the parent.
    AboutDialog(QWidget* parent, PlatformFlavour flavour);

    // The controls, with the object names outside tools and tests find them by.
    QGroupBox* groupBox = nullptr;
    Canvas* icon = nullptr;
    QLabel* titleLabel = nullptr;
    QLabel* makerLabel = nullptr;
    LinkLabel* makerLink = nullptr;
    QLabel* donationLabel = nullptr;
    LinkLabel* donationLink = nullptr;
    QPushButton* okButton = nullptr;

    // The three lines of the donation request, joined by the platform's line ending.
    static QString DonationText();

private:
    void CreateControls();
    void OpenControls(PlatformFlavour flavour);
};
