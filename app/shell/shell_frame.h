#pragma once

#include "app/core/clock.h"
#include "app/ui/kit/layout_widget.h"
#include "app/ui/kit/office_icons.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;

// The frame the shell draws round its content below the wide width (the wide window goes to the
// desktop chrome): the phone frame (brand header, top bar, content, bottom bar, and a drawer with
// the navigation sidebar); the services grid of the phone; and the alert of a push event. Nothing here keeps
// state that changes what it shows: the shell builds the frame again from the session and the selection at
// every build.
namespace rarade::shell {

// One destination as the sidebar, the phone bar and the services grid draw it.
struct Destination {
    QString key;
    QString label;
    IconGlyph icon;
};

struct FrameModel {
    bool arabic = true;
    bool olive = true;
    QString userName;
    QString roleText;
    // In journey order, without the entries hidden from the sidebar.
    std::vector<Destination> sidebar;
    QString markedSidebarKey;
    // The phone bar: its items (the services tile last) and the marked position.
    std::vector<Destination> phoneItems;
    int markedPhoneItem = -1;
    bool searchEnabled = false;
    QString searchHint;
    QString searchText;
    // Where the sidebar's list was scrolled to before this build.
    int sidebarScroll = 0;
    QString notificationsTip;
    QString menuTip;
    QString signOutText;
};

struct FrameActions {
    std::function<void(const QString &key)> choose;
    std::function<void()> openFonts;
    std::function<void()> openContact;
    std::function<void()> notifications;
    std::function<void(const QString &text)> searchEdited;
    std::function<void()> submitSearch;
    std::function<void()> signOut;
    std::function<void(int position)> sidebarScrolled;
};

// The sections and rows of the sidebar; each row "nav-<key>".
class ExpandableSidebar : public QWidget {
    Q_OBJECT
public:
    ExpandableSidebar(const std::vector<Destination> &destinations, const QString &marked, bool olive,
        bool rightToLeft, std::function<void(const QString &)> onSelect, QWidget *parent = nullptr);
};

class PhoneFrame;

// Builds the frame of model around content (which it takes).
QWidget *buildFrame(const FrameModel &model, QWidget *content, const FrameActions &actions, QWidget *parent);
// Opens the drawer of a phone frame (nothing for another widget).
void openDrawer(QWidget *frame);
bool drawerOpen(const QWidget *frame);

// The services grid: two columns from 290 wide, one below.
class ServicesGrid : public LayoutWidget {
    Q_OBJECT
public:
    static constexpr int twoColumnWidth = 290;
    ServicesGrid(const std::vector<Destination> &services, bool arabic,
        std::function<void(const QString &)> onOpen, QWidget *parent = nullptr);
    int columnsAt(int width) const { return width >= twoColumnWidth || width <= 0 ? 2 : 1; }
    int columns() const { return columnsAt(width()); }

protected:
    int arrange(int width, bool apply) const override;
    int preferredWidth() const override { return 360; }

private:
    std::vector<QWidget *> tiles_;
};

// The services page: the heading over the user's name, then the grid, scrolling.
QWidget *buildServicesPage(const std::vector<Destination> &services, bool arabic, const QString &userName,
    std::function<void(const QString &)> onOpen, QWidget *parent);

// A notice with one action at the foot of the shell, shown five seconds.
class ShellAlert : public QWidget {
    Q_OBJECT
public:
    ShellAlert(TimerSource &timers, QWidget *parent);
    void show(const QString &text, const QString &actionText, std::function<void()> action);
    QString text() const;
    QPushButton *actionButton() const { return action_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place();

    TimerSource &timers_;
    QLabel *text_;
    QPushButton *action_;
    std::function<void()> onAction_;
    TimerHandle timer_;
};

} // namespace rarade::shell
