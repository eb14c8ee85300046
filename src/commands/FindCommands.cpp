#include "commands/FindCommands.h"

#include <QAction>
#include <QKeySequence>
#include <QLineEdit>
#include <QLocale>
#include <QWidget>

#include "capture/Capture.h"
#include "capture/CapturedRows.h"
#include "capture/RowView.h"
#include "commands/WindowKeys.h"
#include "display/DataListView.h"
#include "display/FindWindow.h"
#include "display/StoredPlace.h"

FindCommands::FindCommands(QWidget& window, Capture& capture, DataListView& dataList)
    : QObject(&window)
    , capture_(capture)
    , dataList_(dataList)
{
    window_ = new FindWindow(&window);
    const auto item = [&](const char* name, const QString& text, const QKeySequence& keys, auto&& run) {
        auto* action = new QAction(text, this);
        action->setObjectName(QString::fromLatin1(name));
        GiveWindowKeys(*action, keys, window);
        window_->addAction(action);
        connect(action, &QAction::triggered, this, run);
        return action;
    };
    findItem_ = item("FindShortcut", QStringLiteral("Find…"), QKeySequence(Qt::CTRL | Qt::Key_F), [this] {
        if (!placed_ && window_->parentWidget())
            PlaceAddedWindow(*window_, std::nullopt, *window_->parentWidget());
        placed_ = true;
        window_->Open();
    });
    nextItem_ = item("FindNext", QStringLiteral("Find Next"), QKeySequence(Qt::Key_F3), [this] { Next(); });
    previousItem_ = item("FindPrevious", QStringLiteral("Find Previous"), QKeySequence(Qt::SHIFT | Qt::Key_F3), [this] { Previous(); });
    connect(window_, &FindWindow::TextChanged, this, &FindCommands::Find);
    connect(window_, &FindWindow::NextChosen, this, &FindCommands::Next);
    connect(window_, &FindWindow::PreviousChosen, this, &FindCommands::Previous);
}

void FindCommands::Find(const QString& text)
{
    finder_.Find(text, capture_.View());
    if (text.isEmpty()) {
        window_->SetResult({});
        return;
    }
    // From the chosen row on: a first match is the chosen row itself when it matches.
    GoTo(finder_.Next(dataList_.SelectedRow() - 1));
}

void FindCommands::CatchUp()
{
    if (finder_.Text() != window_->Field()->text() || !finder_.CatchUp(capture_.View()))
        finder_.Find(window_->Field()->text(), capture_.View());
}

void FindCommands::Next()
{
    CatchUp();
    GoTo(finder_.Next(dataList_.SelectedRow()));
}

void FindCommands::Previous()
{
    CatchUp();
    GoTo(finder_.Previous(dataList_.SelectedRow()));
}

void FindCommands::GoTo(std::optional<int> row)
{
    if (finder_.Text().isEmpty())
        return;
    if (!row) {
        window_->SetResult(QStringLiteral("not found"));
        return;
    }
    dataList_.ChooseRow(*row);
    const QLocale numbers(QLocale::English);
    window_->SetResult(QStringLiteral("%1 of %2").arg(numbers.toString(finder_.Place(*row).value_or(0)), numbers.toString(finder_.Count())));
}
