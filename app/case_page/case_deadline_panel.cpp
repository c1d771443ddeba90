#include "app/case_page/case_deadline_panel.h"

#include "app/case_page/case_distribution.h"
#include "app/case_page/case_page.h"
#include "app/net/api/api.h"
#include "app/net/api/api_client.h"
#include "app/net/session/app_session.h"
#include "app/ui/failure_texts.h"
#include "app/ui/forms/edit_dialog.h"
#include "app/ui/kit/bidi_text.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/pager.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/kit/reference_widgets.h"
#include "app/ui/kit/result_lists.h"
#include "app/ui/kit/tappable.h"
#include "app/ui/kit/text_cut.h"
#include "app/ui/office_days.h"
#include "app/ui/page/view_flow.h"

#include <nlohmann/json.hpp>

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <cmath>

namespace rarade {

namespace {

constexpr int backChoice = 0;
constexpr int completedChoice = 1;
constexpr int ignoredChoice = 2;

// An id or count the server may send as text or as a whole number.
std::optional<QString> idText(const Json &record, std::string_view key)
{
    if (std::optional<QString> text = json::text(record, key)) {
        return text;
    }
    if (std::optional<qint64> number = json::integer(record, key)) {
        return QString::number(*number);
    }
    return std::nullopt;
}

QString statusOf(const Json &record)
{
    return json::textOr(record, "status");
}

// A text the record may lack, which a row shows only when it is there.
QVariant presentText(const Json &record, std::string_view key)
{
    const std::optional<QString> text = json::text(record, key);
    return text ? QVariant(*text) : QVariant();
}

bool isTask(const Json &record)
{
    return json::text(record, "kind") == u"task";
}

// Whole days left, cut towards zero; a record without a number counts as due today.
qint64 daysRemaining(const Json &record)
{
    const Json *days = json::find(record, "days_remaining");
    if (!days || !days->is_number()) {
        return 0;
    }
    if (days->is_number_float()) {
        return qint64(std::trunc(days->get<double>()));
    }
    return json::asInteger(*days).value_or(0);
}

bool openable(const CaseDeadlinePanelOptions &options, const RecordListModel &model, int row)
{
    return options.onOpenCase && model.value(row, "can_open_case").toBool();
}

QString decisionLabel(const QString &status, bool arabic)
{
    return status == u"completed" ? inlineText(arabic, u"تم التنفيذ", u"Completed")
                                  : inlineText(arabic, u"تم التجاهل", u"Ignored");
}

// A decided action's status as coloured text on a light tint of its colour.
class DecisionChip : public QWidget {
public:
    DecisionChip(const QString &text, const QColor &colour, QWidget *parent)
        : QWidget(parent)
        , text_(text)
        , colour_(colour)
    {
        setObjectName(QStringLiteral("decision-chip"));
        setAccessibleName(text);
        setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    }
    QString text() const { return text_; }
    QSize sizeHint() const override
    {
        const QFontMetrics metrics(font());
        return { metrics.horizontalAdvance(text_) + 20, metrics.height() + 8 };
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
        painter.fillPath(shape, withAlpha(colour_, 28));
        painter.setPen(colour_);
        painter.drawText(rect(), Qt::AlignCenter, text_);
    }

private:
    QString text_;
    QColor colour_;
};

// The case page's one deadline panel across its drawings.
class CasePanelKeeper : public QObject {
public:
    using QObject::QObject;
    QPointer<CaseDeadlinePanel> panel;
    bool manual = false;
};

// Rows in a scroll area stand on the card as the other rows do: the area paints no ground of its own.
void showThrough(QScrollArea *scroll)
{
    scroll->viewport()->setAutoFillBackground(false);
    scroll->widget()->setAutoFillBackground(false);
}

// The rows of the urgent strip over another page: as tall as a few rows, the rest scrolled to, so
// that the page under the strip keeps its room and no row is squeezed below its lines.
class FittingScroll : public QScrollArea {
public:
    static constexpr int shortest = 140;
    static constexpr int tallest = 280;

    explicit FittingScroll(QWidget *parent)
        : QScrollArea(parent)
    {
        setWidgetResizable(true);
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    }
    QSize sizeHint() const override
    {
        const QWidget *rows = widget();
        const int width = viewport()->width();
        const int height = rows && rows->hasHeightForWidth() ? rows->heightForWidth(width)
            : rows                                           ? rows->sizeHint().height()
                                                             : 0;
        return { QScrollArea::sizeHint().width(), qMin(height, tallest) };
    }
    QSize minimumSizeHint() const override { return { 0, qMin(shortest, sizeHint().height()) }; }
};

// A line that may open with a word of the other script (a case number before an Arabic title)
// still reads in the page's direction.
QString directed(const QString &text, bool arabic)
{
    return (arabic ? QChar(0x200F) : QChar(0x200E)) + text;
}

// The manual deadline as the server takes it: the deadline as an office day, not as a moment.
Json manualDeadlineBody(const url::QueryItems &values)
{
    static constexpr const char *names[] = { "kind", "title", "due_date" };
    Json body = Json::object();
    for (const char *name : names) {
        for (const auto &[field, value] : values) {
            if (field == QLatin1String(name)) {
                body[name] = json::toStd(field == u"due_date" ? forms::officeDayLabel(value) : value);
            }
        }
    }
    return body;
}

QString resolvePath(const Json &record)
{
    const QString id = idText(record, "id").value_or(QString());
    return isTask(record) ? api::path({ "case-deadlines", "task", api::Id { id }, "resolve" })
                          : api::path({ "case-deadlines", api::Id { id }, "resolve" });
}

Task<> postManualDeadline(ApiClient *api, QString path, Json body, QString key)
{
    ApiClient::WriteOptions options;
    options.key = std::move(key);
    co_await api->post(std::move(path), std::move(body), std::move(options));
}

} // namespace

namespace case_deadline_panel {

std::optional<QString> categoryOf(const Json &record)
{
    const QString kind = json::text(record, "kind").value_or(QString());
    if (kind == u"appeal" || kind == u"cassation") {
        return QStringLiteral("zeziv");
    }
    if (kind == u"urgent" || kind == u"task") {
        return kind;
    }
    return std::nullopt;
}

url::QueryItems deadlineQuery(const CaseDeadlinePanelOptions &options, int page)
{
    const auto flag = [](bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); };
    url::QueryItems query;
    if (options.caseId) {
        query.emplace_back(QStringLiteral("case_id"), *options.caseId);
    }
    if (options.actionId) {
        query.emplace_back(QStringLiteral("action_id"), *options.actionId);
    }
    if (options.assignmentView) {
        query.emplace_back(QStringLiteral("assignment_view"), QStringLiteral("true"));
    }
    query.emplace_back(QStringLiteral("urgent"), flag(options.urgent));
    query.emplace_back(QStringLiteral("active"), flag(options.active));
    if (options.category) {
        query.emplace_back(QStringLiteral("category"), *options.category);
    }
    query.emplace_back(QStringLiteral("page"), QString::number(page));
    query.emplace_back(
        QStringLiteral("page_size"), QString::number(options.loadAll ? allPagesSize : pageSize));
    return query;
}

QString countdown(const Json &record, bool arabic)
{
    const qint64 days = daysRemaining(record);
    if (days < 0) {
        return inlineText(arabic, u"انتهت المدة", u"Expired");
    }
    if (days == 0) {
        return inlineText(arabic, u"اليوم آخر موعد", u"Due today");
    }
    return arabic ? QStringLiteral("المتبقي ") + QString::number(days) + QStringLiteral(" يوم")
                  : QString::number(days) + QStringLiteral(" days remaining");
}

Mark marker(const Json &record, const Theme &theme, bool arabic)
{
    return marker(statusOf(record), daysRemaining(record), theme, arabic);
}

Mark marker(const QString &status, qint64 daysRemaining, const Theme &theme, bool arabic)
{
    if (status == u"completed") {
        return { filledIcon("check_circle"), theme.actions.done, decisionLabel(status, arabic) };
    }
    if (status == u"ignored") {
        return { filledIcon("block"), theme.actions.ignoredMark, decisionLabel(status, arabic) };
    }
    const bool near = status == u"open" && daysRemaining <= 5;
    return { roundedIcon("timer"), near ? theme.scheme.error : theme.scheme.primary, QString() };
}

std::vector<RowValueSpec> rowValues(bool arabic)
{
    const auto text = [](const char *key) {
        return RowValueSpec { key,
            [key](const Json &record) -> QVariant { return json::textOr(record, key); } };
    };
    return {
        { "id", [](const Json &record) -> QVariant { return idText(record, "id").value_or(QString()); } },
        { "case_id",
            [](const Json &record) -> QVariant { return idText(record, "case_id").value_or(QString()); } },
        text("status"),
        { "days", [](const Json &record) -> QVariant { return daysRemaining(record); } },
        text("title"),
        text("case_number"),
        text("due_date"),
        { "countdown", [arabic](const Json &record) -> QVariant { return countdown(record, arabic); } },
        { "assignee_name",
            [](const Json &record) -> QVariant { return presentText(record, "assignee_name"); } },
        { "assigned",
            [](const Json &record) -> QVariant {
                const Json *assignee = json::find(record, "assignee_id");
                return assignee && !assignee->is_null();
            } },
        { "can_act",
            [](const Json &record) -> QVariant { return json::boolean(record, "can_act") == true; } },
        { "can_open_case",
            [](const Json &record) -> QVariant { return json::boolean(record, "can_open_case") != false; } },
        { "decided_by_name",
            [](const Json &record) -> QVariant { return presentText(record, "decided_by_name"); } },
        text("decided_at"),
    };
}

Task<bool> showCaseDeadlineDecision(PageController &page, Json record)
{
    const PageContext &context = page.context();
    // The dialog goes with its page: a page that goes first ends the question unanswered.
    auto *dialog = new CaseDeadlineDecisionDialog(context, DeadlineFacts::of(record), page.host());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    Task<int> asking = page.untilClosed(awaitDialog(dialog));
    const int choice = co_await std::move(asking);
    if (choice == backChoice) {
        co_return false;
    }
    const QString path = resolvePath(record);
    Json body = Json::object();
    body["status"] = choice == completedChoice ? "completed" : "ignored";
    try {
        // No key of its own: a decision is no core write, and the server decides a repeat. Sent
        // whole once chosen, even when the page goes meanwhile.
        Task<Json> sending = page.untilClosed(context.api().post(path, std::move(body)));
        co_await std::move(sending);
    } catch (const ApiFailure &failure) {
        context.notice(page.host(), forms::failureText(context.strings(), failure));
        co_return false;
    }
    co_return true;
}

namespace {

Task<> decide(PageController &page, Json record, std::shared_ptr<bool> decided)
{
    const bool answer = co_await showCaseDeadlineDecision(page, std::move(record));
    *decided = answer;
}

} // namespace

Task<bool> showCaseDeadlineDecisionOver(QWidget *view, PageContext context, Json record)
{
    auto decided = std::make_shared<bool>(false);
    std::function<Task<>(PageController &)> flow =
        [record = std::move(record), decided](PageController &page) { return decide(page, record, decided); };
    Task<> running = runOverView(view, std::move(context), std::move(flow));
    co_await std::move(running);
    co_return *decided;
}

void addCasePanel(CasePageSeams &seams)
{
    seams.deadlinePanel.push_back([](CasePage &page, CasePlace &place) {
        const std::optional<Json> &record = page.controller().caseRecord();
        const AppSession &session = page.context().session();
        const QString role = session.role();
        const bool manual = role == u"OFFICE_OWNER"
            || (role == u"LAWYER" && record && idText(*record, "assigned_lawyer_id") == session.userId());
        // The page draws itself afresh on every change; its panel lives on from one drawing to the
        // next, keeping its page and its timer, until what it offers changes.
        const QString keeperName = QStringLiteral("case-deadline-keeper");
        auto *keeper = dynamic_cast<CasePanelKeeper *>(
            page.findChild<QObject *>(keeperName, Qt::FindDirectChildrenOnly));
        if (!keeper) {
            keeper = new CasePanelKeeper(&page);
            keeper->setObjectName(keeperName);
        }
        if (!keeper->panel || keeper->manual != manual) {
            delete keeper->panel.data();
            CaseDeadlinePanelOptions options;
            options.caseId = page.controller().caseId();
            options.allowManualDeadline = manual;
            keeper->panel = new CaseDeadlinePanel(page.context(), std::move(options), place.parent());
            keeper->manual = manual;
        }
        place.add(keeper->panel);
    });
}

} // namespace case_deadline_panel

DeadlineFacts DeadlineFacts::of(const Json &record)
{
    return { json::text(record, "title"), json::textOr(record, "case_number"),
        json::textOr(record, "due_date") };
}

CaseDeadlineDecisionDialog::CaseDeadlineDecisionDialog(
    const PageContext &context, const DeadlineFacts &facts, QWidget *parent)
    : QDialog(parent)
{
    const bool arabic = context.isArabic();
    setWindowDirection(this, context);
    setObjectName(QStringLiteral("deadline-decision"));
    const QString title = facts.title.value_or(inlineText(arabic, u"الموعد النهائي", u"Deadline"));
    setWindowTitle(text_cut::shown(title));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 16);
    column->setSpacing(12);
    auto *heading = plainLabel(directed(text_cut::shown(title), arabic), this);
    heading->setObjectName(QStringLiteral("title"));
    heading->setFont(context.theme().font(TextRole::titleMedium));
    column->addWidget(heading);
    auto *content = plainLabel(
        text_cut::shown(writtenNumbers(facts.caseNumber + QStringLiteral(" · ") + facts.dueDate, arabic)),
        this);
    content->setObjectName(QStringLiteral("content"));
    column->addWidget(content);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    const struct {
        const char *name;
        const char16_t *arabic, *english;
        int code;
        const char *variant;
    } choices[] = {
        { "back", u"رجوع", u"Back", backChoice, "text" },
        { "ignored", u"تجاهل", u"Ignore", ignoredChoice, "outlined" },
        { "completed", u"تم التنفيذ", u"Completed", completedChoice, "filled" },
    };
    for (const auto &choice : choices) {
        auto *button = new QPushButton(inlineText(arabic, choice.arabic, choice.english), this);
        button->setObjectName(QLatin1String(choice.name));
        setButtonVariant(button, choice.variant);
        const int code = choice.code;
        connect(button, &QPushButton::clicked, this, [this, code] {
            if (code == completedChoice) {
                choice_ = QStringLiteral("completed");
            } else if (code == ignoredChoice) {
                choice_ = QStringLiteral("ignored");
            }
            done(code);
        });
        buttons->addWidget(button);
    }
    button("completed")->setDefault(true);
    column->addLayout(buttons);
    setMinimumWidth(360);
}

QPushButton *CaseDeadlineDecisionDialog::button(const char *choice) const
{
    return findChild<QPushButton *>(QLatin1String(choice));
}

CaseDeadlinePanelController::CaseDeadlinePanelController(
    PageContext context, Options options, QObject *parent)
    : PageController(std::move(context), parent)
    , options_(std::move(options))
    , model_(new RecordListModel(
          {}, case_deadline_panel::rowValues(this->context().isArabic()), this->context().strings(), this))
{
}

void CaseDeadlinePanelController::start()
{
    load(1);
    tick();
}

void CaseDeadlinePanelController::tick()
{
    timer_ = context().timers().start(case_deadline_panel::refreshEvery, [this] {
        load();
        tick();
    });
}

void CaseDeadlinePanelController::load(std::optional<int> target)
{
    // A tick or a click while a load runs is dropped, not queued.
    if (!context().can(QStringLiteral("cases.read")) || busy_) {
        return;
    }
    busy_ = true;
    emit changed();
    run(loadNow(target.value_or(page_)), [this](const ApiFailure &failure) { loadFailed(failure); });
}

Task<> CaseDeadlinePanelController::loadNow(int page)
{
    std::vector<Json> collected;
    bool assignment = false;
    bool more = false;
    for (int read = 0;; ++read) {
        if (read == case_deadline_panel::pageLimit) {
            // A server that never stops paging is answering wrongly.
            throw ApiFailure::invalidResponse();
        }
        ApiClient::GetOptions get;
        get.query = case_deadline_panel::deadlineQuery(options_, page + read);
        get.abort = abortSignal();
        auto answer = co_await context().api().get(QStringLiteral("/case-deadlines"), std::move(get));
        assignment = options_.assignmentView && json::boolean(answer, "action_assignment") == true;
        more = json::boolean(answer, "has_more") == true;
        // A server that sends more than the page asked for adds no more rows than the page holds.
        const std::size_t asked = std::size_t(
            options_.loadAll ? case_deadline_panel::allPagesSize : case_deadline_panel::pageSize);
        for (Json &record : case_page::pageOf(std::move(answer), asked)) {
            collected.push_back(std::move(record));
        }
        if (!options_.loadAll || !more) {
            break;
        }
    }
    loaded_ = true;
    model_->reset(std::move(collected));
    actionAssignment_ = assignment;
    page_ = page;
    hasMore_ = !options_.loadAll && more;
    failure_.reset();
    busy_ = false;
    emit changed();
    if (model_->rowCount() == 0 && page > 1) {
        // The page emptied under the reader: step back one.
        load(page - 1);
    }
}

void CaseDeadlinePanelController::loadFailed(const ApiFailure &failure)
{
    busy_ = false;
    // A server without deadlines answers 404: a panel over another page stays as it was, or
    // unseen; a page of its own would be left blank.
    if (failure.status() != 404 || options_.ownPage) {
        failure_ = failure;
    }
    emit changed();
}

void CaseDeadlinePanelController::resolve(const Json &record)
{
    run(resolveNow(record));
}

Task<> CaseDeadlinePanelController::resolveNow(Json record)
{
    const bool decided
        = co_await untilClosed(case_deadline_panel::showCaseDeadlineDecision(*this, std::move(record)));
    if (!decided) {
        co_return;
    }
    if (options_.onChanged) {
        options_.onChanged();
    }
    load();
}

void CaseDeadlinePanelController::assign(const Json &record)
{
    run(assignNow(record));
}

Task<> CaseDeadlinePanelController::assignNow(Json record)
{
    const std::optional<QString> id = idText(record, "id");
    case_distribution::ReassignOptions options;
    options.actionTitle = json::text(record, "title").value_or(QString());
    options.currentLawyerId = idText(record, "assignee_id");
    std::optional<QString> taskId;
    if (isTask(record)) {
        taskId = id;
    } else {
        options.deadlineId = id;
    }
    const QString caseId = idText(record, "case_id").value_or(QString());
    const bool saved = co_await case_distribution::reassignCaseWork(
        *this, host(), caseId, std::move(taskId), std::move(options));
    if (saved) {
        load();
    }
}

void CaseDeadlinePanelController::addManual()
{
    run(addManualNow());
}

Task<> CaseDeadlinePanelController::addManualNow()
{
    const bool arabic = context().isArabic();
    FieldSpec kind;
    kind.key = QStringLiteral("kind");
    kind.label = inlineText(arabic, u"الإجراء", u"Action");
    kind.required = true;
    kind.initial = QStringLiteral("appeal");
    kind.options = url::QueryItems {
        { QStringLiteral("appeal"), inlineText(arabic, u"استئناف", u"Appeal") },
        { QStringLiteral("cassation"), inlineText(arabic, u"طعن أمام المحكمة العليا", u"Cassation") },
    };
    FieldSpec title;
    title.key = QStringLiteral("title");
    title.label = inlineText(arabic, u"بيان الموعد", u"Deadline description");
    title.required = true;
    FieldSpec due;
    due.key = QStringLiteral("due_date");
    due.label = inlineText(arabic, u"الموعد النهائي", u"Deadline");
    due.required = true;
    due.officeDay = true;
    ApiClient *api = &context().api();
    const QString caseId = options_.caseId.value_or(QString());
    const QString path = api::path({ "case-deadlines", "case", api::Id { caseId } });
    FormSubmit submit = [api, path](url::QueryItems values, QString key) {
        return postManualDeadline(api, path, manualDeadlineBody(values), std::move(key));
    };
    std::vector<FieldSpec> fields { std::move(kind), std::move(title), std::move(due) };
    const QString heading = inlineText(arabic, u"تحديد آخر موعد للتقديم", u"Set filing deadline");
    const std::optional<url::QueryItems> saved = co_await untilClosed(
        forms::editForm(host(), context(), heading, std::move(fields), std::move(submit)));
    if (saved) {
        load(1);
    }
}

CaseDeadlinePanel::CaseDeadlinePanel(const PageContext &context, Options options, QWidget *parent)
    : QWidget(parent)
    , context_(context)
    , controller_(new CaseDeadlinePanelController(context, std::move(options), this))
    , layout_(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("case-deadline-panel"));
    layout_->setContentsMargins(0, 0, 0, 0);
    connect(controller_, &PageController::changed, this, &CaseDeadlinePanel::rebuild);
    rebuild();
    controller_->start();
}

void CaseDeadlinePanel::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Loaded before it was placed (a page of its own, built before the shell puts it on screen):
    // it shows with its new parent, as it would have had it been placed first.
    if (event->type() == QEvent::ParentChange && !empty_ && isHidden() && parentWidget()) {
        show();
    }
}

void CaseDeadlinePanel::rebuild()
{
    const CaseDeadlinePanelController &state = *controller_;
    const Options &options = state.options();
    const bool arabic = context_.isArabic();
    const bool board = options.category.has_value();
    const bool none = state.model().rowCount() == 0;
    // The urgent strip shows only when something is urgent; a server without deadlines (404)
    // leaves the panel unseen.
    empty_ = !options.ownPage
        && ((!board && !state.loaded() && !state.failure())
            || (options.urgent && !options.loadAll && none && !state.failure()));
    if (body_) {
        retire(body_);
        body_ = nullptr;
    }
    rows_.clear();
    rowsColumn_ = nullptr;
    if (empty_) {
        hide();
        return;
    }
    // A panel not yet placed is shown with its parent; shown alone it would be a window of its own.
    if (isHidden() && parentWidget()) {
        show();
    }
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(board ? 10 : 4);
    if (!board) {
        auto *heading = new QHBoxLayout;
        const QString title = options.urgent
            ? inlineText(arabic, u"مطلوب إجراء عاجل", u"Urgent action required")
            : options.active
            ? inlineText(arabic, u"إجراء مطلوب", u"Action required")
            : inlineText(arabic, u"سجل المدد وقرارات القضية", u"Case deadlines and decisions");
        auto *label = plainLabel(title, content);
        label->setObjectName(QStringLiteral("heading"));
        label->setFont(context_.theme().font(TextRole::titleMedium));
        heading->addWidget(new GlyphIcon(roundedIcon("timer"), 22, context_.theme().scheme.primary, content));
        heading->addWidget(label, 1);
        if (options.onExpand) {
            auto *expand
                = new QPushButton(glyphIcon(roundedIcon("open_in_full"), 18, context_.theme().scheme.primary),
                    inlineText(arabic, u"تكبير اللوحة", u"Expand panel"), content);
            expand->setObjectName(QStringLiteral("expand"));
            setButtonVariant(expand, "text");
            connect(expand, &QPushButton::clicked, this, [onExpand = options.onExpand] { onExpand(); });
            heading->addWidget(expand);
        }
        if (state.loaded() && options.allowManualDeadline) {
            auto *manual
                = new QPushButton(glyphIcon(roundedIcon("event"), 18, context_.theme().scheme.primary),
                    inlineText(arabic, u"تحديد آخر موعد للتقديم", u"Set filing deadline"), content);
            manual->setObjectName(QStringLiteral("manual-deadline"));
            setButtonVariant(manual, "outlined");
            connect(manual, &QPushButton::clicked, this, [this] { controller_->addManual(); });
            heading->addWidget(manual);
        }
        column->addLayout(heading);
    }
    if (const std::optional<ApiFailure> &failure = state.failure()) {
        auto *retry = new QPushButton(glyphIcon(roundedIcon("refresh"), 18, context_.theme().scheme.error),
            forms::failureText(context_.strings(), *failure), content);
        retry->setObjectName(QStringLiteral("retry"));
        setButtonVariant(retry, "text");
        connect(retry, &QPushButton::clicked, this, [this] { controller_->load(); });
        column->addWidget(retry, 0, Qt::AlignLeading);
    }
    // Nothing is said of the actions before a read has answered.
    if (none && !state.busy() && !state.failure() && (state.loaded() || board)) {
        auto *none = plainLabel(
            inlineText(arabic, u"لا توجد إجراءات في هذا العرض.", u"No actions in this view."), content);
        none->setObjectName(QStringLiteral("no-actions"));
        column->addWidget(none);
    }
    if (!none) {
        auto *list = new QWidget;
        rowsColumn_ = new QVBoxLayout(list);
        rowsColumn_->setContentsMargins(0, 0, 0, 0);
        rowsColumn_->setSpacing(board ? 8 : 0);
        // Every page of the list stands in a short area: its rows are made as they are scrolled to.
        makeRows(options.loadAll ? rowsAtOnce : std::size_t(state.model().rowCount()));
        if (options.loadAll) {
            QScrollArea *scroll = scrollArea(content, { .name = "rows-scroll" });
            scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            scroll->setMaximumHeight(168);
            scroll->setWidget(list);
            showThrough(scroll);
            QScrollBar *bar = scroll->verticalScrollBar();
            connect(bar, &QScrollBar::valueChanged, list, [this, bar](int value) {
                if (value >= bar->maximum() - bar->pageStep()) {
                    makeRows(rows_.size() + rowsAtOnce);
                }
            });
            column->addWidget(scroll);
        } else if (options.urgent && !board) {
            auto *scroll = new FittingScroll(content);
            scroll->setObjectName(QStringLiteral("rows-scroll"));
            scroll->setWidget(list);
            showThrough(scroll);
            column->addWidget(scroll, 1);
        } else {
            list->setParent(content);
            column->addWidget(list);
        }
    }
    if (state.page() > 1 || state.hasMore()) {
        auto *pager = new Pager(
            inlineText(arabic, u"السابق", u"Previous"), inlineText(arabic, u"التالي", u"Next"), content);
        pager->setObjectName(QStringLiteral("pager"));
        pager->setPage(state.page(), std::nullopt);
        pager->setAllowed(state.page() >= 2 && !state.busy(), state.hasMore() && !state.busy());
        connect(pager, &Pager::previousClicked, this, [this] { controller_->load(controller_->page() - 1); });
        connect(pager, &Pager::nextClicked, this, [this] { controller_->load(controller_->page() + 1); });
        column->addWidget(pager);
    }
    if (board) {
        body_ = content;
        content->setParent(this);
    } else {
        body_ = new ReferenceCard(content, false, true, {}, QMargins(16, 14, 16, 14), this);
    }
    layout_->addWidget(body_);
    body_->show();
}

void CaseDeadlinePanel::makeRows(std::size_t upTo)
{
    const std::size_t count = std::size_t(controller_->model().rowCount());
    QWidget *list = rowsColumn_->parentWidget();
    for (std::size_t i = rows_.size(); i < std::min(upTo, count); ++i) {
        QWidget *shown = row(int(i), list);
        rows_.push_back(shown);
        rowsColumn_->addWidget(shown);
    }
}

QWidget *CaseDeadlinePanel::row(int index, QWidget *parent)
{
    const Options &options = controller_->options();
    const RecordListModel &model = controller_->model();
    const bool board = options.category.has_value();
    const QString status = model.value(index, "status").toString();
    const bool decided = status == u"completed" || status == u"ignored";
    auto *content = new QWidget;
    auto *line = new QHBoxLayout(content);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(12);
    const case_deadline_panel::Mark mark = case_deadline_panel::marker(
        status, model.value(index, "days").toLongLong(), context_.theme(), context_.isArabic());
    auto *icon = new GlyphIcon(mark.glyph, 24, mark.colour, content);
    icon->setObjectName(QStringLiteral("deadline-mark"));
    icon->setAccessibleName(mark.label);
    line->addWidget(icon, 0, Qt::AlignTop);
    line->addWidget(recordLines(index, content), 1);
    const QString caseId = model.value(index, "case_id").toString();
    if (openable(options, model, index)) {
        auto *open
            = new QPushButton(glyphIcon(roundedIcon("folder_open"), 18, context_.theme().scheme.primary),
                inlineText(context_.isArabic(), u"فتح القضية", u"Open case"), content);
        open->setObjectName(QStringLiteral("open-case"));
        setButtonVariant(open, "text");
        connect(open, &QPushButton::clicked, this, [onOpen = options.onOpenCase, caseId] { onOpen(caseId); });
        line->addWidget(open, 0, Qt::AlignVCenter);
    }
    std::function<void()> onTap;
    if (model.value(index, "can_act").toBool()) {
        onTap = [this, record = model.record(index)] { controller_->resolve(record); };
    } else if (openable(options, model, index)) {
        onTap = [onOpen = options.onOpenCase, caseId] { onOpen(caseId); };
    }
    QWidget *shown;
    if (board) {
        const ActionColours &colours = context_.theme().actions;
        const QColor categoryColour = options.category == u"urgent" ? colours.urgentOrders.first
            : options.category == u"task"                           ? colours.lawyerTasks.first
                                                                    : colours.deadlines.first;
        const QColor accent = status == u"completed" ? colours.done
            : status == u"ignored"                   ? colours.ignored
                                                     : categoryColour;
        shown = new RaisedResultRow(
            content, std::move(onTap), false, decided, accent, QMargins(16, 12, 16, 12), parent);
    } else {
        // A plain list row: the whole row is the tap target when it has one.
        const bool tappable = bool(onTap);
        auto *row = new Tappable<QWidget>(std::move(onTap), parent);
        if (!tappable) {
            row->unsetCursor();
        }
        auto *layout = new QVBoxLayout(row);
        layout->setContentsMargins(0, 8, 0, 8);
        layout->addWidget(content);
        shown = row;
    }
    shown->setObjectName(QStringLiteral("deadline-row"));
    shown->setProperty("record_id", model.value(index, "id").toString());
    return shown;
}

QWidget *CaseDeadlinePanel::recordLines(int index, QWidget *parent)
{
    const CaseDeadlinePanelController &state = *controller_;
    const Options &options = state.options();
    const RecordListModel &model = state.model();
    const bool arabic = context_.isArabic();
    const QString status = model.value(index, "status").toString();
    auto *lines = new QWidget(parent);
    auto *column = new QVBoxLayout(lines);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    const QString text = model.value(index, "title").toString();
    const QString title
        = options.caseId ? text : model.value(index, "case_number").toString() + QStringLiteral(" · ") + text;
    auto *heading = plainLabel(directed(text_cut::shown(writtenNumbers(title, arabic)), arabic), lines);
    text_cut::keepFull(heading, title);
    heading->setObjectName(QStringLiteral("row-title"));
    if (options.category) {
        QFont bold = heading->font();
        bold.setBold(true);
        heading->setFont(bold);
    }
    column->addWidget(heading);
    auto *due = plainLabel(text_cut::shown(writtenNumbers(model.value(index, "due_date").toString(), arabic)
                               + QStringLiteral(" · ") + model.value(index, "countdown").toString()),
        lines);
    due->setObjectName(QStringLiteral("countdown"));
    column->addWidget(due);
    if (const QVariant assignee = model.value(index, "assignee_name"); assignee.isValid()) {
        auto *lawyer = plainLabel(text_cut::shown(inlineText(arabic, u"المحامي المكلّف ", u"Assigned lawyer ")
                                      + assignee.toString()),
            lines);
        lawyer->setObjectName(QStringLiteral("assignee"));
        column->addWidget(lawyer);
    }
    if (state.actionAssignment() && status == u"open") {
        const bool assigned = model.value(index, "assigned").toBool();
        auto *assign
            = new QPushButton(glyphIcon(roundedIcon("person_add"), 18, context_.theme().scheme.primary),
                assigned ? inlineText(arabic, u"تغيير الإسناد", u"Reassign")
                         : inlineText(arabic, u"إسناد لمحامٍ", u"Assign lawyer"),
                lines);
        assign->setObjectName(QStringLiteral("assign"));
        setButtonVariant(assign, "outlined");
        connect(assign, &QPushButton::clicked, this,
            [this, record = model.record(index)] { controller_->assign(record); });
        column->addWidget(assign, 0, Qt::AlignLeading);
    }
    if (status == u"completed" || status == u"ignored") {
        const ActionColours &colours = context_.theme().actions;
        column->addWidget(new DecisionChip(decisionLabel(status, arabic),
                              status == u"completed" ? colours.done : colours.ignored, lines),
            0, Qt::AlignLeading);
    }
    if (const QVariant decidedBy = model.value(index, "decided_by_name"); decidedBy.isValid()) {
        auto *decided = plainLabel(text_cut::shown(decidedBy.toString() + QStringLiteral(" · ")
                                       + writtenNumbers(governance_widgets::displayLocalTimestamp(
                                                            model.value(index, "decided_at").toString()),
                                           arabic)),
            lines);
        decided->setObjectName(QStringLiteral("decided"));
        column->addWidget(decided);
    }
    return lines;
}

} // namespace rarade

#include "moc_case_deadline_panel.cpp"
