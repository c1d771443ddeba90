#pragma once

#include "app/core/json.h"
#include "app/core/task.h"
#include "app/ui/page/page_controller.h"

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

namespace personal_event {
inline constexpr int kMaxReminders = 5;
inline constexpr qint64 kMaxSpanSeconds = 31 * 24 * 3600;
// The reminder minutes a kind offers; any kind but "note" offers those of an appointment.
std::vector<int> offeredMinutes(const QString &kind);
QString reminderLabel(int minutes, bool arabic);
// The Oman office day of a local date-time, as YYYY-MM-DD.
QString officeDay(const QDateTime &local);
} // namespace personal_event

class PersonalEventController : public PageController {
    Q_OBJECT
public:
    // day: the day dialog's date-time, whose day a new entry starts on.
    PersonalEventController(
        PageContext context, QDateTime day, std::optional<Json> entry, QObject *parent = nullptr);

    bool isNew() const { return !entry_.has_value(); }
    const std::optional<Json> &entry() const { return entry_; }
    const QDateTime &start() const { return start_; }
    const QDateTime &end() const { return end_; }
    const QString &kind() const { return kind_; }
    const std::set<int> &reminders() const { return reminders_; }
    bool busy() const { return busy_; }
    const std::optional<QString> &errorText() const { return error_; }

    void setKind(const QString &kind);
    // Adds minutes only while fewer than five are chosen.
    void setReminder(int minutes, bool chosen);
    // The start moves the end by the same distance; the end moves alone.
    void moveStart(const QDateTime &start);
    void moveEnd(const QDateTime &end);

    // Sends the entry as typed; done(true) follows a stored save.
    void save(const QString &title, const QString &notes);
    // Deletes the stored entry (the question is the dialog's).
    void remove();

Q_SIGNALS:
    void done();

private:
    Task<> send(Json body);
    Task<> sendDelete();
    void setBusy(bool busy);
    void failed(const ApiFailure &failure);

    std::optional<Json> entry_;
    QDateTime start_;
    QDateTime end_;
    QString kind_;
    std::set<int> reminders_;
    bool changed_ = false;
    bool busy_ = false;
    std::optional<QString> error_;
    // One key per editor: a create sent again after a lost answer is the same create.
    QString key_;
};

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
