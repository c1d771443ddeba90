/*
 * Fetches the client list page by page and keeps the selection apart from the rows shown.
 * Searching and paging set page_ and search_ and then start a fetch under a new generation number;
 * only the answer with the latest number may touch the state. The selection holds ids, not rows,
 * so replacing the page leaves it intact. Each change ends in the changed signal, from which a
 * view reads the new state.
 */
#include "app/whatsapp/campaign_clients_controller.h"

#include "app/core/display_text.h"
#include "app/net/api/api.h"
#include "app/net/api/api_client.h"
#include "app/ui/kit/bidi_text.h"
#include "app/ui/kit/busy_bar.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/page/record_list_model.h"
#include "app/whatsapp/campaign_choices.h"
#include "app/whatsapp/whatsapp_card.h"

#include <nlohmann/json.hpp>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace rarade {

namespace {

// A text id is taken as it is and a number in its JSON form, so 42 and "42" give the same
// selection entry. A missing or null id gives an empty string.
QString idText(const Json &record)
{
    const Json *id = json::find(record, "id");
    if (!id || id->is_null()) {
        return {};
    }
    return id->is_string() ? json::fromStd(id->get<std::string>()) : QString::fromUtf8(json::compact(*id));
}

// The two columns are what a row displays; "id" is a separate value, read by name for the
// selection and not shown.
std::unique_ptr<RecordListModel> clientRows(const Strings &strings)
{
    std::vector<ColumnSpec> columns {
        { "name", {}, [](const Json &c) { return QVariant(cleanDisplayName(json::textOr(c, "name"))); } },
        { "line", {},
            [](const Json &c) {
                QString code = json::textOr(c, "preferred_language");
                // A code outside the table reads as Arabic, the office's own language.
                if (!campaign::knownLanguage(code)) {
                    code = QStringLiteral("ar");
                }
                // Each part keeps its own order whatever the line's direction.
                return QVariant(isolatedRun(campaign::languageLabel(code)) + QStringLiteral(" · ")
                    + isolatedLeftToRight(cleanDisplayName(json::textOr(c, "phone"))));
            } },
    };
    std::vector<RowValueSpec> values { { "id", [](const Json &c) { return QVariant(idText(c)); } } };
    return std::make_unique<RecordListModel>(std::move(columns), std::move(values), strings);
}

} // namespace

CampaignClientsController::CampaignClientsController(PageContext context, QObject *parent)
    : PageController(std::move(context), parent)
    , rows_(clientRows(this->context().strings()))
{
}

CampaignClientsController::~CampaignClientsController() = default;

void CampaignClientsController::search(QString text)
{
    search_ = std::move(text);
    // The old page number belongs to the previous search. The selection is left alone.
    page_ = 1;
    fetch();
}

void CampaignClientsController::previous()
{
    if (hasPrevious()) {
        --page_;
        fetch();
    }
}

void CampaignClientsController::next()
{
    if (hasNext()) {
        ++page_;
        fetch();
    }
}

void CampaignClientsController::fetch()
{
    loading_ = true;
    // Signalled before the request starts, so the busy state shows while it is under way.
    Q_EMIT changed();
    // Page and text are passed by value because the coroutine may still be waiting when a later
    // search changes the members.
    run(fetchNow(++generation_, page_, search_));
}

Task<> CampaignClientsController::fetchNow(int generation, int page, QString text)
{
    ApiClient::GetOptions options;
    options.abort = abortSignal();
    // The one encoder writes a blank as "%20"; the server reads it as the same blank as "+".
    options.query = url::QueryItems { { QStringLiteral("page"), QString::number(page) },
        { QStringLiteral("page_size"), QString::number(pageSize) }, { QStringLiteral("q"), text } };
    std::optional<Json> answer;
    try {
        auto got = co_await context().api().get(QLatin1String(path), std::move(options));
        answer = std::move(got);
    } catch (const ApiFailure &) {
        // A late failure of an older request must not end the busy state or show a message over
        // the newer one. The rows already loaded stay in place.
        if (generation == generation_) {
            loading_ = false;
            failure_ = inlineText(context().isArabic(), u"تعذر تحميل العملاء", u"Could not load clients");
            Q_EMIT changed();
        }
        co_return;
    }
    // If request 4 is still out when request 5 starts, the answer to 4 is dropped here, whichever
    // arrives first.
    if (generation != generation_) {
        co_return;
    }
    std::vector<Json> records;
    if (const Json *items = json::find(*answer, "items"); items && items->is_array()) {
        records.assign(items->begin(), items->end());
    }
    // An unknown total pages as the rows shown.
    total_ = json::total(*answer).value_or(qint64(records.size()));
    // Moves the records away, so total_ has to take their count beforehand.
    rows_->reset(std::move(records));
    failure_.reset();
    loading_ = false;
    // Raised after the rows are in place and before changed, so a view comparing the number
    // rebuilds from the new page.
    ++fills_;
    Q_EMIT changed();
}

bool CampaignClientsController::ticked(int row) const
{
    return selection_.contains(rows_->value(row, "id").toString());
}

void CampaignClientsController::setTicked(int row, bool on)
{
    const QString id = rows_->value(row, "id").toString();
    // An unchanged state returns without a signal, which keeps ids unique and spares the views a
    // needless update.
    if (on == selection_.contains(id)) {
        return;
    }
    if (on) {
        selection_ << id;
    } else {
        selection_.removeAll(id);
    }
    Q_EMIT changed();
}

// Adds the loaded page to the selection and removes nothing. With 3 clients chosen and a page of 5
// that holds one of them, the result is 7.
void CampaignClientsController::selectDisplayed()
{
    for (int row = 0; row < rows_->rowCount(); ++row) {
        const QString id = rows_->value(row, "id").toString();
        if (!selection_.contains(id)) {
            selection_ << id;
        }
    }
    // One signal after the loop, rather than one for each row.
    Q_EMIT changed();
}

} // namespace rarade
