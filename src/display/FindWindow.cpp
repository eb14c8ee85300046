#include "display/FindWindow.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>

namespace {

// Enter finds the next match, Shift+Enter the previous one.
class EnterKeys : public QObject {
public:
    EnterKeys(QLineEdit& field, FindWindow& window)
        : QObject(&field)
        , window_(window)
    {
        field.installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            return false;
        if (key->modifiers() & Qt::ShiftModifier)
            emit window_.PreviousChosen();
        else
            emit window_.NextChosen();
        return true;
    }

private:
    FindWindow& window_;
};

} // namespace

FindWindow::FindWindow(QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("Find"));
    setWindowTitle(QStringLiteral("Find"));
    auto* label = new QLabel(QStringLiteral("Find:"), this);
    field_ = new QLineEdit(this);
    field_->setObjectName(QStringLiteral("FindText"));
    field_->setAccessibleName(QStringLiteral("Find"));
    field_->setClearButtonEnabled(true);
    // The field's clear button has no text of its own for a screen reader to say.
    for (QToolButton* button : field_->findChildren<QToolButton*>())
        button->setAccessibleName(QStringLiteral("Clear"));
    label->setBuddy(field_);
    auto* previous = new QPushButton(QStringLiteral("Previous"), this);
    auto* next = new QPushButton(QStringLiteral("Next"), this);
    next->setDefault(true);
    result_ = new QLabel(this);
    result_->setObjectName(QStringLiteral("FindResult")); // read by its text, as a label is
    result_->setMinimumWidth(result_->fontMetrics().horizontalAdvance(QStringLiteral("1,000,000 of 1,000,000")));

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(field_, 1);
    layout->addWidget(previous);
    layout->addWidget(next);
    layout->addWidget(result_);

    new EnterKeys(*field_, *this);
    connect(field_, &QLineEdit::textEdited, this, &FindWindow::TextChanged);
    connect(next, &QPushButton::clicked, this, &FindWindow::NextChosen);
    connect(previous, &QPushButton::clicked, this, &FindWindow::PreviousChosen);
    auto* close = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(close, &QShortcut::activated, this, &QWidget::close);
    resize(520, sizeHint().height());
}

void FindWindow::SetResult(const QString& text)
{
    result_->setText(text);
}

QString FindWindow::Result() const
{
    return result_->text();
}

void FindWindow::Open()
{
    show();
    raise();
    activateWindow();
    field_->setFocus(Qt::ShortcutFocusReason);
    field_->selectAll();
}
