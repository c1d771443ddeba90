#include "app/dashboard/personal/personal_calendar.h"

#include "app/dashboard/personal/personal_event_editor.h"
#include "app/net/api/api_client.h"
#include "app/ui/failure_texts.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/kit/text_cut.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace rarade {

namespace personal_calendar {

QString utcText(const QDateTime &at)
{
    return at.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) + QLatin1Char('Z');
}

url::QueryItems dayPeriod(QDate day)
{
    // Local midnight to the next: the device's day, whatever its zone.
    return { { QStringLiteral("start"), utcText(QDateTime(day, QTime(0, 0))) },
        { QStringLiteral("end"), utcText(QDateTime(day.addDays(1), QTime(0, 0))) } };
}

QString dayTitle(QDate day)
{
    return QStringLiteral("%1/%2/%3").arg(day.year()).arg(day.month()).arg(day.day());
}

} // namespace personal_calendar

namespace {

std::vector<RowValueSpec> entryValues()
{
    return {
        { "note",
            [](const Json &entry) -> QVariant {
                return json::text(entry, "kind") == QStringLiteral("note");
            } },
        { "title", [](const Json &entry) -> QVariant { return json::textOr(entry, "title"); } },
        { "subtitle",
            [](const Json &entry) -> QVariant {
                const QDateTime starts
                    = QDateTime::fromString(json::textOr(entry, "starts_at"), Qt::ISODateWithMs)
                          .toLocalTime();
                QStringList notes = json::textOr(entry, "notes").split(QLatin1Char('\n'));
                if (notes.size() > 3) {
                    notes = notes.mid(0, 3);
                    notes.last() += QStringLiteral("…");
                }
                return starts.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")) + QLatin1Char('\n')
                    + notes.join(QLatin1Char('\n'));
            } },
    };
}

} // namespace

PersonalCalendarController::PersonalCalendarController(PageContext context, QDate day, QObject *parent)
    : PageController(std::move(context), parent)
    , day_(day)
    , entries_(new RecordListModel({}, entryValues(), this->context().strings(), this))
{
}

void PersonalCalendarController::setLoading(bool loading)
{
    loading_ = loading;
    emit changed();
}

void PersonalCalendarController::load()
{
    run(fetch(), [this](const ApiFailure &failure) {
        error_ = forms::failureText(context().strings(), failure);
        setLoading(false);
    });
}

Task<> PersonalCalendarController::fetch()
{
    error_.reset();
    setLoading(true);
    ApiClient::GetOptions options;
    options.abort = abortSignal();
    options.query = personal_calendar::dayPeriod(day_);
    const Json answer
        = co_await context().api().get(QLatin1String(personal_calendar::kPath), std::move(options));
    if (!answer.is_object()) {
        throw ApiFailure::invalidResponse();
    }
    std::vector<Json> entries;
    if (const Json *items = json::find(answer, "items"); items != nullptr && items->is_array()) {
        for (const Json &item : *items) {
            // A day holds a handful: a server that sends more must not make the dialog build a row
            // for each.
            if (entries.size() == size_t(maxEntries)) {
                break;
            }
            if (item.is_object()) {
                entries.push_back(item);
            }
        }
    }
    entries_->reset(std::move(entries));
    setLoading(false);
}

PersonalCalendarDay::PersonalCalendarDay(const PageContext &context, QDateTime at, QWidget *parent)
    : QDialog(parent)
    , context_(context)
    , at_(std::move(at))
    , controller_(new PersonalCalendarController(context, at_.date(), this))
{
    const bool arabic = context.isArabic();
    setObjectName(QStringLiteral("personalCalendarDay"));
    setLayoutDirection(context.direction());
    setWindowTitle(inlineText(arabic, "مواعيدي وملاحظاتي", "My appointments and notes")
        + QStringLiteral(" — ") + personal_calendar::dayTitle(at_.date()));
    resize(620, 420);
    auto *layout = new QVBoxLayout(this);
    auto *privacy = new UserText(inlineText(arabic, "خاص بحسابك. الأوقات بحسب المنطقة الزمنية لهذا الجهاز.",
                                     "Private to your account. Times use this device’s time zone."),
        std::nullopt, this);
    privacy->setObjectName(QStringLiteral("calendar-privacy"));
    privacy->setWordWrap(true);
    layout->addWidget(privacy);
    progress_ = new QProgressBar(this);
    progress_->setRange(0, 0);
    progress_->setTextVisible(false);
    layout->addWidget(progress_);
    error_ = new QPushButton(this);
    error_->setObjectName(QStringLiteral("calendar-error"));
    error_->setFlat(true);
    layout->addWidget(error_);
    connect(error_, &QPushButton::clicked, controller_, &PersonalCalendarController::load);
    rows_ = new QVBoxLayout();
    layout->addLayout(rows_);
    empty_ = new UserText(
        inlineText(arabic, "لا توجد مواعيد أو ملاحظات لهذا اليوم", "No appointments or notes for this day"),
        std::nullopt, this);
    empty_->setObjectName(QStringLiteral("calendar-empty"));
    empty_->setAlignment(Qt::AlignCenter);
    layout->addWidget(empty_);
    layout->addStretch(1);
    auto *actions = new QHBoxLayout();
    actions->addStretch(1);
    auto *close = new QPushButton(context.strings()(QStringLiteral("close")), this);
    close->setObjectName(QStringLiteral("close"));
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    add_ = new QPushButton(inlineText(arabic, "إضافة موعد أو ملاحظة", "Add appointment or note"), this);
    add_->setObjectName(QStringLiteral("calendar-add-event"));
    add_->setIcon(glyphIcon(filledIcon("add_task"), 18, palette().color(QPalette::ButtonText)));
    connect(add_, &QPushButton::clicked, this, [this] { edit(std::nullopt); });
    actions->addWidget(close);
    actions->addWidget(add_);
    layout->addLayout(actions);
    connect(controller_, &PageController::changed, this, &PersonalCalendarDay::refresh);
    controller_->load();
    refresh();
}

void PersonalCalendarDay::refresh()
{
    const bool loading = controller_->loading();
    progress_->setVisible(loading);
    error_->setVisible(controller_->errorText().has_value());
    error_->setText(controller_->errorText().value_or(QString()));
    add_->setEnabled(!loading);
    while (QLayoutItem *item = rows_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const RecordListModel &entries = controller_->entries();
    empty_->setVisible(entries.rowCount() == 0 && !loading);
    for (int i = 0; i < entries.rowCount(); ++i) {
        const bool note = entries.value(i, "note").toBool();
        auto *row = new QPushButton(this);
        row->setObjectName(QStringLiteral("calendar-entry-%1").arg(i));
        row->setFlat(true);
        row->setEnabled(!loading);
        auto *rowLayout = new QHBoxLayout(row);
        auto *icon = new OfficeIcon(OfficeIconLook { .glyph = filledIcon(note ? "edit_note" : "event"),
                                        .size = 22,
                                        .color = palette().color(QPalette::Text),
                                        .shadows = std::nullopt,
                                        .semanticsLabel = {},
                                        .artwork = std::nullopt },
            row);
        icon->setObjectName(note ? QStringLiteral("noteIcon") : QStringLiteral("eventIcon"));
        rowLayout->addWidget(icon);
        auto *texts = new QVBoxLayout();
        const QString titleText = entries.value(i, "title").toString();
        auto *title = new UserText(text_cut::shown(titleText), std::nullopt, row);
        text_cut::keepFull(title, titleText);
        title->setObjectName(QStringLiteral("title"));
        texts->addWidget(title);
        auto *subtitle
            = new UserText(text_cut::shown(entries.value(i, "subtitle").toString()), std::nullopt, row);
        subtitle->setObjectName(QStringLiteral("subtitle"));
        texts->addWidget(subtitle);
        rowLayout->addLayout(texts, 1);
        rowLayout->addWidget(new OfficeIcon(OfficeIconLook { .glyph = filledIcon("edit"),
                                                .size = 18,
                                                .color = palette().color(QPalette::Text),
                                                .shadows = std::nullopt,
                                                .semanticsLabel = {},
                                                .artwork = std::nullopt },
            row));
        row->setMinimumHeight(rowLayout->totalSizeHint().height() + 8);
        connect(row, &QPushButton::clicked, this, [this, entry = entries.record(i)] { edit(entry); });
        rows_->addWidget(row);
    }
}

void PersonalCalendarDay::edit(std::optional<Json> entry)
{
    if (controller_->loading()) {
        return;
    }
    controller_->run(editThenReload(std::move(entry)));
}

Task<> PersonalCalendarDay::editThenReload(std::optional<Json> entry)
{
    const bool saved
        = co_await controller_->untilClosed(editPersonalEvent(this, context_, at_, std::move(entry)));
    if (saved) {
        controller_->load();
    }
}

Task<> openPersonalCalendar(QWidget *parent, PageContext context, QDateTime at)
{
    auto *day = new PersonalCalendarDay(context, std::move(at), parent);
    day->setAttribute(Qt::WA_DeleteOnClose);
    day->setWindowModality(Qt::ApplicationModal);
    day->open();
    co_await awaitDialog(day);
}

} // namespace rarade

#include "moc_personal_calendar.cpp"
