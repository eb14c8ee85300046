#include "about/AboutDialog.h"

#include <QGroupBox>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include "about/AboutLinks.h"
#include "about/AppIcon.h"
#include "about/LinkLabel.h"
#include "core/LineEnding.h"

namespace {

constexpr int kSmallestPointSize = 7;

int WidestLine(const QFont& font, const QString& text)
{
    const QFontMetrics metrics(font);
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = qMax(widest, metrics.horizontalAdvance(line.trimmed()));
    return widest;
}

QLabel* MakeLabel(QLabel* label, const QString& name, QRect where, const QString& text)
{
    label->setObjectName(name);
    label->setGeometry(where);
    label->setText(text);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    return label;
}

// The label's text at the point size the window was laid out for, or, where this platform's
// font is too wide for the label at that size, at the largest size that fits.
void SetPointSize(QLabel* label, int points)
{
    QFont font = label->font();
    for (font.setPointSize(points); font.pointSize() > kSmallestPointSize; font.setPointSize(font.pointSize() - 1)) {
        if (WidestLine(font, label->text()) <= label->width())
            break;
    }
    label->setFont(font);
}

void SetBlack(QLabel* label)
{
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(colours);
}

} // namespace

void Canvas::SetBackdrop(const QPixmap& picture)
{
    backdrop_ = picture;
    update();
}

void Canvas::paintEvent(QPaintEvent*)
{
    if (backdrop_.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(rect(), backdrop_);
}

QString AboutDialog::DonationText()
{
    return QStringList({ QStringLiteral("Even a simple program like this takes a"),
                           QStringLiteral("lot of effort so if you like this program"),
                           QStringLiteral("please consider a small donation") })
        .join(PlatformLineEnding());
}

AboutDialog::AboutDialog(QWidget* parent, PlatformFlavour flavour)
    : QDialog(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("Window2About"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("About Orvelle MIDI Monitor"));
    setFixedSize(kWidth, kHeight);
    setModal(false);
    CreateControls();
    OpenControls(flavour);
    if (parent) {
        QRect placed(QPoint(0, 0), size());
        placed.moveCenter(parent->geometry().center());
        setGeometry(placed);
    }
}

void AboutDialog::CreateControls()
{
    groupBox = new QGroupBox(this);
    groupBox->setObjectName(QStringLiteral("GroupBox4About"));
    groupBox->setGeometry(11, 0, 238, 345);

    // The controls sit in the group groupBox but are placed in window coordinates.
    const QPoint origin = groupBox->pos();
    const auto in = [origin](int left, int top, int width, int height) { return QRect(left - origin.x(), top - origin.y(), width, height); };

    icon = new Canvas(groupBox);
    icon->setObjectName(QStringLiteral("Canvas1"));
    icon->setGeometry(in(85, 13, 93, 91));
    icon->setFocusPolicy(Qt::NoFocus);
    icon->setAttribute(Qt::WA_TranslucentBackground);

    titleLabel = MakeLabel(new QLabel(groupBox), QStringLiteral("Label3About"), in(31, 116, 198, 33),
        QStringLiteral("Orvelle MIDI Monitor v2.2"));
    makerLabel = MakeLabel(new QLabel(groupBox), QStringLiteral("Label3About1"), in(19, 141, 222, 28),
        QStringLiteral("Check out my MIDI foot controllers"));

    makerLink = new LinkLabel(groupBox);
    MakeLabel(makerLink, QStringLiteral("LinkLabel4OrvelleLink"), in(31, 170, 198, 23), AboutLinks::kMakerSiteText);
    makerLink->setToolTip(AboutLinks::kMakerSiteText);
    makerLink->url = AboutLinks::kMakerSiteUrl;

    donationLabel = MakeLabel(new QLabel(groupBox), QStringLiteral("Label3About3Donate1"), in(19, 205, 222, 51), QString());

    donationLink = new LinkLabel(groupBox);
    MakeLabel(donationLink, QStringLiteral("LinkLabel5PayPalLink"), in(31, 250, 198, 33), QStringLiteral("PayPal"));
    donationLink->setToolTip(AboutLinks::kDonationShortText);
    donationLink->url = AboutLinks::kDonationUrl;

    okButton = new QPushButton(QStringLiteral("OK"), groupBox);
    okButton->setObjectName(QStringLiteral("PushButton3"));
    okButton->setGeometry(in(83, 305, 93, 27));
    okButton->setDefault(true); // Return presses it
    connect(okButton, &QPushButton::clicked, this, &QDialog::close);
    // The window opens with OK in the focus; Tab goes on to the two links
    // (a label's text interaction set above took their focus away).
    makerLink->setFocusPolicy(Qt::StrongFocus);
    donationLink->setFocusPolicy(Qt::StrongFocus);
    okButton->setFocus();
    setTabOrder(okButton, makerLink);
    setTabOrder(makerLink, donationLink);
}

// Each control's opening step.
void AboutDialog::OpenControls(PlatformFlavour flavour)
{
    SetPointSize(titleLabel, 12);
    SetPointSize(makerLabel, 12);
    SetBlack(titleLabel);
    SetBlack(makerLabel);
    SetPointSize(makerLink, 20);
    SetPointSize(donationLink, 22);

    // Multi-line: the text's own line endings break it.
    donationLabel->setText(DonationText());
    SetPointSize(donationLabel, 10);
    SetBlack(donationLabel);

    if (flavour == PlatformFlavour::Mac && !IconPNG1().isNull()) {
        QPixmap picture(icon->size());
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(picture.rect(), IconPNG1(), IconPNG1().rect());
        painter.end();
        icon->SetBackdrop(picture);
    }
}
