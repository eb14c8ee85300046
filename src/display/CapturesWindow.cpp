#include "display/CapturesWindow.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr int kPathRole = Qt::UserRole;

QSpinBox* Amount(int most, const QString& name, const QString& noLimit, QWidget* parent)
{
    auto* box = new QSpinBox(parent);
    box->setRange(0, most);
    box->setSpecialValueText(noLimit);
    box->setAccessibleName(name);
    return box;
}

} // namespace

CapturesWindow::CapturesWindow(QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("Captures"));
    setWindowTitle(QStringLiteral("Captures"));
    resize(720, 380);

    folder_ = new QLabel(this);
    folder_->setTextFormat(Qt::PlainText);
    folder_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    folder_->setWordWrap(true);

    list_ = new QTreeWidget(this);
    list_->setObjectName(QStringLiteral("CaptureList"));
    list_->setAccessibleName(QStringLiteral("Captures"));
    list_->setRootIsDecorated(false);
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list_->setHeaderLabels({ QStringLiteral("Started"), QStringLiteral("Length"), QStringLiteral("Size"), QStringLiteral("Devices"),
        QStringLiteral("Messages"), QStringLiteral("State") });
    list_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    list_->header()->setStretchLastSection(true);
    list_->installEventFilter(this);
    connect(list_, &QTreeWidget::itemSelectionChanged, this, &CapturesWindow::EnableButtons);
    connect(list_, &QTreeWidget::itemActivated, this, [this] { emit OpenChosen(Chosen()); });

    open_ = new QPushButton(QStringLiteral("Open"), this);
    reveal_ = new QPushButton(QStringLiteral("Reveal in File Manager"), this);
    delete_ = new QPushButton(QStringLiteral("Delete"), this);
    connect(open_, &QPushButton::clicked, this, [this] { emit OpenChosen(Chosen()); });
    connect(reveal_, &QPushButton::clicked, this, [this] { emit RevealChosen(); });
    connect(delete_, &QPushButton::clicked, this, [this] { emit DeleteChosen(Chosen()); });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(open_);
    buttons->addWidget(reveal_);
    buttons->addStretch();
    buttons->addWidget(delete_);

    gigabytes_ = Amount(100000, QStringLiteral("Keep at most, in gigabytes"), QStringLiteral("no limit"), this);
    days_ = Amount(100000, QStringLiteral("Keep none older than, in days"), QStringLiteral("no limit"), this);
    auto* keep = new QHBoxLayout;
    auto* keepText = new QLabel(QStringLiteral("Keep at most"), this);
    keepText->setBuddy(gigabytes_);
    auto* daysText = new QLabel(QStringLiteral("GB of captures, none older than"), this);
    daysText->setBuddy(days_);
    keep->addWidget(keepText);
    keep->addWidget(gigabytes_);
    keep->addWidget(daysText);
    keep->addWidget(days_);
    keep->addWidget(new QLabel(QStringLiteral("days (the capture going on is always kept)"), this));
    keep->addStretch();
    const auto changed = [this] { emit KeepChanged(gigabytes_->value(), days_->value()); };
    connect(gigabytes_, &QSpinBox::editingFinished, this, changed);
    connect(days_, &QSpinBox::editingFinished, this, changed);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(folder_);
    layout->addWidget(list_);
    layout->addLayout(buttons);
    layout->addLayout(keep);
    EnableButtons();
}

void CapturesWindow::Show(const QString& folder, const std::vector<CaptureListEntry>& entries)
{
    folder_->setText(QStringLiteral("Kept in %1").arg(folder));
    const QStringList chosen = Chosen();
    list_->clear();
    for (const CaptureListEntry& entry : entries) {
        auto* item = new QTreeWidgetItem(list_, { entry.started, entry.length, entry.size, entry.devices, entry.messages, entry.state });
        item->setData(0, kPathRole, entry.path);
        for (const int column : { 1, 2, 4 })
            item->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
        item->setSelected(chosen.contains(entry.path));
    }
    if (!list_->currentItem() && list_->topLevelItemCount() > 0)
        list_->setCurrentItem(list_->topLevelItem(0), 0, QItemSelectionModel::NoUpdate);
    EnableButtons();
}

void CapturesWindow::ShowKeep(int gigabytes, int days)
{
    gigabytes_->setValue(gigabytes);
    days_->setValue(days);
}

QStringList CapturesWindow::Chosen() const
{
    QStringList paths;
    for (int row = 0; row < list_->topLevelItemCount(); ++row) {
        const QTreeWidgetItem* item = list_->topLevelItem(row);
        if (item->isSelected())
            paths << item->data(0, kPathRole).toString();
    }
    return paths;
}

void CapturesWindow::EnableButtons()
{
    const bool any = !Chosen().isEmpty();
    open_->setEnabled(any);
    delete_->setEnabled(any);
}

bool CapturesWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == list_ && event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete
        && !Chosen().isEmpty()) {
        emit DeleteChosen(Chosen());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void CapturesWindow::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    emit Hidden();
}
