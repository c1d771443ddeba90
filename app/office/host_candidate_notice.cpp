#include "app/office/host_candidate_notice.h"

#include "app/core/display_text.h"
#include "app/net/api/api_client.h"
#include "app/ui/kit/bidi_text.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/theme.h"

#include <nlohmann/json.hpp>

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>
#include <QVBoxLayout>

namespace rarade {

namespace {

QString dash()
{
    return QStringLiteral("—");
}

// A text member of the record as it may be shown; empty when it is no text or only hidden marks.
QString shownText(const Json &record, const char *key)
{
    return cleanDisplayName(json::text(record, key).value_or(QString()));
}

class NotificationAccessible : public QAccessibleWidget {
public:
    explicit NotificationAccessible(QWidget *row)
        : QAccessibleWidget(row, QAccessible::Notification)
    {
    }
};

QAccessibleInterface *rowAccessible(const QString &className, QObject *object)
{
    if (className == QLatin1String(HostCandidateRow::staticMetaObject.className())
        && object->isWidgetType()) {
        return new NotificationAccessible(static_cast<QWidget *>(object));
    }
    return nullptr;
}

} // namespace

HostCandidateLines hostCandidateLines(const Json &candidate, bool arabic)
{
    const QString name = shownText(candidate, "name");
    QString who = shownText(candidate, "user_name");
    if (who.isEmpty()) {
        who = name;
    }
    const QString drive = shownText(candidate, "best_drive");
    QString gigabytes = dash();
    if (const Json *bytes = json::find(candidate, "available_bytes"); bytes && bytes->is_number()) {
        // Decimal gigabytes, as drives are sold.
        gigabytes = QString::number(bytes->get<double>() / 1e9, 'f', 1);
    }
    const QString shownWho = who.isEmpty() ? dash() : isolatedRun(who);
    const QString shownName = name.isEmpty() ? dash() : isolatedRun(name);
    const QString shownDrive = drive.isEmpty() ? dash() : isolatedLeftToRight(drive);
    if (arabic) {
        return { QStringLiteral("اختار النظام جهاز ") + shownWho
                + QStringLiteral(" ليكون الخادم الداخلي المقترح للمكتب"),
            shownName + QStringLiteral(" · القرص ") + shownDrive + QStringLiteral(" متاح عليه ")
                + QChar(0x200F) + gigabytes
                + QStringLiteral(" GB. التفعيل يتطلب اكتمال تهيئة الجهاز ومزامنته.") };
    }
    return { QStringLiteral("Selected local server candidate: ") + shownWho,
        shownName + QStringLiteral(" · Drive ") + shownDrive + QStringLiteral(" has ") + gigabytes
            + QStringLiteral(" GB free. Activation requires setup and synchronization.") };
}

HostCandidateController::HostCandidateController(PageContext context, QObject *parent)
    : PageController(std::move(context), parent)
{
}

void HostCandidateController::start()
{
    if (started_) {
        return;
    }
    started_ = true;
    refresh();
    arm();
}

void HostCandidateController::arm()
{
    timer_ = context().timers().start(refreshEvery, [this] {
        arm();
        refresh();
    });
}

void HostCandidateController::refresh()
{
    if (busy_) {
        return;
    }
    busy_ = true;
    run(read(), [this](const ApiFailure &) {
        // A stale choice must not stay: the notice goes until a later read succeeds.
        busy_ = false;
        candidate_.reset();
        emit changed();
    });
}

Task<> HostCandidateController::read()
{
    ApiClient::GetOptions options;
    options.abort = abortSignal();
    const Json answer = co_await context().api().get(QStringLiteral("/continuity/host-candidate"), options);
    const Json *candidate = json::find(answer, "candidate");
    if (!answer.is_object() || (candidate && !candidate->is_object() && !candidate->is_null())) {
        throw ApiFailure::invalidResponse();
    }
    if (candidate && candidate->is_object()) {
        candidate_ = *candidate;
    } else {
        candidate_.reset();
    }
    busy_ = false;
    emit changed();
}

HostCandidateRow::HostCandidateRow(QWidget *parent)
    : PlainCard(parent)
{
    static const bool announced = [] {
        QAccessible::installFactory(rowAccessible);
        return true;
    }();
    (void)announced;
}

HostCandidateNotice::HostCandidateNotice(const PageContext &context, bool arabic, QWidget *parent)
    : QWidget(parent)
    , arabic_(arabic)
    , controller_(new HostCandidateController(context, this))
{
    setObjectName(QStringLiteral("HostCandidateNotice"));
    // No margins of its own: without a candidate the notice is nothing at all.
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    row_ = new HostCandidateRow(this);
    row_->setObjectName(QStringLiteral("hostCandidate"));
    auto *line = new QHBoxLayout(row_);
    line->setContentsMargins(26, 14, 26, 22);
    line->setSpacing(14);
    const Theme &theme = Theme::of(this);
    line->addWidget(new GlyphIcon(filledIcon("dns"), 28, theme.scheme.primary, row_), 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    title_ = plainLabel(QString(), row_, { .name = "hostCandidateTitle", .role = TextRole::titleSmall });
    details_ = tintedLabel(
        QString(), Tint::muted, row_, { .name = "hostCandidateDetails", .role = TextRole::bodySmall });
    texts->addWidget(title_);
    texts->addWidget(details_);
    line->addLayout(texts, 1);
    outer->addWidget(row_);
    connect(controller_, &PageController::changed, this, &HostCandidateNotice::redraw);
    redraw();
}

void HostCandidateNotice::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous()) {
        controller_->start();
    }
}

void HostCandidateNotice::redraw()
{
    const std::optional<Json> &candidate = controller_->candidate();
    row_->setVisible(candidate.has_value());
    if (!candidate) {
        return;
    }
    const HostCandidateLines lines = hostCandidateLines(*candidate, arabic_);
    title_->setText(lines.title);
    details_->setText(lines.details);
    // The name change is what assistive technology announces for a live notice.
    row_->setAccessibleName(lines.title);
    row_->setAccessibleDescription(lines.details);
}

} // namespace rarade

#include "moc_host_candidate_notice.cpp"
