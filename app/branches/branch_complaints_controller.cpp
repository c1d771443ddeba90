/*
 * Reads the complaints into a row model and ends the sharing of one after a confirmation. load and
 * read share loading_ and error_, and emit changed once they have set them. stop passes a copy of
 * the record to stopNow, which opens a form whose submit posts to the complaint's stop-sharing
 * path; when the form returns values, the list is read again.
 */
#include "app/branches/branch_complaints_controller.h"

#include "app/net/api/api.h"
#include "app/net/api/api_client.h"
#include "app/ui/failure_texts.h"
#include "app/ui/form_labels.h"
#include "app/ui/forms/edit_dialog.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/page/record_list_model.h"

namespace rarade {

namespace {

// path and key are taken by value because the coroutine's frame must own them across the wait; api
// is a bare pointer and has to outlive it.
Task<> postStop(ApiClient *api, QString path, QString key)
{
    ApiClient::WriteOptions options;
    options.key = std::move(key);
    co_await api->post(std::move(path), Json::object(), std::move(options));
}

} // namespace

BranchComplaintsController::BranchComplaintsController(PageContext context, QObject *parent)
    : PageController(std::move(context), parent)
    , complaints_(new RecordListModel({},
          { { "id", [](const Json &c) -> QVariant { return json::fieldText(c, "id"); } },
              { "title", [](const Json &c) -> QVariant { return linkText(c); } } },
          this->context().strings(), this))
{
}

QString BranchComplaintsController::linkText(const Json &complaint)
{
    return json::fieldText(complaint, "source_serial") + QStringLiteral(" ↔ ")
        + json::fieldText(complaint, "target_serial");
}

bool BranchComplaintsController::empty() const
{
    return !loading_ && !error_ && complaints_->rowCount() == 0;
}

void BranchComplaintsController::load()
{
    loading_ = true;
    error_.reset();
    emit changed();
    run(read(), [this](const Error &failure) {
        // The earlier complaints stay under the failure.
        const auto *refused = dynamic_cast<const ApiFailure *>(&failure);
        // Unlike stop's handler this one takes any Error, and one that is no ApiFailure gets the
        // general invalidResponse text.
        error_ = refused ? forms::failureText(context().strings(), *refused)
                         : context().strings()(QStringLiteral("invalidResponse"));
        loading_ = false;
        emit changed();
    });
}

Task<> BranchComplaintsController::read()
{
    ApiClient::GetOptions options;
    options.abort = abortSignal();
    const Json answer
        = co_await context().api().get(QStringLiteral("/branches/platform/complaints"), std::move(options));
    // records runs before reset, so an answer that makes it throw leaves the earlier rows in
    // place.
    complaints_->reset(api::records(answer));
    loading_ = false;
    emit changed();
}

void BranchComplaintsController::stop(int row)
{
    if (row < 0 || row >= complaints_->rowCount()) {
        return;
    }
    run(stopNow(complaints_->record(row)), [this](const ApiFailure &failure) {
        if (shown()) {
            context().notice(host(), forms::failureText(context().strings(), failure));
        }
    });
}

Task<> BranchComplaintsController::stopNow(Json complaint)
{
    const QString path = api::path({ "branches", "platform", "complaints",
        api::Id { json::fieldText(complaint, "id") }, "stop-sharing" });
    const bool arabic = context().isArabic();
    // The form has no fields, so its values are ignored; the key it supplies goes with the post.
    FormSubmit submit = [api = &context().api(), path](
                            url::QueryItems, QString key) { return postStop(api, path, std::move(key)); };
    EditFormOptions options;
    options.sensitive = true;
    options.previewText = linkText(complaint);
    std::vector<FieldSpec> fields;
    const auto values = co_await untilClosed(forms::editForm(host(), context(),
        inlineText(arabic, "إنهاء مشاركة الفرعين إثر شكوى", "End branch sharing after complaint"),
        std::move(fields), std::move(submit), std::move(options)));
    // A dismissed form gives no values, and the list is not read again.
    if (values && shown()) {
        load();
    }
}

} // namespace rarade

#include "moc_branch_complaints_controller.cpp"
