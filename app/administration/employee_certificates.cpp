#include "app/administration/employee_certificates.h"

#include "app/administration/employee_file_seams.h"
#include "app/net/api/api.h"
#include "app/offline/local_files_io.h"
#include "app/ui/failure_texts.h"
#include "app/ui/form_labels.h"
#include "app/ui/forms/edit_dialog.h"
#include "app/ui/forms/picked_file.h"
#include "app/ui/kit/bidi_text.h"
#include "app/ui/kit/busy_bar.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/kit/pager.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/kit/reference_widgets.h"
#include "app/ui/kit/report_desktop.h"
#include "app/ui/page/record_list_model.h"
#include "app/ui/theme.h"

#include <nlohmann/json.hpp>

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace rarade {
namespace {

const QString achievementsPath = QStringLiteral("/administration/achievements");

Task<> postAchievement(ApiClient *api, RequestGuard account, url::QueryItems values, QString key)
{
    // Signed in elsewhere meanwhile: the dialog closes and nothing is sent.
    if (!account.holds()) {
        co_return;
    }
    Json body = Json::object();
    for (const auto &[name, value] : values) {
        body[name.toStdString()] = value.toStdString();
    }
    ApiClient::WriteOptions options;
    options.key = std::move(key);
    co_await api->post(achievementsPath, std::move(body), std::move(options));
}

QVariant textOf(const Json &record, const char *key)
{
    return forms::textForm(json::find(record, key));
}

} // namespace

EmployeeAchievementsController::EmployeeAchievementsController(
    PageContext context, std::optional<QString> employeeId, QObject *parent)
    : PageController(std::move(context), parent)
    , employeeId_(std::move(employeeId))
{
    std::vector<ColumnSpec> columns {
        { .key = "title", .format = [](const Json &record) { return textOf(record, "title"); } },
        { .key = "attained_on", .format = [](const Json &record) { return textOf(record, "attained_on"); } },
    };
    std::vector<RowValueSpec> values {
        { "id", [](const Json &record) { return textOf(record, "id"); } },
        { "has_attachment",
            [](const Json &record) -> QVariant {
                return json::boolean(record, "has_attachment").value_or(false);
            } },
    };
    items_ = new RecordListModel(std::move(columns), std::move(values), this->context().strings(), this);
}

void EmployeeAchievementsController::refresh(std::optional<int> page)
{
    if (page) {
        page_ = *page;
    }
    const int generation = ++generation_;
    setState({ Status::loading });
    run(load(generation, page_), [this, generation](const Error &error) {
        if (generation == generation_) {
            setState(State::failed(QString::fromUtf8(error.what()), true));
        }
    });
}

Task<> EmployeeAchievementsController::load(int generation, int page)
{
    ApiClient::GetOptions options;
    options.query = url::QueryItems { { QStringLiteral("page"), QString::number(page) } };
    if (employeeId_) {
        options.query->push_back({ QStringLiteral("employee_id"), *employeeId_ });
    }
    options.abort = abortSignal();
    Json answer = co_await context().api().get(achievementsPath, std::move(options));
    if (generation != generation_) {
        co_return;
    }
    const Json *items = json::find(answer, "items");
    if (!answer.is_object() || !items || !items->is_array()) {
        throw ApiFailure::invalidResponse();
    }
    hasMore_ = json::boolean(answer, "has_more").value_or(false);
    items_->reset(api::records(*items));
    setState({ Status::loaded });
}

RequestGuard EmployeeAchievementsController::begin()
{
    busy_ = true;
    error_.reset();
    localFailure_.clear();
    account_ = context().api().requestGuard();
    Q_EMIT changed();
    return *account_;
}

void EmployeeAchievementsController::act(Task<> action)
{
    run(std::move(action), [this](const Error &failure) {
        busy_ = false;
        // Signed in elsewhere meanwhile: the action ends without a word.
        if (account_ && holds(*account_)) {
            if (const auto *refusal = dynamic_cast<const ApiFailure *>(&failure)) {
                error_ = forms::failureText(context().strings(), *refusal);
            } else {
                const QString key = localFailure_.isEmpty() ? QStringLiteral("error") : localFailure_;
                error_ = context().strings()(key);
            }
        }
        Q_EMIT changed();
    });
}

void EmployeeAchievementsController::add()
{
    if (!busy_ && ownMode()) {
        // Busy before the action starts: a task runs at once up to its first wait.
        act(addNow(begin()));
    }
}

void EmployeeAchievementsController::attach(int row)
{
    if (!busy_ && ownMode()) {
        const QString id = items_->value(row, "id").toString();
        act(attachNow(begin(), id));
    }
}

void EmployeeAchievementsController::saveAttachment(int row)
{
    if (!busy_) {
        const QString id = items_->value(row, "id").toString();
        act(saveNow(begin(), id));
    }
}

Task<> EmployeeAchievementsController::addNow(RequestGuard account)
{
    const bool arabic = context().isArabic();
    // The computer's own date, as the date picker writes it.
    const QString today = context().clock().nowUtc().toLocalTime().date().toString(Qt::ISODate);
    std::vector<FieldSpec> fields {
        { .key = QStringLiteral("title"),
            .label = inlineText(arabic, "اسم الشهادة أو الإنجاز", "Certificate or achievement name"),
            .required = true },
        { .key = QStringLiteral("attained_on"),
            .label = inlineText(arabic, "تاريخ الحصول عليها", "Date attained"),
            .required = true,
            .date = true,
            .initial = today },
    };
    FormSubmit submit = [api = &context().api(), account](url::QueryItems values, QString key) {
        return postAchievement(api, account, std::move(values), std::move(key));
    };
    const QString title = inlineText(arabic, "إضافة شهادة أو إنجاز", "Add certificate or achievement");
    co_await untilClosed(forms::editForm(host(), context(), title, std::move(fields), std::move(submit)));
    busy_ = false;
    if (holds(account)) {
        refresh(1);
    }
    Q_EMIT changed();
}

Task<> EmployeeAchievementsController::attachNow(RequestGuard account, QString id)
{
    localFailure_ = QStringLiteral("error");
    const QString title = inlineText(context().isArabic(), "إرفاق ملف", "Attach a file");
    std::optional<PickedFile> file = co_await untilClosed(pickEmployeeFile(host(), title));
    localFailure_.clear();
    if (holds(account) && file && file->bytes && !file->bytes->isEmpty()) {
        ApiClient::UploadOptions options;
        options.path = credentialAttachmentPath(id);
        options.abort = abortSignal();
        co_await context().api().upload(file->name, *file->bytes, Json::object(), std::move(options));
        if (holds(account)) {
            refresh();
        }
    }
    busy_ = false;
    Q_EMIT changed();
}

Task<> EmployeeAchievementsController::saveNow(RequestGuard account, QString id)
{
    ApiClient::DownloadOptions options;
    options.abort = abortSignal();
    QByteArray bytes = co_await context().api().download(credentialAttachmentPath(id), std::move(options));
    if (holds(account)) {
        const QString title = inlineText(context().isArabic(), "حفظ المرفق", "Save attachment");
        std::optional<QString> target
            = co_await untilClosed(pickAttachmentTarget(host(), title, QStringLiteral("achievement"), bytes));
        if (target && holds(account)) {
            localFailure_ = QStringLiteral("saveCopyUnavailable");
            co_await untilClosed(offline::writeLocalFile(*target, std::move(bytes)));
            localFailure_.clear();
        }
    }
    busy_ = false;
    Q_EMIT changed();
}

EmployeeAchievementsPanel::EmployeeAchievementsPanel(
    const PageContext &context, std::optional<QString> employeeId, QWidget *parent)
    : QWidget(parent)
    , context_(context)
    , controller_(new EmployeeAchievementsController(context, std::move(employeeId), this))
{
    const bool arabic = context.isArabic();
    setObjectName(QStringLiteral("employeeAchievements"));
    auto *body = new QWidget(this);
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    busy_ = rarade::busyBar(body, { .name = "achievementsLoading", .thin = true });
    column->addWidget(busy_);
    retry_ = new QPushButton(
        inlineText(arabic, "تعذر تحميل الشهادات. أعد المحاولة.", "Could not load certificates. Retry."),
        body);
    retry_->setObjectName(QStringLiteral("retryAchievements"));
    retry_->setFlat(true);
    connect(retry_, &QPushButton::clicked, this, [this] { controller_->refresh(); });
    column->addWidget(retry_, 0, Qt::AlignLeading);
    error_ = tintedLabel(QString(), Tint::error, body, { .name = "achievementsError" });
    column->addWidget(error_);
    empty_ = plainLabel(
        inlineText(arabic, "لا توجد شهادات أو إنجازات مسجلة.", "No certificates or achievements."), body,
        "noAchievements");
    column->addWidget(empty_);
    rows_ = new QWidget(body);
    rowsColumn_ = new QVBoxLayout(rows_);
    rowsColumn_->setContentsMargins(0, 0, 0, 0);
    rowsColumn_->setSpacing(6);
    column->addWidget(rows_);
    pager_ = new Pager(inlineText(arabic, "السابق", "Previous"), inlineText(arabic, "التالي", "Next"), body);
    pager_->setObjectName(QStringLiteral("achievementsPager"));
    connect(pager_, &Pager::previousClicked, this, [this] { controller_->refresh(controller_->page() - 1); });
    connect(pager_, &Pager::nextClicked, this, [this] { controller_->refresh(controller_->page() + 1); });
    column->addWidget(pager_);

    if (controller_->ownMode()) {
        add_ = new QPushButton(inlineText(arabic, "إضافة", "Add"), this);
        add_->setObjectName(QStringLiteral("addAchievement"));
        connect(add_, &QPushButton::clicked, this, [this] { controller_->add(); });
    }
    auto *section
        = new ReferenceSection(inlineText(arabic, "الشهادات والإنجازات", "Certificates and achievements"),
            filledIcon("badge"), body, std::nullopt, add_, false, this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(section);

    connect(controller_, &PageController::changed, this, &EmployeeAchievementsPanel::refreshState);
    connect(&controller_->items(), &RecordListModel::rowsChanged, this, &EmployeeAchievementsPanel::fillRows);
    refreshState();
    controller_->refresh(1);
}

QStringList EmployeeAchievementsPanel::titles() const
{
    QStringList texts;
    for (QLabel *label : rows_->findChildren<QLabel *>(QStringLiteral("achievementTitle"))) {
        texts.append(label->text());
    }
    return texts;
}

std::vector<QToolButton *> EmployeeAchievementsPanel::attachButtons() const
{
    const auto found = rows_->findChildren<QToolButton *>(QStringLiteral("attachAchievement"));
    return { found.begin(), found.end() };
}

std::vector<QToolButton *> EmployeeAchievementsPanel::saveButtons() const
{
    const auto found = rows_->findChildren<QToolButton *>(QStringLiteral("saveAchievement"));
    return { found.begin(), found.end() };
}

void EmployeeAchievementsPanel::refreshState()
{
    using Status = PageController::Status;
    const Status status = controller_->state().status;
    const bool loaded = status == Status::loaded;
    const bool busy = controller_->busy();
    busy_->setVisible(status == Status::loading || status == Status::idle);
    retry_->setVisible(status == Status::failed);
    error_->setText(controller_->error().value_or(QString()));
    error_->setVisible(loaded && controller_->error().has_value());
    empty_->setVisible(loaded && controller_->items().rowCount() == 0);
    rows_->setVisible(loaded);
    pager_->setVisible(loaded && controller_->pagerShown());
    pager_->setPage(controller_->page(), std::nullopt);
    pager_->setAllowed(controller_->page() > 1, controller_->hasMore());
    if (add_) {
        add_->setEnabled(!busy);
    }
    for (QToolButton *button : rows_->findChildren<QToolButton *>()) {
        button->setEnabled(!busy);
    }
}

void EmployeeAchievementsPanel::fillRows()
{
    while (QLayoutItem *item = rowsColumn_->takeAt(0)) {
        if (QWidget *row = item->widget()) {
            retire(row);
        }
        delete item;
    }
    const bool arabic = context_.isArabic();
    const Theme &theme = Theme::of(this);
    const RecordListModel &items = controller_->items();
    const int titleColumn = items.columnOf("title");
    const int dateColumn = items.columnOf("attained_on");
    for (int row = 0; row < items.rowCount(); ++row) {
        auto *line = new QWidget(rows_);
        auto *across = new QHBoxLayout(line);
        across->setContentsMargins(0, 4, 0, 4);
        auto *texts = new QVBoxLayout;
        texts->addWidget(plainLabel(items.cell(row, titleColumn).toString(),
            theme.text[TextRole::titleSmall].merged(TextStyle { .weight = 700 }), line,
            { .name = "achievementTitle" }));
        texts->addWidget(plainLabel(
            writtenNumbers(items.cell(row, dateColumn).toString(), arabic), line, "achievementDate"));
        across->addLayout(texts, 1);
        const auto button = [&](const char *name, const char *icon, QString tip, auto action) {
            auto *tool = new QToolButton(line);
            tool->setObjectName(QString::fromLatin1(name));
            tool->setIcon(glyphIcon(filledIcon(icon), 20, theme.scheme.primary));
            tool->setToolTip(tip);
            tool->setAutoRaise(true);
            // The controller itself, not `this`: see EmployeeProfilePage::writeButton.
            connect(tool, &QToolButton::clicked, controller_,
                [controller = controller_, row, action] { (controller->*action)(row); });
            across->addWidget(tool);
        };
        if (controller_->ownMode()) {
            button("attachAchievement", "attach_file", inlineText(arabic, "إرفاق ملف", "Attach a file"),
                &EmployeeAchievementsController::attach);
        }
        if (items.value(row, "has_attachment").toBool()) {
            button("saveAchievement", "download", inlineText(arabic, "حفظ المرفق", "Save attachment"),
                &EmployeeAchievementsController::saveAttachment);
        }
        rowsColumn_->addWidget(line);
    }
    refreshState();
}

} // namespace rarade

#include "moc_employee_certificates.cpp"
