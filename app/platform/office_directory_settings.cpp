#include "app/platform/office_directory_settings.h"

#include "app/net/api/api.h"
#include "app/net/api/api_client.h"
#include "app/net/session/app_session.h"
#include "app/ui/kit/busy_bar.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/plain_label.h"

#include <nlohmann/json.hpp>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace rarade {

namespace {

const char *const loadFailure = "تعذر تحميل إعداد المكتب.";
const char *const saveFailure = "تعذر الحفظ. تحقق من كلمة المرور والعنوان وأعد تحميل الإعداد.";
const char *const saved = "حُفظ العنوان. يلزم خادم HTTPS مستضاف واختبار الوصول من شبكة أخرى.";

// The route's path: the number stays one segment, and "", "." and ".." are refused before
// anything carries the owner's token to another path.
QString routePath(const QString &number)
{
    return api::path({ "office-directory", "routes", api::Id { number } });
}

struct Route {
    QString server;
    bool enabled;
    qint64 version;
};

Route routeOf(const Json &answer)
{
    const std::optional<QString> server = json::text(answer, "server");
    const std::optional<bool> enabled = json::boolean(answer, "enabled");
    const std::optional<qint64> version = json::integer(answer, "version");
    if (!server || !enabled || !version) {
        throw ApiFailure(QStringLiteral("invalid_response"));
    }
    return { *server, *enabled, *version };
}

// Bodies are made outside the coroutines: GCC 12 mishandles braced JSON in a coroutine frame.
Json passwordBody(const QString &password)
{
    Json body = Json::object();
    body["password"] = json::toStd(password);
    return body;
}

// The version read goes back, so that the server refuses a save over a newer route.
Json routeBody(const QString &server, bool enabled, qint64 version)
{
    Json body = Json::object();
    body["server"] = json::toStd(server);
    body["enabled"] = enabled;
    body["expected_version"] = version;
    return body;
}

} // namespace

OfficeDirectorySettingsController::OfficeDirectorySettingsController(PageContext context, QObject *parent)
    : PageController(std::move(context), parent)
{
}

bool OfficeDirectorySettingsController::asksPassword() const
{
    return context().session().role() != QLatin1String("PLATFORM_OWNER");
}

bool OfficeDirectorySettingsController::canSave(const QString &number) const
{
    return !busy_ && loadedNumber_ == number.trimmed();
}

void OfficeDirectorySettingsController::numberEdited()
{
    if (loadedNumber_) {
        loadedNumber_.reset();
        Q_EMIT changed();
    }
}

void OfficeDirectorySettingsController::setEnabled(bool enabled)
{
    enabled_ = enabled;
}

void OfficeDirectorySettingsController::setBusy(bool busy)
{
    busy_ = busy;
    Q_EMIT changed();
}

void OfficeDirectorySettingsController::load(const QString &number)
{
    if (!busy_) {
        run(loadNow(number.trimmed()));
    }
}

void OfficeDirectorySettingsController::save(
    const QString &number, const QString &server, const QString &password)
{
    if (canSave(number)) {
        run(saveNow(*loadedNumber_, server.trimmed(), password), [this](const ApiFailure &) {
            message_ = QString::fromUtf8(saveFailure);
            Q_EMIT passwordSpent();
            setBusy(false);
        });
    }
}

Task<> OfficeDirectorySettingsController::loadNow(QString number)
{
    setBusy(true);
    co_await read(std::move(number));
    setBusy(false);
}

Task<> OfficeDirectorySettingsController::read(QString number)
{
    try {
        ApiClient::GetOptions options;
        options.abort = abortSignal();
        Json answer = co_await context().api().get(routePath(number), std::move(options));
        const Route route = routeOf(answer);
        enabled_ = route.enabled;
        version_ = route.version;
        loadedNumber_ = number;
        message_.reset();
        Q_EMIT serverLoaded(route.server);
    } catch (const ApiFailure &) {
        message_ = QString::fromUtf8(loadFailure);
    }
    Q_EMIT changed();
}

Task<> OfficeDirectorySettingsController::saveNow(QString number, QString server, QString password)
{
    setBusy(true);
    if (asksPassword()) {
        ApiClient::WriteOptions check;
        check.abort = abortSignal();
        Json proof = passwordBody(password);
        co_await context().api().post(QStringLiteral("/auth/reauth"), std::move(proof), std::move(check));
    }
    password.clear();
    Q_EMIT passwordSpent();
    ApiClient::WriteOptions write;
    write.abort = abortSignal();
    Json body = routeBody(server, enabled_, version_);
    co_await context().api().put(routePath(number), std::move(body), std::move(write));
    co_await read(number);
    // The reload cleared the message; the save's outcome is what the owner reads.
    message_ = QString::fromUtf8(saved);
    Q_EMIT passwordSpent();
    setBusy(false);
}

OfficeDirectorySettings::OfficeDirectorySettings(const PageContext &context, QWidget *parent)
    : QWidget(parent)
    , controller_(new OfficeDirectorySettingsController(context, this))
{
    setObjectName(QStringLiteral("office-directory-settings"));
    setWindowTitle(QString::fromUtf8("اتصال المكاتب من أي شبكة"));
    // The page's texts are Arabic in both faces, and read so.
    setLayoutDirection(Qt::RightToLeft);
    QVBoxLayout *column = scrollingColumn(this);

    column->addWidget(
        plainLabel(QString::fromUtf8("الدليل يحدد عنوان خادم المكتب من رقمه فقط؛ لا يستقبل كلمات المرور "
                                     "ولا يعتمد الأجهزة. يحتاج HTTPS مستضافًا وضبط عنوان الدليل عند "
                                     "بناء التطبيق."),
            this, "office-directory-note"));

    const auto field = [&](const char *label, const char *name) {
        column->addWidget(plainLabel(QString::fromUtf8(label), this));
        auto *edit = new QLineEdit(this);
        edit->setObjectName(QLatin1String(name));
        column->addWidget(edit);
        return edit;
    };
    number_ = field("رقم المكتب", "office-directory-number");
    // Numbers and addresses read left to right inside the Arabic page.
    number_->setLayoutDirection(Qt::LeftToRight);
    load_ = new QPushButton(QString::fromUtf8("تحميل إعداد المكتب"), this);
    load_->setObjectName(QStringLiteral("office-directory-load"));
    column->addWidget(load_);
    server_ = field("عنوان HTTPS الخارجي للمكتب", "office-directory-server");
    server_->setLayoutDirection(Qt::LeftToRight);
    server_->setInputMethodHints(Qt::ImhUrlCharactersOnly | Qt::ImhNoAutoUppercase);
    enabled_ = new QCheckBox(QString::fromUtf8("إتاحة العثور على المكتب"), this);
    enabled_->setObjectName(QStringLiteral("office-directory-enabled"));
    enabled_->setChecked(controller_->enabled());
    column->addWidget(enabled_);
    if (controller_->asksPassword()) {
        password_ = field("كلمة مرور مالك المنصة لتأكيد الحفظ", "office-directory-password");
        password_->setEchoMode(QLineEdit::Password);
        password_->setInputMethodHints(
            Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase);
    }
    save_ = new QPushButton(QString::fromUtf8("حفظ"), this);
    save_->setObjectName(QStringLiteral("office-directory-save"));
    column->addWidget(save_);
    busy_ = busyBar(this, { .name = "office-directory-busy" });
    column->addWidget(busy_);
    message_ = plainLabel(QString(), this, "office-directory-message");
    column->addWidget(message_);
    column->addStretch(1);

    connect(number_, &QLineEdit::textChanged, controller_, &OfficeDirectorySettingsController::numberEdited);
    connect(load_, &QPushButton::clicked, this, [this] { controller_->load(number_->text()); });
    connect(enabled_, &QCheckBox::toggled, controller_, &OfficeDirectorySettingsController::setEnabled);
    connect(save_, &QPushButton::clicked, this, [this] {
        controller_->save(number_->text(), server_->text(), password_ ? password_->text() : QString());
    });
    connect(controller_, &OfficeDirectorySettingsController::serverLoaded, server_, &QLineEdit::setText);
    connect(controller_, &OfficeDirectorySettingsController::passwordSpent, this, [this] {
        if (password_) {
            password_->clear();
        }
    });
    connect(controller_, &PageController::changed, this, &OfficeDirectorySettings::refresh);
    refresh();
}

void OfficeDirectorySettings::refresh()
{
    const bool busy = controller_->busy();
    load_->setEnabled(!busy);
    enabled_->setEnabled(!busy);
    {
        const QSignalBlocker quiet(enabled_);
        enabled_->setChecked(controller_->enabled());
    }
    save_->setEnabled(controller_->canSave(number_->text()));
    busy_->setVisible(busy);
    message_->setText(controller_->message().value_or(QString()));
    message_->setVisible(controller_->message().has_value());
}

} // namespace rarade

#include "moc_office_directory_settings.cpp"
