/*
 * Loads the trash page by page and runs a restore from the click to the reloaded list. list_
 * fetches through fetchTrash() and works on model_, whose columns are computed from the JSON
 * entries. restore() marks the controller busy and starts confirmRestore(), which awaits a form
 * whose submit sends the request, then frees the list, shows a notice and loads again. The page
 * given to open() is used for that form and notice, so open() must come before restore().
 */
#include "app/documents/trash/document_trash_controller.h"

#include "app/net/api/api.h"
#include "app/net/api/api_client.h"
#include "app/ui/forms/edit_dialog.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/text_cut.h"
#include "app/ui/theme_arabic_dates.h"

#include <nlohmann/json.hpp>

#include <QDateTime>
#include <QLocale>

namespace rarade::documents {

namespace {

const QString dash = QStringLiteral("—");

// An id as the server wrote it: a text as it is, an integer in decimal.
QString idText(const Json &record)
{
    if (const auto text = json::text(record, "id")) {
        return *text;
    }
    // The number 42 becomes "42"; an entry with neither form gets an empty id.
    if (const auto number = json::integer(record, "id")) {
        return QString::number(*number);
    }
    return {};
}

// As laid out: a name of megabytes is cut, in the card and in the confirmation alike.
QString nameOf(const Json &entry)
{
    const auto name = json::text(entry, "name");
    return name && !name->isEmpty() ? text_cut::shown(*name) : dash;
}

// One page of the trash: its object entries (none without a list), no more than the page asked
// for, and the whole trash's count.
ListAnswer readTrashPage(const Json &answer, int pageSize)
{
    ListAnswer page;
    page.total = json::total(answer).value_or(0);
    const Json *items = json::find(answer, "items");
    if (items && items->is_array()) {
        for (const Json &item : *items) {
            // Entries that are no objects do not count towards the limit: with a page size of 20,
            // a null among 21 items still leaves 20 documents.
            if (qsizetype(page.items.size()) == pageSize) {
                break;
            }
            if (item.is_object()) {
                page.items.push_back(item);
            }
        }
    }
    return page;
}

// query and abort are taken by value because the coroutine can outlive its caller's arguments; api
// is a reference and must outlive the request.
Task<std::optional<ListAnswer>> fetchTrash(ApiClient &api, ListQuery query, AbortSignal abort)
{
    ApiClient::GetOptions options;
    options.abort = std::move(abort);
    options.query = url::QueryItems {
        { QStringLiteral("page"), QString::number(query.page) },
        { QStringLiteral("page_size"), QString::number(query.pageSize) },
    };
    const Json answer = co_await api.get(QStringLiteral("/office/document-trash"), std::move(options));
    co_return readTrashPage(answer, query.pageSize);
}

// The restore under the confirmation's key; the answer is not read.
Task<> sendRestore(ApiClient *api, QString id, Json version, QString key)
{
    Json body = Json::object();
    body["reason"] = json::toStd(DocumentTrashController::restoreReason);
    body["expected_version"] = std::move(version);
    ApiClient::WriteOptions options;
    options.key = std::move(key);
    const QString path = api::path({ "documents", api::Id { id }, "restore" });
    const Json answer = co_await api->post(path, std::move(body), std::move(options));
    Q_UNUSED(answer);
}

// The order must follow the Column enum, name at 0 and caption at 1, because the cards read the
// cells by it.
std::vector<ColumnSpec> trashColumns(bool arabic)
{
    return {
        ColumnSpec { .key = "name", .format = [](const Json &entry) { return QVariant(nameOf(entry)); } },
        ColumnSpec { .key = "caption",
            .format
            = [arabic](
                  const Json &entry) { return QVariant(DocumentTrashController::caption(arabic, entry)); } },
    };
}

} // namespace

// The context parameter is moved into the base class, so the later initialisers read
// this->context(). model_ is declared before list_ and is therefore ready when the list receives
// it.
DocumentTrashController::DocumentTrashController(PageContext context, QObject *parent)
    : PageController(std::move(context), parent)
    , model_(trashColumns(this->context().isArabic()),
          { RowValueSpec { "id", [](const Json &entry) { return QVariant(idText(entry)); } } },
          this->context().strings())
    , list_(new PagedListController(
          this->context(), model_,
          [this](ListQuery query, AbortSignal abort) {
              return fetchTrash(this->context().api(), std::move(query), std::move(abort));
          },
          { .pageSize = pageSize }, this))
{
    connect(list_, &PageController::changed, this, &PageController::changed);
}

void DocumentTrashController::open(QWidget *page)
{
    page_ = page;
    list_->open();
}

QString DocumentTrashController::dateText(bool arabic, const std::optional<QString> &value)
{
    if (!value) {
        return dash;
    }
    const QDateTime parsed = QDateTime::fromString(*value, Qt::ISODateWithMs);
    if (!parsed.isValid()) {
        return dash;
    }
    // The day is taken after the change to local time: 22:30 UTC on 5 March is 6 March in a UTC+3
    // zone.
    const QDate day = parsed.toLocalTime().date();
    if (arabic) {
        return WesternDigitArabicMaterial::formatDate(
            day, WesternDigitArabicMaterial::DateFormat::mediumDate);
    }
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(day, QStringLiteral("ddd, MMM d"));
}

QString DocumentTrashController::caption(bool arabic, const Json &entry)
{
    const auto deletedBy = json::text(entry, "deleted_by");
    const std::optional<QString> by = deletedBy ? std::optional(text_cut::shown(*deletedBy)) : std::nullopt;
    const QString deleted = dateText(arabic, json::text(entry, "deleted_at"));
    const QString until = dateText(arabic, json::text(entry, "restore_until"));
    if (arabic) {
        return QStringLiteral("حذفه ") + by.value_or(QStringLiteral("اسم غير متاح")) + QStringLiteral(" · ")
            + deleted + u'\n' + QStringLiteral("متاح للاستعادة حتى ") + until;
    }
    return QStringLiteral("Deleted by ") + by.value_or(QStringLiteral("unknown")) + QStringLiteral(" · ")
        + deleted + u'\n' + QStringLiteral("Restore until ") + until;
}

// Blocks and frees the list together with busy_, and signals last, so that a listener reads both
// in their new state.
void DocumentTrashController::setBusy(bool busy)
{
    busy_ = busy;
    list_->setBlocked(busy);
    emit changed();
}

void DocumentTrashController::restore(int row)
{
    if (busy_ || row < 0 || row >= model_.rowCount()) {
        return;
    }
    const bool onlyOnPage = model_.rowCount() == 1;
    setBusy(true);
    // The handler frees the list when the coroutine ends in an error; on the normal path
    // confirmRestore() does it itself.
    run(confirmRestore(model_.record(row), onlyOnPage), [this](const Error &) { setBusy(false); });
}

Task<> DocumentTrashController::confirmRestore(Json entry, bool onlyOnPage)
{
    const bool arabic = context().isArabic();
    ApiClient *api = &context().api();
    const QString id = idText(entry);
    const Json *version = json::find(entry, "version");
    // The lambda keeps copies of the id and version, and sendRestore() takes its own by value, so
    // the request does not depend on entry or on the lambda. A missing version is sent as null.
    FormSubmit submit = [api, id, version = version ? *version : Json()](url::QueryItems, QString key) {
        return sendRestore(api, id, version, std::move(key));
    };
    const QString name = nameOf(entry);
    const QString question = arabic
        ? QStringLiteral("سيعود «") + name + QStringLiteral("» إلى موضعه الأصلي مع إصداراته.")
        : QStringLiteral("“") + name
            + QStringLiteral("” will return to its original location with its versions.");
    EditFormOptions options;
    options.compactConfirmation = true;
    options.extraContent = [question](QWidget *parent) -> QWidget * {
        auto *text = new UserText(question, TextStyle { .size = 14 }, parent);
        text->setObjectName(QStringLiteral("document-trash-restore-question"));
        text->setTextFormat(Qt::PlainText);
        text->setWordWrap(true);
        return text;
    };
    const QString title = inlineText(arabic, "استعادة مستند", "Restore document");
    std::vector<FieldSpec> noFields;
    // With no fields the form is just the question and its buttons; an empty result means it
    // closed without a restore.
    const auto restored = co_await untilClosed(
        forms::editForm(page_, context(), title, std::move(noFields), std::move(submit), std::move(options)));
    // Must come before the reload below, since a blocked list neither reloads nor pages.
    setBusy(false);
    if (!restored) {
        co_return;
    }
    context().notice(page_,
        inlineText(arabic, "أُعيد المستند إلى موضعه الأصلي.", "Document restored to its original location."));
    // Restoring the one entry of page 3 can leave that page empty, so page 2 is loaded instead; on
    // page 1 there is nothing to go back to, and the list is loaded again.
    if (onlyOnPage && list_->page() > 1) {
        list_->previousPage();
    } else {
        list_->reload();
    }
}

} // namespace rarade::documents

#include "moc_document_trash_controller.cpp"
