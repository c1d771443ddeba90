#pragma once

#include "app/core/json.h"
#include "app/core/task.h"
#include "app/ui/page/page_controller.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <set>
#include <vector>

// The state and the writes of the editor of one private appointment or note: the entry's facts
// read once when it opens, the choices made since, the save and the delete.
namespace rarade {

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
    // The stored entry's title and notes as the form starts from; empty for a new one.
    const QString &title() const { return title_; }
    const QString &notes() const { return notes_; }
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
    QString title_;
    QString notes_;
    std::set<int> reminders_;
    bool changed_ = false;
    bool busy_ = false;
    std::optional<QString> error_;
    // One key per editor: a create sent again after a lost answer is the same create.
    QString key_;
};

} // namespace rarade
