#include "app/AccessibleInterfaces.h"

#include <QAccessibleWidget>
#include <QMenuBar>

#include "about/LinkLabel.h"
#include "about/LinkLabelAccessible.h"
#include "app/MenuBarAccessible.h"
#include "display/DataListAccessible.h"
#include "display/DataListView.h"
#include "display/TimelineAccessible.h"
#include "display/TimelineView.h"

namespace {

QAccessibleInterface* Factory(const QString& className, QObject* object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    if (className == QLatin1String("DataListView"))
        return new DataListAccessible(static_cast<DataListView*>(object));
    if (className == QLatin1String("LinkLabel"))
        return new LinkLabelAccessible(static_cast<LinkLabel*>(object));
    if (className == QLatin1String("QMenuBar"))
        return new MenuBarAccessible(static_cast<QMenuBar*>(object));
    if (className == QLatin1String("TimelineView"))
        return new TimelineAccessible(static_cast<TimelineView*>(object));
    // The program's own windows are plain widgets made windows (the
    // inspector, filter, find, file, list, captures and timeline windows): Qt reads them as
    // a "filler"; they are frames, named by their titles.
    // Asked once, for the widget's own class (Qt asks again for each class it derives from).
    auto* widget = static_cast<QWidget*>(object);
    if (!widget->isWindow() || className != QLatin1String(object->metaObject()->className()))
        return nullptr;
    const QMetaObject* qtClass = object->metaObject();
    while (!QByteArray(qtClass->className()).startsWith('Q'))
        qtClass = qtClass->superClass();
    return qtClass == &QWidget::staticMetaObject ? new QAccessibleWidget(widget, QAccessible::Window) : nullptr;
}

} // namespace

void InstallAccessibleInterfaces()
{
    static const bool installed = [] {
        QAccessible::installFactory(Factory);
        return true;
    }();
    (void)installed;
}
