/*
 * Keeps the texts, picked ids and errors of a dialog's fields and takes them through a save. The
 * first showing fetches the titles of preset picks and, for a sensitive form, asks about recent
 * authentication. A save then checks the visible fields, collects their values, confirms the
 * password where needed and hands the values to the submit function. Each wait can outlast the
 * showing or the account, so the code after it checks both again before touching state. State
 * changes reach the widgets through changed(), and a completed save through saved().
 */
#include "app/ui/forms/edit_dialog_controller.h"

#include "app/net/api/api.h"
#include "app/net/api/api_client.h"
#include "app/net/api/api_failure.h"
#include "app/net/session/app_session.h"
#include "app/net/session/recent_authentication.h"
#include "app/ui/failure_texts.h"
#include "app/ui/form_labels.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/office_days.h"

#include <nlohmann/json.hpp>

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>

#include <cmath>

namespace rarade {
namespace {

// The three values that together identify the account. They are compared as one, so a new token
// alone already counts as a different account.
auto accountOf(const ApiClient &api)
{
    return std::make_tuple(api.server(), api.office(), api.token());
}

std::optional<QDateTime> isoDateTime(const QString &text)
{
    QDateTime at = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!at.isValid()) {
        at = QDateTime::fromString(text, Qt::ISODate);
    }
    return at.isValid() ? std::optional(at) : std::nullopt;
}

bool isoDate(const QString &text)
{
    return QDate::fromString(text, Qt::ISODate).isValid() || isoDateTime(text).has_value();
}

bool validNumber(const QString &text, bool integer)
{
    bool ok = false;
    const double number = text.toDouble(&ok);
    if (!ok || !std::isfinite(number) || number < 0) {
        return false;
    }
    if (integer) {
        bool whole = false;
        (void)text.toLongLong(&whole);
        return whole;
    }
    static const QRegularExpression amount(QStringLiteral("^\\d+(\\.\\d{1,3})?$"));
    return amount.match(text).hasMatch();
}

} // namespace

// The key is made once here, so a retry after a failed save carries the same one. The session and
// account are recorded as they are now, and later checks compare against them. fieldErrors_ takes
// its size from fields_, which therefore has to stay declared before it.
EditDialogController::EditDialogController(PageContext context, std::vector<FieldSpec> fields,
    FormSubmit submit, EditFormOptions options, QObject *parent)
    : PageController(std::move(context), parent)
    , fields_(std::move(fields))
    , submit_(std::move(submit))
    , options_(std::move(options))
    , fieldErrors_(fields_.size())
    , key_(api::requestKey())
    , originalSession_(&this->context().session())
    , originalContext_(accountOf(this->context().api()))
{
    const bool arabic = this->context().isArabic();
    for (const FieldSpec &field : fields_) {
        QString text = field.initial.value_or(QString());
        if (field.officeDay && field.initial) {
            text = forms::officeDayLabel(*field.initial);
        }
        // A picker keeps its id in picked_ and only display text in texts_. The id is never shown;
        // this placeholder stands in until loadTitle() brings the title.
        if (field.effectivePicker() && field.initial) {
            picked_[field.key] = *field.initial;
            text = inlineText(arabic, "تم الاختيار — اضغط للتغيير", "Selected — tap to change");
        }
        texts_.push_back(text);
    }
}

void EditDialogController::setShown(bool shown)
{
    // Updated on every call, unlike the loading below, which started_ limits to the first showing.
    shown_ = shown;
    if (!shown || started_) {
        return;
    }
    started_ = true;
    for (int i = 0; i < int(fields_.size()); ++i) {
        const FieldSpec &field = fields_[size_t(i)];
        const std::optional<QString> source = field.effectivePicker();
        if (!source || !field.initial || field.initial->isEmpty()) {
            continue;
        }
        // "office_lawyers" is not a path for a single record, so the title of a preset lawyer is
        // read from "/users/" followed by the id.
        const QString from = *source == QStringLiteral("office_lawyers") ? QStringLiteral("users") : *source;
        // The placeholder stays when the title cannot be read; the id is submitted all the same.
        run(loadTitle(i, from, *field.initial), [](const Error &) {});
    }
    if (options_.sensitive) {
        run(askRecent(), [](const Error &) {});
    }
}

Task<> EditDialogController::loadTitle(int field, QString source, QString id)
{
    const QString path
        = QStringLiteral("/") + source + QStringLiteral("/") + QString::fromLatin1(api::segment(id));
    ApiClient::GetOptions options;
    options.abort = abortSignal();
    auto answer = co_await context().api().get(path, std::move(options));
    // While the request ran the user may have picked another record or the choice may have been
    // cleared. The late title would then label the wrong id, so it is dropped.
    if (!shown_ || !accountUnchanged() || pickedId(field) != id) {
        co_return;
    }
    // The record may come wrapped in "item" or be the whole answer.
    const Json *item = json::find(answer, "item");
    texts_[size_t(field)] = forms::recordTitle(item && item->is_object() ? *item : answer);
    emit changed();
}

Task<> EditDialogController::askRecent()
{
    // This answer only decides whether the password field is shown. saveNow() asks again before it
    // relies on it.
    const bool recent = co_await untilClosed(hasRecentAuthentication(*originalSession_));
    if (shown_ && accountUnchanged()) {
        recentAuthentication_ = recent;
        emit changed();
    }
}

void EditDialogController::setText(int field, const QString &text)
{
    texts_[size_t(field)] = text;
}

void EditDialogController::choose(int field, const QString &value)
{
    texts_[size_t(field)] = value;
    emit changed();
}

void EditDialogController::pick(int field, const QString &id, const QString &title)
{
    picked_[fields_[size_t(field)].key] = id;
    texts_[size_t(field)] = title;
    emit changed();
}

void EditDialogController::clearPick(int field)
{
    // Only the id is removed. The display text stays and changed() is not emitted.
    picked_.erase(fields_[size_t(field)].key);
}

std::optional<QString> EditDialogController::pickedId(int field) const
{
    const auto found = picked_.find(fields_[size_t(field)].key);
    if (found == picked_.end()) {
        return std::nullopt;
    }
    return found->second;
}

// The text is compared exactly as it stands. With visibleWhen {"kind", "other"} the field appears
// once the text of "kind" is "other". For a picker that text is the title, not the id. A condition
// naming an unknown key hides the field.
bool EditDialogController::visible(int field) const
{
    const auto &condition = fields_[size_t(field)].visibleWhen;
    if (!condition) {
        return true;
    }
    for (size_t i = 0; i < fields_.size(); ++i) {
        if (fields_[i].key == condition->first) {
            return texts_[i] == condition->second;
        }
    }
    return false;
}

std::optional<QDate> EditDialogController::shownDate(int field) const
{
    const QString &text = texts_[size_t(field)];
    const QDate day = QDate::fromString(text, Qt::ISODate);
    if (day.isValid()) {
        return day;
    }
    if (const auto at = isoDateTime(text)) {
        return at->toLocalTime().date();
    }
    return std::nullopt;
}

// The first rule that fails gives the message, and the external check goes before all others.
// Number and date formats are tested only on text that is not empty, so an optional field may stay
// blank.
std::optional<QString> EditDialogController::validateField(int field) const
{
    const FieldSpec &fieldSpec = fields_[size_t(field)];
    const Strings &strings = context().strings();
    if (externalValidation) {
        if (auto message = externalValidation(field)) {
            return message;
        }
    }
    // Lawyer fields are judged by externalValidation alone; even the required flag is not looked
    // at here.
    if (fieldSpec.effectivePicker() == QStringLiteral("office_lawyers")) {
        return std::nullopt;
    }
    const QString &text = texts_[size_t(field)];
    // The id decides, not the text, because the text may be a placeholder.
    if (fieldSpec.effectivePicker()) {
        if (fieldSpec.required && !pickedId(field)) {
            return strings(QStringLiteral("required"));
        }
        return std::nullopt;
    }
    if (fieldSpec.required && text.trimmed().isEmpty()) {
        return strings(QStringLiteral("required"));
    }
    if (fieldSpec.options) {
        return std::nullopt;
    }
    if (fieldSpec.number && !text.isEmpty() && !validNumber(text, fieldSpec.integer)) {
        return strings(QStringLiteral("invalidNumber"));
    }
    if ((fieldSpec.officeDay || fieldSpec.date) && !text.isEmpty() && !isoDate(text)) {
        return strings(QStringLiteral("invalidDate"));
    }
    return std::nullopt;
}

// Goes through all fields without stopping at the first failure, so every message appears at once.
// Hidden fields lose any earlier error and cannot block the save.
bool EditDialogController::validate()
{
    bool passed = true;
    for (int i = 0; i < int(fields_.size()); ++i) {
        fieldErrors_[size_t(i)] = visible(i) ? validateField(i) : std::nullopt;
        passed = passed && !fieldErrors_[size_t(i)];
    }
    passwordError_.reset();
    if (passwordShown() && password_.isEmpty()) {
        passwordError_ = context().strings()(QStringLiteral("required"));
        passed = false;
    }
    return passed;
}

// Hidden fields, pickers without an id and blank texts are left out rather than sent empty. A
// reason typed as " late " is submitted as "late", while an obscured field keeps its spaces.
url::QueryItems EditDialogController::values() const
{
    url::QueryItems values;
    for (int i = 0; i < int(fields_.size()); ++i) {
        const FieldSpec &field = fields_[size_t(i)];
        if (!visible(i)) {
            continue;
        }
        if (field.effectivePicker()) {
            if (const auto id = pickedId(i)) {
                values.emplace_back(field.key, *id);
            }
            continue;
        }
        const QString text = field.obscured ? texts_[size_t(i)] : texts_[size_t(i)].trimmed();
        if (text.isEmpty()) {
            continue;
        }
        values.emplace_back(
            field.key, field.officeDay ? forms::officeDayPayload(field.key, text, field.initial) : text);
    }
    return values;
}

bool EditDialogController::accountUnchanged() const
{
    return shown_ && &context().session() == originalSession_
        && accountOf(context().api()) == originalContext_;
}

void EditDialogController::checkAccount() const
{
    if (!accountUnchanged()) {
        throw ApiFailure::unauthorized();
    }
}

void EditDialogController::save()
{
    if (!shown_ || saving_) {
        return;
    }
    if (!validate()) {
        emit changed();
        return;
    }
    // Set before the coroutine starts, so a second click returns early. The values are collected
    // now, and typing during the save does not alter what is sent.
    saving_ = true;
    error_.reset();
    emit changed();
    run(saveNow(values()), [this](const Error &error) { saveFailed(error); });
}

Task<> EditDialogController::saveNow(url::QueryItems values)
{
    checkAccount();
    if (options_.sensitive) {
        // Asked afresh, since a confirmation that was recent at opening may have expired by now.
        const bool recent = co_await untilClosed(hasRecentAuthentication(*originalSession_));
        if (!recent) {
            if (password_.isEmpty()) {
                // Brings the password field into view when saveFailed() emits changed(). From then
                // on validate() requires a password before the next attempt.
                recentAuthentication_ = false;
                ApiFailure::Details details;
                details.status = 403;
                throw ApiFailure(QStringLiteral("reauth_required"), details);
            }
            ApiClient::WriteOptions write;
            write.abort = abortSignal();
            // Exactly as typed: a password may begin or end with spaces.
            Json body = Json::object();
            body["password"] = json::toStd(password_);
            co_await context().api().post(QStringLiteral("/auth/reauth"), std::move(body), std::move(write));
        }
    }
    // The waits above leave time for the account to change, so it is compared once more directly
    // before submitting.
    checkAccount();
    // The submit function gets its own copy of the values, because saved() still needs them
    // afterwards.
    co_await untilClosed(submit_(values, key_));
    if (!shown_) {
        co_return;
    }
    // If the account changed during the submit, the attempt ends in saveFailed() and saved() is
    // not emitted.
    checkAccount();
    password_.clear();
    saving_ = false;
    emit saved(values);
}

// Texts, picks and the password are kept, so the user can try again without retyping. Errors other
// than ApiFailure get the general message.
void EditDialogController::saveFailed(const Error &error)
{
    if (!shown_) {
        return;
    }
    const auto *failure = dynamic_cast<const ApiFailure *>(&error);
    error_ = failure ? forms::failureText(context().strings(), *failure)
                     : context().strings()(QStringLiteral("error"));
    saving_ = false;
    emit changed();
}

} // namespace rarade

#include "moc_edit_dialog_controller.cpp"
