#include "app/ui/forms/office_lawyers_controller.h"

#include "app/net/api/api.h"
#include "app/net/api/api_client.h"
#include "app/ui/form_labels.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/record_picker.h"

#include <nlohmann/json.hpp>

#include <QLoggingCategory>

#include <tuple>

namespace rarade {
namespace {

Q_LOGGING_CATEGORY(lcLawyers, "rarade.forms.lawyers", QtWarningMsg)

bool offered(const Json &user)
{
    const Json *active = json::find(user, "is_active");
    if (!active || !active->is_boolean() || !active->get<bool>()) {
        return false;
    }
    const std::optional<QString> role = json::text(user, "role");
    return role == QStringLiteral("LAWYER") || role == QStringLiteral("OFFICE_OWNER");
}

} // namespace

OfficeLawyersController::OfficeLawyersController(
    PageContext context, std::optional<QString> initial, QObject *parent)
    : PageController(std::move(context), parent)
    , lawyers_(new RecordListModel(
          { { .key = "name",
              .format = [](const Json &user) -> QVariant { return json::fieldText(user, "name"); } } },
          { { .name = "id",
              .read = [](const Json &user) -> QVariant { return json::fieldText(user, "id"); } } },
          this->context().strings(), this))
    , selected_(std::move(initial))
{
}

void OfficeLawyersController::load()
{
    if (running_) {
        return;
    }
    running_ = true;
    loading_ = true;
    error_.reset();
    emit changed();
    run(read(), [this](const Error &error) { failed(error); });
}

Task<> OfficeLawyersController::read()
{
    const ApiClient &api = context().api();
    const auto account = std::make_tuple(api.server(), api.office(), api.token());
    std::vector<Json> users;
    bool complete = false;
    for (int page = 1; page <= pageLimit && !complete; ++page) {
        ApiClient::GetOptions options;
        options.query = url::QueryItems {
            { QStringLiteral("page"), QString::number(page) },
            { QStringLiteral("page_size"), QString::number(pageSize) },
        };
        options.abort = abortSignal();
        auto answer = co_await context().api().get(QStringLiteral("/users"), std::move(options));
        const Json *items = json::find(answer, "items");
        const std::optional<qint64> total = forms::listTotal(answer);
        if (!items || !items->is_array() || !total) {
            throw FormatError("Malformed users");
        }
        for (const Json &item : *items) {
            if (!item.is_object()) {
                throw FormatError("Malformed users");
            }
            users.push_back(item);
        }
        if (qint64(users.size()) >= *total) {
            complete = true;
        } else if (items->empty()) {
            throw StateError("Incomplete users");
        }
    }
    if (!complete) {
        // A server that never reaches its own total gets no partial list either.
        throw StateError("Incomplete users");
    }
    if (!shown_) {
        running_ = false;
        co_return;
    }
    if (std::make_tuple(api.server(), api.office(), api.token()) != account) {
        throw StateError("Account changed");
    }
    std::vector<Json> lawyers;
    for (Json &user : users) {
        if (offered(user)) {
            lawyers.push_back(std::move(user));
        }
    }
    lawyers_->reset(std::move(lawyers));
    if (selected_ && rowOf(*selected_) < 0) {
        selected_.reset();
    }
    loading_ = false;
    running_ = false;
    emit changed();
}

void OfficeLawyersController::failed(const Error &error)
{
    // The internal reasons are for the log only; the user reads one text.
    qCInfo(lcLawyers) << "office lawyers not loaded:" << error.what();
    running_ = false;
    if (!shown_) {
        return;
    }
    error_ = inlineText(context().isArabic(), u"تعذر تحميل محامي المكتب؛ أعد المحاولة",
        u"Could not load office lawyers; retry");
    loading_ = false;
    emit changed();
}

int OfficeLawyersController::rowOf(const QString &id) const
{
    for (int row = 0; row < lawyers_->rowCount(); ++row) {
        if (lawyers_->value(row, "id").toString() == id) {
            return row;
        }
    }
    return -1;
}

QString OfficeLawyersController::nameOf(const QString &id) const
{
    const int row = rowOf(id);
    return row < 0 ? QString() : lawyers_->value(row, "name").toString();
}

bool OfficeLawyersController::choose(const QString &id)
{
    if (!canChoose() || rowOf(id) < 0) {
        return false;
    }
    selected_ = id;
    emit changed();
    return true;
}

std::optional<QString> OfficeLawyersController::validate(bool required) const
{
    if (!required || (selected_ && !selected_->isEmpty() && canChoose())) {
        return std::nullopt;
    }
    return inlineText(context().isArabic(), u"اختر المحامي المكلف", u"Choose the assigned lawyer");
}

QString OfficeLawyersController::helpText() const
{
    const bool arabic = context().isArabic();
    if (loading_) {
        return inlineText(arabic, u"جارٍ تحميل محامي المكتب…", u"Loading office lawyers…");
    }
    if (!error_ && lawyers_->rowCount() == 0) {
        return inlineText(arabic, u"لا يوجد محامون نشطون في المكتب", u"No active office lawyers");
    }
    return QString();
}

} // namespace rarade

#include "moc_office_lawyers_controller.cpp"
