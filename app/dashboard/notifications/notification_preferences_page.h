#pragma once

#include "app/ui/page/page_context.h"

#include <QWidget>

class QCheckBox;
class QProgressBar;
class QPushButton;
class QStackedLayout;
class QVBoxLayout;

namespace rarade {

class NotificationPreferencesController;
class UserText;

// "Your notification choices": the server's kinds of notification grouped by priority, a switch
// each, all on or all off at once, and the save against the stored revision.
class NotificationPreferencesPage : public QWidget {
    Q_OBJECT
public:
    explicit NotificationPreferencesPage(const PageContext &context, QWidget *parent = nullptr);

    NotificationPreferencesController &controller() const { return *controller_; }

private:
    void refresh();
    void rebuildRows();

    PageContext context_;
    NotificationPreferencesController *controller_;
    QStackedLayout *stack_;
    UserText *error_;
    QPushButton *enableAll_;
    QPushButton *disableAll_;
    QWidget *groups_;
    QVBoxLayout *groupsLayout_;
    QPushButton *save_;
    QPushButton *refresh_;
    QProgressBar *savingBar_;
    int shownGeneration_ = -1;
};

} // namespace rarade
