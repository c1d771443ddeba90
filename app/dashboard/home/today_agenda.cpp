#include "app/dashboard/home/today_agenda.h"

#include "app/dashboard/personal/personal_calendar.h"
#include "app/net/api/api_client.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/office_days.h"
#include "app/ui/reading_direction.h"

#include <QHBoxLayout>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace rarade {

namespace {

QString unavailable(bool arabic)
{
    return inlineText(arabic, "تعذر تحميل المواعيد الشخصية", "Personal calendar unavailable");
}

std::vector<RowValueSpec> agendaValues(const Clock &clock)
{
    return {
        { "title", [](const Json &item) -> QVariant { return json::textOr(item, "title"); } },
        { "subtitle",
            [&clock](const Json &item) -> QVariant {
                if (json::text(item, "kind") != QStringLiteral("appointment")) {
                    return forms::officeDayLabel(json::find(item, "starts_at"));
                }
                QDateTime at = QDateTime::fromString(json::textOr(item, "starts_at"), Qt::ISODateWithMs);
                if (!at.isValid()) {
                    at = clock.nowUtc();
                }
                return QLocale::system().toString(at.toLocalTime().time(), QLocale::ShortFormat);
            } },
        { "work", [](const Json &item) -> QVariant { return json::boolean(item, "_work") == true; } },
        { "record_type", [](const Json &item) -> QVariant { return json::textOr(item, "record_type"); } },
    };
}

} // namespace

PersonalAgendaController::PersonalAgendaController(PageContext context, bool arabic, QObject *parent)
    : PageController(std::move(context), parent)
    , arabic_(arabic)
    , items_(new RecordListModel({}, agendaValues(this->context().clock()), this->context().strings(), this))
{
}

void PersonalAgendaController::start()
{
    load();
    arm();
}

void PersonalAgendaController::arm()
{
    tick_ = context().timers().start(kRefresh, [this] {
        load();
        arm();
    });
}

void PersonalAgendaController::finish()
{
    loading_ = false;
    emit changed();
}

void PersonalAgendaController::load()
{
    if (loading_) {
        return;
    }
    loading_ = true;
    emit changed();
    run(fetch(), [this](const ApiFailure &) {
        // The last list stays: a passing fault should not empty the panel.
        error_ = unavailable(arabic_);
        finish();
    });
}

Task<> PersonalAgendaController::fetch()
{
    const QDate today = context().clock().nowUtc().toLocalTime().date();
    ApiClient::GetOptions options;
    options.abort = abortSignal();
    options.query = personal_calendar::dayPeriod(today);
    const Json own
        = co_await context().api().get(QLatin1String(personal_calendar::kPath), std::move(options));
    if (!own.is_object()) {
        throw ApiFailure::invalidResponse();
    }
    std::vector<Json> merged;
    if (const Json *items = json::find(own, "items"); items != nullptr && items->is_array()) {
        for (const Json &item : *items) {
            if (item.is_object()) {
                merged.push_back(item);
            }
        }
    }
    bool ended = false;
    for (int page = 1; page <= kMaxPages && !ended; ++page) {
        ApiClient::GetOptions pageOptions;
        pageOptions.abort = abortSignal();
        pageOptions.query = url::QueryItems { { QStringLiteral("period"), QStringLiteral("today") },
            { QStringLiteral("page"), QString::number(page) },
            { QStringLiteral("page_size"), QString::number(kPageSize) } };
        const Json answer
            = co_await context().api().get(QStringLiteral("/office/agenda"), std::move(pageOptions));
        if (!answer.is_object()) {
            throw ApiFailure::invalidResponse();
        }
        const Json *items = json::find(answer, "items");
        const bool empty = items == nullptr || !items->is_array() || items->empty();
        if (!empty) {
            for (const Json &item : *items) {
                if (!item.is_object() || json::text(item, "record_type") == QStringLiteral("sessions")) {
                    continue;
                }
                Json work = item;
                work["_work"] = true;
                const Json *due = json::find(item, "due_at");
                work["starts_at"] = due != nullptr ? *due : Json();
                merged.push_back(std::move(work));
            }
        }
        const Json *totalValue = json::find(answer, "total");
        const double total = totalValue != nullptr && totalValue->is_number() ? totalValue->get<double>() : 0;
        ended = empty || double(page) * kPageSize >= total;
    }
    if (!ended) {
        throw ApiFailure::invalidResponse();
    }
    // By the text, as the server writes it.
    std::stable_sort(merged.begin(), merged.end(), [](const Json &a, const Json &b) {
        return json::text(a, "starts_at").value_or(QString())
            < json::text(b, "starts_at").value_or(QString());
    });
    items_->reset(std::move(merged));
    error_.reset();
    finish();
}

PersonalTodayAgenda::PersonalTodayAgenda(
    const PageContext &context, bool arabic, OpenWork open, QWidget *parent)
    : QWidget(parent)
    , context_(context)
    , arabic_(arabic)
    , open_(std::move(open))
    , controller_(new PersonalAgendaController(context, arabic, this))
{
    setObjectName(QStringLiteral("personalTodayAgenda"));
    setLayoutDirection(readingDirection(arabic));
    auto *layout = new QVBoxLayout(this);
    auto *header = new QHBoxLayout();
    TextStyle bold;
    bold.weight = 700;
    auto *title = new UserText(inlineText(arabic, "أعمال اليوم", "Today work"), bold, this);
    title->setObjectName(QStringLiteral("agenda-title"));
    header->addWidget(title, 1);
    auto *today = new QPushButton(this);
    today->setIcon(glyphIcon(filledIcon("add_task"), 20, palette().color(QPalette::ButtonText)));
    today->setObjectName(QStringLiteral("agenda-open-today"));
    today->setToolTip(inlineText(arabic, "فتح تقويم اليوم", "Open today"));
    today->setFlat(true);
    connect(today, &QPushButton::clicked, this, [this] { controller_->run(openToday()); });
    header->addWidget(today);
    layout->addLayout(header);
    error_ = new QPushButton(this);
    error_->setObjectName(QStringLiteral("agenda-error"));
    error_->setFlat(true);
    connect(error_, &QPushButton::clicked, controller_, &PersonalAgendaController::load);
    layout->addWidget(error_);
    rows_ = new QVBoxLayout();
    rows_->setSpacing(2);
    layout->addLayout(rows_);
    empty_
        = new UserText(inlineText(arabic, "لا توجد أعمال أو مواعيد اليوم", "No work or appointments today"),
            std::nullopt, this);
    empty_->setObjectName(QStringLiteral("agenda-empty"));
    layout->addWidget(empty_);
    layout->addStretch(1);
    connect(controller_, &PageController::changed, this, &PersonalTodayAgenda::refresh);
    controller_->start();
    refresh();
}

void PersonalTodayAgenda::refresh()
{
    error_->setVisible(controller_->errorText().has_value());
    error_->setText(controller_->errorText().value_or(QString()));
    while (QLayoutItem *item = rows_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const RecordListModel &items = controller_->items();
    const bool none = items.rowCount() == 0;
    empty_->setVisible(!controller_->errorText() && none);
    if (controller_->errorText() || none) {
        return;
    }
    for (int i = 0; i < items.rowCount(); ++i) {
        auto *row = new QPushButton(this);
        row->setObjectName(QStringLiteral("agenda-row-%1").arg(i));
        row->setFlat(true);
        auto *rowLayout = new QVBoxLayout(row);
        rowLayout->setContentsMargins(6, 2, 6, 2);
        auto *title = new UserText(items.value(i, "title").toString(), std::nullopt, row);
        title->setObjectName(QStringLiteral("title"));
        auto *sub = new UserText(items.value(i, "subtitle").toString(), std::nullopt, row);
        sub->setObjectName(QStringLiteral("subtitle"));
        rowLayout->addWidget(title);
        rowLayout->addWidget(sub);
        row->setMinimumHeight(rowLayout->sizeHint().height());
        connect(row, &QPushButton::clicked, this, [this, i] { tapped(i); });
        rows_->addWidget(row);
    }
}

void PersonalTodayAgenda::tapped(int row)
{
    const RecordListModel &items = controller_->items();
    if (items.value(row, "work").toBool()) {
        if (open_) {
            open_(items.record(row), items.value(row, "record_type").toString());
        }
        return;
    }
    controller_->run(openToday());
}

Task<> PersonalTodayAgenda::openToday()
{
    co_await controller_->untilClosed(
        openPersonalCalendar(this, context_, context_.clock().nowUtc().toLocalTime()));
    controller_->load();
}

} // namespace rarade

#include "moc_today_agenda.cpp"
