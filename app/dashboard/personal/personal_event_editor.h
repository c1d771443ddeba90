#pragma once

#include "app/dashboard/personal/personal_event_controller.h"

#include <QDateTime>
#include <QDialog>
#include <QString>

#include <functional>
#include <optional>
#include <set>
#include <vector>

class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QHBoxLayout;

// The editor of one private appointment or note, with up to five reminders.
namespace rarade {

class UserText;

class PersonalEventEditor : public QDialog {
    Q_OBJECT
public:
    PersonalEventEditor(
        const PageContext &context, QDateTime day, std::optional<Json> entry, QWidget *parent = nullptr);

    PersonalEventController &controller() const { return *controller_; }

private:
    void refresh();
    void trySave();
    Task<> pick(bool start);
    Task<> confirmDelete();

    PageContext context_;
    PersonalEventController *controller_;
    QLineEdit *title_;
    UserText *titleError_;
    QPushButton *kinds_[2];
    QPushButton *startRow_;
    QPushButton *endRow_;
    QPlainTextEdit *notes_;
    QHBoxLayout *chips_;
    UserText *error_;
    QProgressBar *progress_;
    QPushButton *delete_ = nullptr;
    QPushButton *cancel_;
    QPushButton *save_;
};

// Shows the editor over parent; true after a stored save or delete.
Task<bool> editPersonalEvent(QWidget *parent, PageContext context, QDateTime day, std::optional<Json> entry);

} // namespace rarade
