/*
 * Shows the proposed host as a row with an icon and two lines, and hides the row while there is
 * none. The first real show starts the controller, whose changed signal leads to redraw; redraw
 * takes the candidate, has its lines composed and puts them both in the labels and in the row's
 * accessible texts. The row's class exists so that an accessibility factory can recognise it and
 * give it the notification role.
 */
#include "app/office/host_candidate_notice.h"

#include "app/ui/kit/bidi_text.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/theme.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>
#include <QVBoxLayout>

namespace rarade {

namespace {

// The role is fixed when the interface is built, so a plain QWidget gets it through this subclass.
class NotificationAccessible : public QAccessibleWidget {
public:
    explicit NotificationAccessible(QWidget *row)
        : QAccessibleWidget(row, QAccessible::Notification)
    {
    }
};

QAccessibleInterface *rowAccessible(const QString &className, QObject *object)
{
    // The name comes from the meta object because it includes the namespace, as the name Qt passes
    // does. The widget check makes the cast below valid.
    if (className == QLatin1String(HostCandidateRow::staticMetaObject.className())
        && object->isWidgetType()) {
        return new NotificationAccessible(static_cast<QWidget *>(object));
    }
    // Null tells Qt that this factory does not serve the object, so others are tried.
    return nullptr;
}

} // namespace

HostCandidateRow::HostCandidateRow(QWidget *parent)
    : PlainCard(parent)
{
    // The factory serves the whole process, so the static's initializer installs it once, with the
    // first row built, however many rows follow.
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
    // No candidate has been read yet, so this hides the row before the notice is first shown.
    redraw();
}

void HostCandidateNotice::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A spontaneous show comes from the window system, as when a minimized window is restored.
    // Just a show made by the program starts the reads, so a notice that is never shown asks the
    // server nothing.
    if (!event->spontaneous()) {
        controller_->start();
    }
}

void HostCandidateNotice::redraw()
{
    const std::optional<Json> &candidate = controller_->candidate();
    // A layout gives a hidden widget no room, and with the outer margins at 0 the notice shrinks
    // to nothing.
    row_->setVisible(candidate.has_value());
    // The labels keep their last texts here, unseen, until a new candidate overwrites them before
    // the next paint.
    if (!candidate) {
        return;
    }
    const HostCandidateLines lines = hostCandidateLines(*candidate, arabic_);
    title_->setText(lines.title);
    details_->setText(lines.details);
    // The name change is what assistive technology announces for a live notice.
    row_->setAccessibleName(lines.title);
    // The drive's line goes into the description, which keeps the name as short as the title.
    row_->setAccessibleDescription(lines.details);
}

} // namespace rarade

#include "moc_host_candidate_notice.cpp"
