#pragma once

#include "app/core/json.h"
#include "app/core/task.h"
#include "app/ui/page/page_controller.h"

#include <QString>

#include <optional>

namespace rarade {

namespace new_office_registration {

inline constexpr int maxNameLength = 160;
// The source of an office another office referred.
inline constexpr char referringSource[] = "office";

// Not empty once trimmed and at most 160 characters as typed.
bool nameValid(const QString &typed);
// Five digits once trimmed.
bool referralValid(const QString &typed);

struct Values {
    QString name;
    QString source;
    QString referral;
    std::optional<QString> confirmed;
};
// The registration's body; the referral keys only for a referring office.
Json body(const Values &values);

} // namespace new_office_registration

// The registration's choices as typed, the lookup that confirms a referring office by name, and
// the sensitive form that registers the office.
class NewOfficeRegistrationController : public PageController {
    Q_OBJECT
public:
    explicit NewOfficeRegistrationController(PageContext context, QObject *parent = nullptr);

    void setName(const QString &typed) { name_ = typed; }
    // Each change of the number drops its confirmation.
    void setReferral(const QString &typed);
    // "advertisements" or "office"; drops the confirmation and the message.
    void setSource(const QString &source);
    void lookup();
    void submit();

    const QString &source() const { return source_; }
    const std::optional<QString> &confirmed() const { return confirmed_; }
    const QString &message() const { return message_; }
    bool busy() const { return busy_; }
    // The field messages of the last submit; empty when that field passed.
    const QString &nameError() const { return nameError_; }
    const QString &referralError() const { return referralError_; }

Q_SIGNALS:
    // An office was registered.
    void registered();

private:
    Task<> lookupNow(QString serial);
    Task<> submitNow(Json body, QString preview);
    static Task<> post(NewOfficeRegistrationController *page, Json body, QString key);
    bool arabic() const;

    QString name_;
    QString referral_;
    QString source_ = QStringLiteral("advertisements");
    std::optional<QString> confirmed_;
    QString message_;
    QString nameError_;
    QString referralError_;
    bool busy_ = false;
};

} // namespace rarade
