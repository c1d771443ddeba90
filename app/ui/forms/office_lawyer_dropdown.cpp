#include "app/ui/forms/office_lawyer_dropdown.h"

#include "app/ui/kit/inline_text.h"

#include "app/net/api/api.h"
#include "app/net/api/api_client.h"
#include "app/ui/form_labels.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/record_picker.h"

#include <nlohmann/json.hpp>

#include <QComboBox>
#include <QLabel>
#include <QLoggingCategory>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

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
    lawyers_.clear();
    for (Json &user : users) {
        if (offered(user)) {
            lawyers_.push_back(std::move(user));
        }
    }
    if (selected_ && !lawyer(*selected_)) {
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

const Json *OfficeLawyersController::lawyer(const QString &id) const
{
    for (const Json &lawyer : lawyers_) {
        if (forms::textForm(json::find(lawyer, "id")) == id) {
            return &lawyer;
        }
    }
    return nullptr;
}

QString OfficeLawyersController::nameOf(const QString &id) const
{
    const Json *found = lawyer(id);
    return found ? forms::textForm(json::find(*found, "name")) : QString();
}

bool OfficeLawyersController::choose(const QString &id)
{
    if (!canChoose() || !lawyer(id)) {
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
    if (!error_ && lawyers_.empty()) {
        return inlineText(arabic, u"لا يوجد محامون نشطون في المكتب", u"No active office lawyers");
    }
    return QString();
}

OfficeLawyerDropdown::OfficeLawyerDropdown(const PageContext &context, const QString &label, bool required,
    std::optional<QString> initial, OnChange onChange, QWidget *parent)
    : QWidget(parent)
    , controller_(new OfficeLawyersController(context, std::move(initial), this))
    , required_(required)
    , onChange_(std::move(onChange))
{
    setObjectName(QStringLiteral("officeLawyers"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *caption = new QLabel(label, this);
    caption->setObjectName(QStringLiteral("label"));
    caption->setTextFormat(Qt::PlainText);
    alignAtReadingStart(caption);
    layout->addWidget(caption);
    menu_ = new QComboBox(this);
    menu_->setObjectName(QStringLiteral("menu"));
    menu_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    caption->setBuddy(menu_);
    layout->addWidget(menu_);
    help_ = new QLabel(this);
    help_->setObjectName(QStringLiteral("help"));
    layout->addWidget(help_);
    retry_ = new QPushButton(this);
    retry_->setObjectName(QStringLiteral("retry"));
    retry_->setFlat(true);
    layout->addWidget(retry_);
    connect(retry_, &QPushButton::clicked, controller_, [this] {
        if (enabled_) {
            controller_->load();
        }
    });
    connect(menu_, &QComboBox::activated, this, [this](int index) {
        const QString id = menu_->itemData(index).toString();
        if (enabled_ && controller_->choose(id) && onChange_) {
            onChange_(id, controller_->nameOf(id));
        }
    });
    connect(controller_, &PageController::changed, this, &OfficeLawyerDropdown::rebuild);
    rebuild();
}

void OfficeLawyerDropdown::setFieldEnabled(bool enabled)
{
    enabled_ = enabled;
    rebuild();
}

void OfficeLawyerDropdown::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    controller_->setShown(true);
    if (!started_) {
        started_ = true;
        controller_->load();
    }
}

void OfficeLawyerDropdown::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    controller_->setShown(false);
}

void OfficeLawyerDropdown::rebuild()
{
    const QSignalBlocker blocker(menu_);
    menu_->clear();
    int current = -1;
    for (const Json &lawyer : controller_->lawyers()) {
        const QString id = forms::textForm(json::find(lawyer, "id"));
        menu_->addItem(forms::textForm(json::find(lawyer, "name")), id);
        if (controller_->selected() == id) {
            current = menu_->count() - 1;
        }
    }
    menu_->setCurrentIndex(current);
    menu_->setEnabled(enabled_ && controller_->canChoose());
    const QString help = controller_->helpText();
    help_->setText(help);
    help_->setVisible(!help.isEmpty());
    retry_->setText(controller_->error().value_or(QString()));
    retry_->setVisible(controller_->error().has_value() && !controller_->loading());
    retry_->setEnabled(enabled_);
}

} // namespace rarade

#include "moc_office_lawyer_dropdown.cpp"
