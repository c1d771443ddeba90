#include "app/administration/employee_profile.h"

#include "app/administration/employee_attendance.h"
#include "app/administration/employee_certificates.h"
#include "app/administration/salary_editor.h"
#include "app/net/api/api.h"
#include "app/net/session/app_session.h"
#include "app/ui/form_labels.h"
#include "app/ui/forms/edit_dialog.h"
#include "app/ui/kit/bidi_text.h"
#include "app/ui/kit/busy_bar.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/kit/reference_widgets.h"
#include "app/ui/page/record_list_model.h"
#include "app/ui/theme.h"

#include <nlohmann/json.hpp>

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace rarade {
namespace {

const Json &emptyObject()
{
    static const Json empty = Json::object();
    return empty;
}

// A value as received, "—" when absent or empty.
QString shownText(const Json &record, const char *key)
{
    const QString text = forms::textForm(json::find(record, key));
    return text.isEmpty() ? QStringLiteral("—") : text;
}

QString shownAmount(const Json &record, const char *key)
{
    const Json *value = json::find(record, key);
    if (!value || value->is_null()) {
        return displayAmount(QVariant());
    }
    return displayAmount(forms::textForm(value));
}

QString rials(const Json &record, const char *key)
{
    return shownAmount(record, key) + QStringLiteral(" OMR");
}

struct EventKind {
    const char *code;
    const char *arabic;
    const char *english;
    bool amount;
};

constexpr EventKind eventKinds[] = {
    { "warning", "إنذار", "Warning", false },
    { "bonus", "مكافأة", "Bonus", true },
    { "deduction", "خصم", "Deduction", true },
    { "annual_increase", "زيادة سنوية", "Annual increase", true },
};

const EventKind *kindOf(const QString &code)
{
    for (const EventKind &kind : eventKinds) {
        if (code == QLatin1String(kind.code)) {
            return &kind;
        }
    }
    return nullptr;
}

Task<> postEvent(ApiClient *api, QString path, url::QueryItems values, QString key)
{
    Json body = Json::object();
    for (const auto &[name, value] : values) {
        body[name.toStdString()] = value.toStdString();
    }
    ApiClient::WriteOptions options;
    options.key = std::move(key);
    co_await api->post(std::move(path), std::move(body), std::move(options));
}

Task<> putIncrease(ApiClient *api, QString path, Json revision, url::QueryItems values)
{
    Json body = Json::object();
    for (const auto &[name, value] : values) {
        if (name == u"percent") {
            body["percent"] = value.toStdString();
        }
    }
    body["expected_revision"] = std::move(revision);
    // No key of its own: the path is not journalled.
    co_await api->put(std::move(path), std::move(body));
}

} // namespace

EmployeeProfileController::EmployeeProfileController(PageContext context, QString employeeId, QObject *parent)
    : PageController(std::move(context), parent)
    , employeeId_(std::move(employeeId))
    , path_(api::path({ "hr", "employees", api::Id { employeeId_ } }))
{
    const bool arabic = this->context().isArabic();
    std::vector<ColumnSpec> columns {
        { .key = "title",
            .format = [arabic](const Json &event) -> QVariant {
                const QString code = forms::textForm(json::find(event, "kind"));
                const EventKind *kind = kindOf(code);
                const QString label = kind ? inlineText(arabic, kind->arabic, kind->english) : code;
                return label + QStringLiteral(" · ") + shownText(event, "event_date");
            } },
        { .key = "note",
            .format
            = [](const Json &event) -> QVariant { return forms::textForm(json::find(event, "note")); } },
        { .key = "amount",
            .format = [](const Json &event) -> QVariant {
                const EventKind *kind = kindOf(forms::textForm(json::find(event, "kind")));
                return kind && !kind->amount ? QString() : rials(event, "amount");
            } },
    };
    events_ = new RecordListModel(std::move(columns), this->context().strings(), this);
}

QString EmployeeProfileController::title() const
{
    const QString name = forms::textForm(json::find(member("employee"), "name"));
    return name.isEmpty() ? inlineText(context().isArabic(), "ملف الموظف", "Employee profile") : name;
}

bool EmployeeProfileController::writer() const
{
    return context().can(QStringLiteral("hr.write")) && context().can(QStringLiteral("finance.write"));
}

bool EmployeeProfileController::ownerView() const
{
    return context().session().role() == u"OFFICE_OWNER";
}

const Json &EmployeeProfileController::member(const char *key) const
{
    const Json *found = answer_ ? json::find(*answer_, key) : nullptr;
    return found && found->is_object() ? *found : emptyObject();
}

bool EmployeeProfileController::valid() const
{
    // Not shown(): the demo office answers at once, before the page is first shown. A page that has
    // gone has ended its work with its controller.
    return bound_ && bound_->account.holds() && context().session().userId() == bound_->userId;
}

void EmployeeProfileController::load()
{
    run(loadNow(), [this](const Error &) {
        if (!bound_) {
            bound_ = Bound { context().api().requestGuard(), context().session().userId() };
        }
        if (valid()) {
            error_ = inlineText(context().isArabic(), "تعذر تحميل ملف الموظف. تحقق من الاتصال والصلاحيات.",
                "Could not load employee profile. Check connection and permissions.");
            Q_EMIT changed();
        }
    });
}

Task<> EmployeeProfileController::loadNow()
{
    ApiClient::GetOptions options;
    options.abort = abortSignal();
    Json answer = co_await context().api().get(path_ + QStringLiteral("/profile"), std::move(options));
    if (!bound_) {
        bound_ = Bound { context().api().requestGuard(), context().session().userId() };
    }
    if (!valid()) {
        co_return;
    }
    if (!answer.is_object()) {
        throw ApiFailure::invalidResponse();
    }
    applied(std::move(answer));
}

void EmployeeProfileController::applied(Json answer)
{
    answer_ = std::move(answer);
    error_.reset();
    const Json *events = json::find(*answer_, "events");
    events_->reset(events && events->is_array() ? api::records(*events) : std::vector<Json>());
    Q_EMIT changed();
}

std::vector<EmployeeProfileController::Line> EmployeeProfileController::personalLines() const
{
    const bool arabic = context().isArabic();
    const Json &employee = member("employee");
    return {
        { inlineText(arabic, "المسمى الوظيفي", "Job title"), shownText(employee, "job_title") },
        { inlineText(arabic, "تاريخ الميلاد", "Date of birth"), shownText(employee, "birth_date") },
        { inlineText(arabic, "بدء العمل", "Employment start"), shownText(employee, "start_date") },
        { inlineText(arabic, "الهاتف", "Phone"), shownText(employee, "phone") },
        { inlineText(arabic, "البريد الإلكتروني", "Email"), shownText(employee, "email") },
        { inlineText(arabic, "الجنسية", "Nationality"), shownText(employee, "nationality") },
    };
}

std::vector<EmployeeProfileController::Line> EmployeeProfileController::leaveLines() const
{
    const bool arabic = context().isArabic();
    const Json &leave = member("leave");
    return {
        { inlineText(arabic, "المستحق", "Entitlement"), shownAmount(leave, "entitlement") },
        { inlineText(arabic, "المستخدم", "Taken"), shownAmount(leave, "taken") },
        { inlineText(arabic, "المتبقي", "Remaining"), shownAmount(leave, "remaining") },
    };
}

std::vector<EmployeeProfileController::Line> EmployeeProfileController::salaryLines() const
{
    const bool arabic = context().isArabic();
    const Json &salary = member("salary");
    const Json &monthly = member("monthly");
    std::vector<Line> lines { { inlineText(arabic, "الأساسي", "Basic"), rials(salary, "basic_salary") } };
    if (const Json *allowances = json::find(salary, "allowances"); allowances && allowances->is_array()) {
        for (const Json &allowance : *allowances) {
            lines.push_back({ shownText(allowance, "name"), rials(allowance, "amount") });
        }
    }
    const QString month = shownText(monthly, "month");
    lines.push_back({ inlineText(arabic, "إجمالي الراتب", "Gross salary"), rials(salary, "gross") });
    lines.push_back(
        { inlineText(arabic, "الخصم المسجل على الراتب", "Salary deduction"), rials(salary, "deduction") });
    lines.push_back({ inlineText(arabic, "مكافآت ", "Bonuses ") + month, rials(monthly, "bonus") });
    lines.push_back({ inlineText(arabic, "خصومات ", "Deductions ") + month, rials(monthly, "deduction") });
    lines.push_back({ inlineText(arabic, "الصافي لهذا الشهر", "Net this month"), rials(monthly, "net") });
    return lines;
}

std::vector<EmployeeProfileController::Line> EmployeeProfileController::annualLines() const
{
    const bool arabic = context().isArabic();
    const Json &annual = member("annual");
    return {
        { inlineText(arabic, "النسبة من الإجمالي", "Percentage of gross"),
            shownAmount(annual, "percent") + QStringLiteral("%") },
        { inlineText(arabic, "الموعد القادم", "Next scheduled date"),
            QStringLiteral("1/1/") + shownText(annual, "next_year") },
        { inlineText(arabic, "قيمة تقديرية حسب الراتب الحالي", "Estimate based on current salary"),
            rials(annual, "estimated_amount") },
    };
}

Json EmployeeProfileController::salaryRecord() const
{
    Json salary = member("salary");
    // The editor takes its path and title from these two, which the profile's object lacks.
    if (forms::textForm(json::find(salary, "employee_id")).isEmpty()) {
        salary["employee_id"] = employeeId_.toStdString();
    }
    if (forms::textForm(json::find(salary, "name")).isEmpty()) {
        salary["name"] = forms::textForm(json::find(member("employee"), "name")).toStdString();
    }
    return salary;
}

void EmployeeProfileController::addEntry()
{
    if (writer() && answer_) {
        run(addEntryNow());
    }
}

void EmployeeProfileController::setIncrease()
{
    if (writer() && answer_) {
        run(setIncreaseNow(member("annual")));
    }
}

void EmployeeProfileController::editSalary()
{
    if (writer() && answer_) {
        run(editSalaryNow(salaryRecord()));
    }
}

Task<> EmployeeProfileController::addEntryNow()
{
    const bool arabic = context().isArabic();
    // The computer's own date, as the date picker writes it.
    const QString today = context().clock().nowUtc().toLocalTime().date().toString(Qt::ISODate);
    std::vector<FieldSpec> fields {
        { .key = QStringLiteral("kind"),
            .label = inlineText(arabic, "نوع الإجراء", "Entry type"),
            .required = true,
            .initial = QStringLiteral("warning"),
            .options
            = url::QueryItems { { QStringLiteral("warning"), inlineText(arabic, "إنذار", "Warning") },
                { QStringLiteral("bonus"), inlineText(arabic, "مكافأة", "Bonus") },
                { QStringLiteral("deduction"), inlineText(arabic, "خصم", "Deduction") } } },
        { .key = QStringLiteral("event_date"),
            .label = inlineText(arabic, "التاريخ / شهر الاستحقاق", "Date / payroll month"),
            .required = true,
            .date = true,
            .initial = today },
        { .key = QStringLiteral("amount"),
            .label = inlineText(arabic, "المبلغ (OMR) — صفر للإنذار", "Amount (OMR) — zero for a warning"),
            .required = true,
            .number = true,
            .initial = QStringLiteral("0") },
        { .key = QStringLiteral("note"),
            .label = inlineText(arabic, "التفاصيل والسبب", "Details and reason"),
            .required = true,
            .multiline = true },
    };
    FormSubmit submit
        = [api = &context().api(), path = path_ + QStringLiteral("/events")](url::QueryItems values,
              QString key) { return postEvent(api, path, std::move(values), std::move(key)); };
    const QString title = inlineText(arabic, "إضافة إجراء للموظف", "Add employee entry");
    co_await untilClosed(forms::editForm(host(), context(), title, std::move(fields), std::move(submit)));
    if (valid()) {
        load();
    }
}

Task<> EmployeeProfileController::setIncreaseNow(Json annual)
{
    const bool arabic = context().isArabic();
    const QString nextYear = shownText(annual, "next_year");
    std::vector<FieldSpec> fields { { .key = QStringLiteral("percent"),
        .label = inlineText(arabic, "النسبة من إجمالي الراتب (%)", "Percentage of gross salary (%)"),
        .required = true,
        .number = true,
        .initial = forms::textForm(json::find(annual, "percent")) } };
    const Json *found = json::find(annual, "revision");
    Json revision = found ? *found : Json();
    FormSubmit submit = [api = &context().api(), path = path_ + QStringLiteral("/annual-increase"), revision](
                            url::QueryItems values, QString) {
        return putIncrease(api, path, revision, std::move(values));
    };
    EditFormOptions options;
    options.previewText = arabic
        ? QStringLiteral(
            "تُضاف الزيادة إلى الأساسي في 1 يناير %1، مرة واحدة لكل سنة. تبقى العلاوات دون تغيير.")
              .arg(nextYear)
        : QStringLiteral("Added to basic salary on 1 January %1, once per year. Allowances remain unchanged.")
              .arg(nextYear);
    const QString title = inlineText(arabic, "الزيادة السنوية لهذا الموظف", "Employee annual increase");
    co_await untilClosed(
        forms::editForm(host(), context(), title, std::move(fields), std::move(submit), std::move(options)));
    if (valid()) {
        load();
    }
}

Task<> EmployeeProfileController::editSalaryNow(Json salary)
{
    co_await untilClosed(::rarade::editSalary(host(), context(), std::move(salary)));
    if (valid()) {
        load();
    }
}

EmployeeProfilePage::EmployeeProfilePage(const PageContext &context, QString employeeId, QWidget *parent)
    : QWidget(parent)
    , context_(context)
    , controller_(new EmployeeProfileController(context, std::move(employeeId), this))
{
    const bool arabic = context.isArabic();
    const Theme &theme = Theme::of(this);
    setObjectName(QStringLiteral("employeeProfile"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    auto *header = new QHBoxLayout;
    header->addStretch(1);
    refresh_ = new QToolButton(this);
    refresh_->setObjectName(QStringLiteral("refreshProfile"));
    refresh_->setIcon(glyphIcon(filledIcon("refresh"), 20, theme.scheme.primary));
    refresh_->setToolTip(inlineText(arabic, "تحديث", "Refresh"));
    refresh_->setAutoRaise(true);
    connect(refresh_, &QToolButton::clicked, this, [this] { controller_->load(); });
    header->addWidget(refresh_);
    column->addLayout(header);

    busy_ = rarade::busyBar(this, { .name = "profileLoading", .thin = true });
    column->addWidget(busy_);
    retry_ = new QPushButton(this);
    retry_->setObjectName(QStringLiteral("retryProfile"));
    retry_->setFlat(true);
    connect(retry_, &QPushButton::clicked, this, [this] { controller_->load(); });
    column->addWidget(retry_, 0, Qt::AlignLeading);

    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *inner = new QWidget(scroll);
    auto *innerColumn = new QVBoxLayout(inner);
    innerColumn->setContentsMargins(0, 0, 0, 0);
    error_ = tintedLabel(QString(), Tint::error, inner, { .name = "profileError" });
    innerColumn->addWidget(error_);
    sections_ = new QWidget(inner);
    sectionsColumn_ = new QVBoxLayout(sections_);
    sectionsColumn_->setContentsMargins(0, 0, 0, 0);
    sectionsColumn_->setSpacing(12);
    innerColumn->addWidget(sections_);
    innerColumn->addStretch(1);
    scroll->setWidget(inner);
    column->addWidget(scroll, 1);

    // Built once: a reload updates the sections around it and leaves its own reads alone.
    if (controller_->ownerView()) {
        attendance_ = new EmployeeAttendancePanel(context, controller_->employeeId(), sections_);
        attendance_->hide();
        achievements_ = new EmployeeAchievementsPanel(context, controller_->employeeId(), sections_);
        achievements_->hide();
    }
    connect(controller_, &PageController::changed, this, &EmployeeProfilePage::fillSections);
    fillSections();
    controller_->load();
}

QWidget *EmployeeProfilePage::section(const QString &title,
    const std::vector<EmployeeProfileController::Line> &lines,
    const std::function<void(QWidget *, QVBoxLayout *)> &more)
{
    const bool arabic = context_.isArabic();
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    for (const auto &[label, value] : lines) {
        auto *line = new QHBoxLayout;
        line->addWidget(plainLabel(writtenNumbers(label, arabic), body, "lineLabel"), 1);
        // Amounts and dates keep their own order inside an Arabic line.
        line->addWidget(
            plainLabel(writtenNumbers(value, arabic), body, { .name = "lineValue", .wrap = false }));
        column->addLayout(line);
    }
    if (more) {
        more(body, column);
    }
    auto *card
        = new ReferenceSection(title, filledIcon("badge"), body, std::nullopt, nullptr, false, sections_);
    card->setObjectName(QStringLiteral("profileSection"));
    card->setProperty("sectionTitle", title);
    return card;
}

QPushButton *EmployeeProfilePage::writeButton(
    QWidget *parent, const char *name, const QString &text, void (EmployeeProfileController::*action)())
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    // The controller is captured itself: GCC 12 checks a member-function call through a captured
    // `this` against the lambda, and the sanitizers stop on it.
    connect(button, &QPushButton::clicked, controller_,
        [controller = controller_, action] { (controller->*action)(); });
    return button;
}

void EmployeeProfilePage::fillSections()
{
    const bool arabic = context_.isArabic();
    setWindowTitle(controller_->title());
    const bool answered = controller_->hasAnswer();
    const std::optional<QString> &error = controller_->error();
    busy_->setVisible(!answered && !error);
    retry_->setVisible(!answered && error);
    retry_->setText(error.value_or(QString()));
    error_->setVisible(answered && error);
    error_->setText(error.value_or(QString()));

    while (QLayoutItem *item = sectionsColumn_->takeAt(0)) {
        if (QWidget *piece = item->widget(); piece && piece != achievements_ && piece != attendance_) {
            retire(piece);
        }
        delete item;
    }
    for (QWidget *panel : { static_cast<QWidget *>(attendance_), static_cast<QWidget *>(achievements_) }) {
        if (panel) {
            panel->setVisible(answered);
        }
    }
    if (!answered) {
        return;
    }
    const bool writer = controller_->writer();
    const auto closingButton
        = [this, writer](const char *name, QString text, void (EmployeeProfileController::*action)()) {
              return [this, writer, name, text, action](QWidget *body, QVBoxLayout *column) {
                  if (writer) {
                      column->addWidget(writeButton(body, name, text, action), 0, Qt::AlignLeading);
                  }
              };
          };
    sectionsColumn_->addWidget(
        section(inlineText(arabic, "البيانات الشخصية والوظيفية", "Personal and employment details"),
            controller_->personalLines()));
    if (attendance_) {
        sectionsColumn_->addWidget(attendance_);
    }
    if (achievements_) {
        sectionsColumn_->addWidget(achievements_);
    }
    sectionsColumn_->addWidget(
        section(inlineText(arabic, "رصيد الإجازات", "Leave balance"), controller_->leaveLines()));
    sectionsColumn_->addWidget(section(inlineText(arabic, "الراتب الشهري المفصّل", "Monthly salary breakdown"),
        controller_->salaryLines(),
        closingButton("editSalary", inlineText(arabic, "تعديل مكونات الراتب", "Edit salary components"),
            &EmployeeProfileController::editSalary)));
    const auto annualMore = [&](QWidget *body, QVBoxLayout *column) {
        column->addWidget(
            plainLabel(inlineText(arabic, "تُحسب من إجمالي الراتب وتُضاف إلى الأساسي مرة واحدة لكل سنة.",
                           "Calculated from gross salary and added to basic once per year."),
                body, "annualNote"));
        closingButton("setIncrease",
            inlineText(arabic, "تحديد نسبة هذا الموظف", "Set this employee’s percentage"),
            &EmployeeProfileController::setIncrease)(body, column);
    };
    sectionsColumn_->addWidget(section(
        inlineText(arabic, "الزيادة السنوية", "Annual increase"), controller_->annualLines(), annualMore));
    const auto eventsMore = [&](QWidget *body, QVBoxLayout *column) {
        closingButton("addEntry", inlineText(arabic, "إضافة إجراء", "Add entry"),
            &EmployeeProfileController::addEntry)(body, column);
        const RecordListModel &events = controller_->events();
        if (events.rowCount() == 0) {
            column->addWidget(plainLabel(
                inlineText(arabic, "لا توجد إجراءات مسجلة.", "No entries recorded."), body, "noEntries"));
        }
        const Theme &theme = Theme::of(this);
        for (int row = 0; row < events.rowCount(); ++row) {
            auto *line = new QHBoxLayout;
            auto *texts = new QVBoxLayout;
            texts->addWidget(
                plainLabel(writtenNumbers(events.cell(row, events.columnOf("title")).toString(), arabic),
                    theme.text[TextRole::titleSmall].merged(TextStyle { .weight = 700 }), body,
                    { .name = "eventTitle" }));
            const QString note = events.cell(row, events.columnOf("note")).toString();
            if (!note.isEmpty()) {
                texts->addWidget(plainLabel(note, body, "eventNote"));
            }
            line->addLayout(texts, 1);
            const QString amount = events.cell(row, events.columnOf("amount")).toString();
            if (!amount.isEmpty()) {
                line->addWidget(plainLabel(
                    writtenNumbers(amount, arabic), body, { .name = "eventAmount", .wrap = false }));
            }
            column->addLayout(line);
        }
    };
    sectionsColumn_->addWidget(section(inlineText(arabic, "الإنذارات والمكافآت والخصومات وسجل الزيادات",
                                           "Warnings, bonuses, deductions and increase history"),
        {}, eventsMore));
}

QStringList EmployeeProfilePage::sectionTitles() const
{
    QStringList titles;
    for (int i = 0; i < sectionsColumn_->count(); ++i) {
        QWidget *piece = sectionsColumn_->itemAt(i)->widget();
        if (piece == achievements_) {
            titles.append(QStringLiteral("achievements"));
        } else if (piece && piece != attendance_) {
            titles.append(piece->property("sectionTitle").toString());
        }
    }
    return titles;
}

QStringList EmployeeProfilePage::lines(const QString &sectionTitle) const
{
    QStringList texts;
    for (int i = 0; i < sectionsColumn_->count(); ++i) {
        QWidget *piece = sectionsColumn_->itemAt(i)->widget();
        if (!piece || piece == achievements_ || piece == attendance_
            || piece->property("sectionTitle").toString() != sectionTitle) {
            continue;
        }
        // Labels in reading order: a line's label, then its value.
        for (QLabel *label : piece->findChildren<QLabel *>()) {
            static const QStringList shown { QStringLiteral("lineLabel"), QStringLiteral("lineValue"),
                QStringLiteral("annualNote"), QStringLiteral("noEntries"), QStringLiteral("eventTitle"),
                QStringLiteral("eventNote"), QStringLiteral("eventAmount") };
            if (shown.contains(label->objectName())) {
                texts.append(label->text());
            }
        }
    }
    return texts;
}

QPushButton *EmployeeProfilePage::button(const char *name) const
{
    return sections_->findChild<QPushButton *>(QString::fromLatin1(name));
}

} // namespace rarade

#include "moc_employee_profile.cpp"
