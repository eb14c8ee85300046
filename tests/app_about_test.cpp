// The About window as the main window opens it, its link labels, and About
// and Quit in the lists' menus.

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "TestWindow.h"
#include "about/AboutDialog.h"
#include "about/AboutLinks.h"
#include "about/AppIcon.h"
#include "about/LinkLabel.h"
#include "display/DataListView.h"

namespace {

// Receives the addresses the program asks the browser to open.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void Open(const QUrl& url) { opened << url; }
};

class AboutTest : public testing::Test {
protected:
    void TearDown() override
    {
        if (window && window->About())
            delete window->About();
        EndProgram(window);
    }
    AboutDialog* OpenAbout(const QString& description)
    {
        window = StartProgram(description);
        window->show();
        window->AboutItem()->trigger();
        return window->About();
    }
    static QRect InWindow(QWidget* control)
    {
        return QRect(control->mapTo(control->window(), QPoint(0, 0)), control->size());
    }
    std::unique_ptr<MainWindow> window;
};

TEST_F(AboutTest, ChoosingAboutTwiceShowsOneWindow)
{
    AboutDialog* about = OpenAbout(kMacDescription);
    ASSERT_NE(about, nullptr);
    EXPECT_TRUE(about->isVisible());
    window->AboutItem()->trigger();
    EXPECT_EQ(window->About(), about);
    EXPECT_EQ(window->findChildren<AboutDialog*>().size(), 1);
}

TEST_F(AboutTest, TheWindowHasItsSizeTitleAndNoCloseButtonAndSitsOverTheMainWindow)
{
    AboutDialog* about = OpenAbout(kMacDescription);
    EXPECT_EQ(about->windowTitle(), "About Orvelle MIDI Monitor");
    EXPECT_EQ(about->size(), QSize(256, 358));
    EXPECT_EQ(about->minimumSize(), about->maximumSize());
    EXPECT_FALSE(about->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(about->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(about->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_LE((about->geometry().center() - window->geometry().center()).manhattanLength(), 1);
}

TEST_F(AboutTest, ControlsHaveTheirPlacesTextsAndFonts)
{
    AboutDialog* about = OpenAbout(kMacDescription);
    EXPECT_EQ(InWindow(about->groupBox), QRect(11, 0, 238, 345));
    EXPECT_EQ(about->groupBox->title(), "");
    EXPECT_EQ(InWindow(about->icon), QRect(85, 13, 93, 91));
    EXPECT_EQ(InWindow(about->titleLabel), QRect(31, 116, 198, 33));
    EXPECT_EQ(InWindow(about->makerLabel), QRect(19, 141, 222, 28));
    EXPECT_EQ(InWindow(about->makerLink), QRect(31, 170, 198, 23));
    EXPECT_EQ(InWindow(about->donationLabel), QRect(19, 205, 222, 51));
    EXPECT_EQ(InWindow(about->donationLink), QRect(31, 250, 198, 33));
    EXPECT_EQ(InWindow(about->okButton), QRect(83, 305, 93, 27));

    EXPECT_EQ(about->titleLabel->text(), "Orvelle MIDI Monitor v2.2");
    EXPECT_EQ(about->makerLabel->text(), "Check out my MIDI foot controllers");
    EXPECT_EQ(about->makerLink->text(), AboutLinks::kMakerSiteText);
    EXPECT_EQ(about->makerLink->toolTip(), AboutLinks::kMakerSiteText);
    EXPECT_EQ(about->makerLink->url, AboutLinks::kMakerSiteUrl);
    EXPECT_EQ(about->donationLink->text(), "PayPal");
    EXPECT_EQ(about->donationLink->url, AboutLinks::kDonationUrl);
    EXPECT_EQ(about->okButton->text(), "OK");
    EXPECT_TRUE(about->okButton->isDefault());

    const QString donation = about->donationLabel->text();
    EXPECT_EQ(donation.split('\n'), QStringList({ "Even a simple program like this takes a",
        "lot of effort so if you like this program", "please consider a small donation" }));
    EXPECT_FALSE(donation.endsWith('\n'));

    // The designed size, or the largest smaller one where this platform's font
    // would not fit the label at it.
    const std::vector<std::pair<QLabel*, int>> sizes { { about->titleLabel, 12 }, { about->makerLabel, 12 },
        { about->makerLink, 20 }, { about->donationLabel, 10 }, { about->donationLink, 22 } };
    const auto widest = [](const QFont& font, const QString& text) {
        int width = 0;
        for (const QString& line : text.split('\n'))
            width = std::max(width, QFontMetrics(font).horizontalAdvance(line));
        return width;
    };
    for (const auto& [label, points] : sizes) {
        const QFont font = label->font();
        EXPECT_LE(font.pointSize(), points) << label->objectName().toStdString();
        EXPECT_LE(widest(font, label->text()), label->width()) << label->objectName().toStdString();
        if (font.pointSize() < points) {
            QFont larger = font;
            larger.setPointSize(font.pointSize() + 1);
            EXPECT_GT(widest(larger, label->text()), label->width()) << label->objectName().toStdString();
        }
    }
    EXPECT_EQ(about->donationLink->font().pointSize(), 22) << "a short text keeps its size";
    EXPECT_EQ(about->titleLabel->palette().color(QPalette::WindowText), QColor(Qt::black));
    EXPECT_EQ(about->makerLink->TextColour(), QColor(0, 0, 255));
}

TEST_F(AboutTest, LinksChangeColourUnderTheMouseAndOpenOncePerPress)
{
    AboutDialog* about = OpenAbout(kMacDescription);
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler("https", &catcher, "Open");
    LinkLabel* link = about->donationLink;

    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(link, &enter);
    EXPECT_EQ(link->TextColour(), QColor(156, 6, 243));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(link, &leave);
    EXPECT_EQ(link->TextColour(), QColor(0, 0, 255));

    QTest::mousePress(link, Qt::LeftButton);
    EXPECT_EQ(catcher.opened, QList<QUrl>({ QUrl(AboutLinks::kDonationUrl) })) << "opens on the press";
    QTest::mouseRelease(link, Qt::LeftButton);
    QTest::mouseClick(about->makerLink, Qt::LeftButton);
    EXPECT_EQ(catcher.opened, QList<QUrl>({ QUrl(AboutLinks::kDonationUrl), QUrl(AboutLinks::kMakerSiteUrl) }));
    EXPECT_EQ(link->TextColour(), QColor(0, 0, 255)) << "a click does not change the colour";
    QDesktopServices::unsetUrlHandler("https");
}

// The links by the keyboard: the window opens with OK in the focus, Tab
// goes on to each link, Enter or Space opens it; a screen reader finds links.
TEST_F(AboutTest, TabReachesEachLinkAndEnterOrSpaceOpensIt)
{
    AboutDialog* about = OpenAbout(kMacDescription);
    about->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(about));
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler("https", &catcher, "Open");
    EXPECT_EQ(QApplication::focusWidget(), about->okButton);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), about->makerLink);
    QTest::keyClick(about->makerLink, Qt::Key_Return);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), about->donationLink);
    QTest::keyClick(about->donationLink, Qt::Key_Space);
    EXPECT_EQ(catcher.opened, QList<QUrl>({ QUrl(AboutLinks::kMakerSiteUrl), QUrl(AboutLinks::kDonationUrl) }));
    EXPECT_TRUE(about->isVisible()) << "Enter on a link opens the link, not OK";
    QAccessibleInterface* link = QAccessible::queryAccessibleInterface(about->donationLink);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->role(), QAccessible::Link);
    EXPECT_EQ(link->text(QAccessible::Name), "PayPal");
    EXPECT_EQ(link->text(QAccessible::Description), AboutLinks::kDonationUrl);
    EXPECT_TRUE(link->state().focusable);
    link->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(catcher.opened.size(), 3) << "a screen reader can press it";
    QDesktopServices::unsetUrlHandler("https");
}

TEST_F(AboutTest, ReturnClosesTheWindowAndTheNextRequestMakesANewOne)
{
    AboutDialog* about = OpenAbout(kMacDescription);
    QPointer<AboutDialog> guard(about);
    QTest::keyClick(about, Qt::Key_Return);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
    window->AboutItem()->trigger();
    ASSERT_NE(window->About(), nullptr);
    EXPECT_TRUE(window->About()->isVisible());
}

// Where the platform has no application menu (Linux, Windows), About and
// Quit are reached from the lists and F1; the menu bar stays as designed.
class AboutAndQuitTest : public AboutTest {
protected:
    void SetUp() override
    {
        window = StartProgram(kMacDescription); // Linux runs under the "mac" flag
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    // Right-clicks the list's visible area and returns the menu that opens.
    QMenu* RightClick(QAbstractScrollArea* list)
    {
        QWidget* area = list->viewport();
        const QPoint at(20, 10);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, area->mapToGlobal(at));
        QCoreApplication::sendEvent(area, &event);
        return qobject_cast<QMenu*>(QApplication::activePopupWidget());
    }
};

TEST_F(AboutAndQuitTest, ARightClickOnEitherListOffersAboutAndQuit)
{
    for (QAbstractScrollArea* list : std::initializer_list<QAbstractScrollArea*> { window->DeviceList(), window->DataList() }) {
        QMenu* menu = RightClick(list);
        ASSERT_NE(menu, nullptr) << list->objectName().toStdString();
        QStringList items;
        for (QAction* item : menu->actions())
            if (!item->isSeparator())
                items << item->text().remove('&') + "|" + item->shortcut().toString();
        // Each list's menu has its own commands first.
        const bool dataList = list == window->DataList();
        EXPECT_EQ(items.mid(items.size() - 2), QStringList({ "About Orvelle MIDI Monitor|F1", "Quit|Ctrl+Q" }));
        EXPECT_EQ(items.size(), dataList ? 23 : 3);
        if (dataList) {
            EXPECT_EQ(items.first(), "Inspect…|Ctrl+I");
            for (const char* item : { "Pause Capture|", "Captures…|", "Save Capture As…|" })
                EXPECT_TRUE(items.contains(item)) << item << " in " << items.join(", ").toStdString();
            EXPECT_TRUE(items.contains("Open…|Ctrl+O")) << items.join(", ").toStdString();
            EXPECT_TRUE(items.contains("New List Window|Ctrl+N")) << items.join(", ").toStdString();
            EXPECT_TRUE(items.contains("Timeline…|Ctrl+G")) << items.join(", ").toStdString();
            EXPECT_TRUE(items.contains("Save as MIDI File…|Ctrl+Shift+S")) << items.join(", ").toStdString();
            EXPECT_TRUE(items.contains("Send…|Ctrl+T")) << items.join(", ").toStdString();
        }
        if (!dataList) {
            EXPECT_EQ(items.first(), "Rescan Devices|F5");
        }
        EXPECT_EQ(menu->actions().last(), window->QuitItem()) << "the quit the shortcut also reaches";

        menu->actions().at(menu->actions().size() - 2)->trigger();
        menu->close();
        ASSERT_NE(window->About(), nullptr);
        EXPECT_TRUE(window->About()->isVisible());
        delete window->About();
    }
}

TEST_F(AboutAndQuitTest, F1OpensAboutAndTheMenuBarShowsOnlySettings)
{
    QTest::keyClick(window->DataList(), Qt::Key_F1);
    ASSERT_NE(window->About(), nullptr);
    EXPECT_TRUE(window->About()->isVisible());
    QStringList shown;
    for (QAction* menu : window->menuBar()->actions())
        if (menu->isVisible())
            shown << menu->text();
    EXPECT_EQ(shown, QStringList({ "Settings", "&Capture" }));
}

TEST_F(AboutTest, TheIconIsDrawnUnderMacOnly)
{
    ASSERT_FALSE(IconPNG1().isNull()) << "IconPNG1.png is built beside the program";
    AboutDialog* about = OpenAbout(kMacDescription);
    EXPECT_EQ(about->icon->Backdrop().size(), QSize(93, 91));
    delete about;
    EndProgram(window);
    about = OpenAbout(kWindowsDescription);
    EXPECT_TRUE(about->icon->Backdrop().isNull());
}

} // namespace

#include "app_about_test.moc"
