/*
 * Runs the list of a record picker: it turns a search text, a page and fixed filters into a GET on
 * one server path, and the answer into rows of title and subtitle. fetch(), search() and the page
 * steps go to the list controller, which calls back into the loader lambda; that lambda builds the
 * query with queryFor() and awaits pickerPage(). The shown_ flag, set through setShown(), is read
 * by the list controller through callbacks, so it should be set before fetch(). The forms
 * functions at the end derive texts and the total from raw JSON.
 */
#include "app/ui/kit/record_picker_controller.h"

// The request road's headers hold records by value.
#include <nlohmann/json.hpp>

#include "app/net/api/api.h"
#include "app/net/api/api_client.h"
#include "app/ui/failure_texts.h"
#include "app/ui/form_labels.h"
#include "app/ui/page/paged_list_controller.h"

#include <algorithm>

namespace rarade {

namespace {

// A page of the list; a total the answer lacks is the rows' count.
Task<std::optional<ListAnswer>> pickerPage(
    ApiClient *api, QString path, url::QueryItems query, AbortSignal abort)
{
    ApiClient::GetOptions options;
    options.query = std::move(query);
    options.abort = std::move(abort);
    auto answer = co_await api->get(path, std::move(options));
    auto rows = api::records(answer);
    // An answer that is a bare array has no place for a total, so 7 records in an array give a
    // total of 7.
    const std::optional<qint64> total = answer.is_object() ? forms::listTotal(answer) : std::nullopt;
    ListAnswer page;
    // The count is read before the rows are moved into the page; the other way round it would be
    // taken from a moved-from container.
    page.total = total.value_or(qint64(rows.size()));
    page.items = std::move(rows);
    co_return page;
}

} // namespace

// The context parameter is moved into the base first, hence this->context() in everything after
// it. rows_ is declared before list_ and so is built first, which the list needs because it
// receives *rows_.
RecordPickerController::RecordPickerController(
    PageContext context, QString source, url::QueryItems filters, QObject *parent)
    : PageController(std::move(context), parent)
    , source_(std::move(source))
    , filters_(std::move(filters))
    , rows_(new RecordListModel({},
          { { .name = "title",
                .read = [](const Json &record) -> QVariant { return forms::recordTitle(record); } },
              { .name = "subtitle",
                  .read = [](const Json &record) -> QVariant { return forms::pickerSubtitle(record); } } },
          this->context().strings(), this))
    , list_(new PagedListController(
          this->context(), *rows_,
          [this](ListQuery query, AbortSignal abort) {
              // Runs for a request, not at construction, so the path and query come from the
              // members as they are then. A source of "cases" becomes the path "/cases".
              return pickerPage(
                  &this->context().api(), QStringLiteral("/") + source_, queryFor(query), std::move(abort));
          },
          { .pageSize = pageSize,
              .visibility = { .shown = [this] { return shown_; } },
              .mayLoad = [this] { return shown_; } },
          this))
{
    // Listeners connect to this controller alone; a change in the inner list reaches them as its
    // own signal.
    connect(list_, &PageController::changed, this, &PageController::changed);
}

void RecordPickerController::setShown(bool shown)
{
    // Flips the flag and nothing more: no request starts here, so the caller follows with fetch()
    // when rows are wanted.
    shown_ = shown;
}

bool RecordPickerController::loading() const
{
    return list_->unsettled();
}

int RecordPickerController::page() const
{
    return list_->page();
}

qint64 RecordPickerController::total() const
{
    return list_->total();
}

qint64 RecordPickerController::pageCount() const
{
    return list_->pageCount();
}

bool RecordPickerController::canGoBack() const
{
    // Both directions are closed while a request is unsettled. The page steps below do not repeat
    // this check.
    return !loading() && list_->canGoBack();
}

bool RecordPickerController::canGoForward() const
{
    return !loading() && list_->canGoForward();
}

const QString &RecordPickerController::searchText() const
{
    return list_->q();
}

std::optional<QString> RecordPickerController::error() const
{
    // The failure is tested as well as the status because it is dereferenced below; a failed list
    // without one reports no text.
    if (list_->state().status != Status::failed || !list_->failure()) {
        return std::nullopt;
    }
    return forms::failureText(context().strings(), *list_->failure());
}

url::QueryItems RecordPickerController::query() const
{
    // Goes through the same queryFor() as the loader, so the reported query and the requested one
    // are built by the same rules.
    ListQuery current;
    current.q = list_->q();
    current.page = list_->page();
    current.pageSize = list_->pageSize();
    return queryFor(current);
}

url::QueryItems RecordPickerController::queryFor(const ListQuery &list) const
{
    url::QueryItems items {
        { QStringLiteral("q"), list.q },
        { QStringLiteral("page"), QString::number(list.page) },
        { QStringLiteral("page_size"), QString::number(list.pageSize) },
    };
    // A filter named like a list parameter replaces its value in place, and a new name is
    // appended. With page_size=50 and status=open the result is q, page, page_size=50,
    // status=open. Appended names are searched too, so of two filters with the same new name the
    // later value wins.
    for (const auto &[name, value] : filters_) {
        auto same
            = std::find_if(items.begin(), items.end(), [&](const auto &item) { return item.first == name; });
        if (same != items.end()) {
            same->second = value;
        } else {
            items.emplace_back(name, value);
        }
    }
    return items;
}

void RecordPickerController::fetch()
{
    list_->reload();
}

void RecordPickerController::search(const QString &text)
{
    list_->search(text);
}

void RecordPickerController::previousPage()
{
    list_->previousPage();
}

void RecordPickerController::nextPage()
{
    list_->nextPage();
}

std::optional<qint64> forms::listTotal(const Json &answer)
{
    return truncatedInteger(json::find(answer, "total"));
}

namespace forms {

QString pickerSubtitle(const Json &record)
{
    QStringList parts;
    for (const char *key : { "phone", "court", "branch" }) {
        const Json *value = json::find(record, key);
        // A JSON null counts as absent, so phone "555", court null and branch "North" give "555 ·
        // North". With none of the three the result is empty.
        if (value != nullptr && !value->is_null()) {
            parts << textForm(value);
        }
    }
    return parts.join(QStringLiteral(" · "));
}

QString pickerTitle(const Strings &strings, const QString &source)
{
    if (source == u"cases") {
        return strings(QStringLiteral("pickCase"));
    }
    if (source == u"clients") {
        return strings(QStringLiteral("pickClient"));
    }
    // The two cases above match the whole source. "office/cases" therefore lands here and looks up
    // "cases", not "pickCase".
    return strings(source.section(QLatin1Char('/'), -1));
}

} // namespace forms

} // namespace rarade

#include "moc_record_picker_controller.cpp"
