/*
 * Shows one of two pages in a stacked layout, the colleague picker or the current call's controls,
 * and keeps both in step with the controller found above the panel. findController() binds to that
 * controller, and from then on its changed signal leads to refresh(), which reads the contacts
 * again and sets the page, list, button and status line from them. The lasting choice is the
 * colleague's id in selected_, not the row, because rows move when the list is filled again.
 * filling_ tells the panel's own changes to the drop-down from the user's.
 */
#include "app/support_desk/intercom_panel.h"

#include "app/support_desk/intercom_call_controls.h"
#include "app/support_desk/intercom_controller.h"
#include "app/support_desk/intercom_host.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/reading_direction.h"
#include "app/ui/theme.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace rarade {

namespace {

// Draws a circle 8 pixels wide in a 10 pixel square; the spare pixel on each side leaves room for
// the smoothed edge.
QIcon dot(const QColor &colour)
{
    QPixmap pixmap(10, 10);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawEllipse(QRectF(1, 1, 8, 8));
    return QIcon(pixmap);
}

} // namespace

OfficeIntercomPanel::OfficeIntercomPanel(PageContext context, bool arabic, bool preview, QWidget *parent)
    : QWidget(parent)
    , context_(std::move(context))
    , arabic_(arabic)
    , preview_(preview)
    , stack_(new QStackedLayout)
    , picker_(new QWidget(this))
    , colleague_(new QComboBox(picker_))
    , call_(new QPushButton(inlineText(arabic, "اتصال داخلي", "Internal call"), picker_))
    , status_(new QLabel(picker_))
{
    setObjectName(QStringLiteral("OfficeIntercomPanel"));
    setLayoutDirection(readingDirection(arabic));
    const Theme &theme = Theme::of(this);
    colleague_->setObjectName(QStringLiteral("intercom-colleague"));
    colleague_->setPlaceholderText(
        inlineText(arabic, "اختر الزميل أو الشريك", "Choose a colleague or partner"));
    colleague_->setToolTip(colleague_->placeholderText());
    // The width is worked out from 12 characters and the icon, not from the longest name, so a
    // long name cannot widen the panel.
    colleague_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    colleague_->setMinimumContentsLength(12);
    call_->setObjectName(QStringLiteral("intercom-call"));
    call_->setIcon(glyphIcon(filledIcon("call"), 18, theme.scheme.primary));
    status_->setObjectName(QStringLiteral("intercom-status"));
    status_->setWordWrap(true);
    status_->setFont(theme.font(TextRole::bodySmall));
    QPalette grey = status_->palette();
    grey.setColor(QPalette::WindowText, theme.scheme.onSurfaceVariant);
    status_->setPalette(grey);

    auto *pickerLayout = new QVBoxLayout(picker_);
    pickerLayout->setContentsMargins(0, 0, 0, 0);
    pickerLayout->setSpacing(6);
    pickerLayout->addWidget(colleague_);
    pickerLayout->addWidget(call_);
    pickerLayout->addWidget(status_);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // stack_ is made without a parent and gets its owner here. The picker is the first page added,
    // so it is the current one until refresh() chooses.
    layout->addLayout(stack_);
    stack_->addWidget(picker_);

    connect(colleague_, &QComboBox::currentIndexChanged, this, [this](int row) {
        // Row -1 means nothing is chosen and empties selected_. Changes made under filling_ are
        // skipped, or refresh() would call itself through this signal.
        if (!filling_) {
            selected_ = row >= 0 ? colleague_->itemData(row).toString() : QString();
            refresh();
        }
    });
    connect(call_, &QPushButton::clicked, this, [this] {
        if (controller_ && !preview_) {
            controller_->dial(selected_);
        }
    });
    // Comes last because it ends in refresh(), which uses the stack and the picker's widgets.
    findController();
}

OfficeIntercomPanel::~OfficeIntercomPanel() = default;

// Qt sends ParentChange to the widget that was moved, not to its children. When an ancestor is
// placed under a host, this is where the panel finds out.
void OfficeIntercomPanel::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    findController();
}

bool OfficeIntercomPanel::event(QEvent *event)
{
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::ParentChange) {
        findController();
    }
    return handled;
}

// May be called any number of times: while the same controller is followed over a live connection,
// it just refreshes. Otherwise it drops the old connection, so that one controller at most drives
// the panel, and makes the controls anew. Without a host above, found is null and the picker stays
// with an empty list, or the samples in preview.
void OfficeIntercomPanel::findController()
{
    OfficeIntercomController *found = OfficeIntercomHost::of(this);
    if (found != controller_ || !following_) {
        disconnect(following_);
        controller_ = found;
        if (found) {
            following_
                = connect(found, &OfficeIntercomController::changed, this, &OfficeIntercomPanel::refresh);
        }
        // The controls were built for the previous controller and cannot be pointed at another, so
        // they go before new ones are made.
        if (controls_) {
            stack_->removeWidget(controls_);
            delete controls_;
            controls_ = nullptr;
        }
        if (found && !preview_) {
            controls_ = new OfficeIntercomCallControls(*found, arabic_, this);
            stack_->addWidget(controls_);
        }
    }
    refresh();
}

// The samples are two colleagues online and one offline, so the preview shows both dot colours.
// Without a controller the list is empty, not an error.
std::vector<IntercomContact> OfficeIntercomPanel::colleagues() const
{
    if (preview_) {
        return {
            IntercomContact { QStringLiteral("preview-one"),
                inlineText(arabic_, "سالم — الشريك", "Salim — Partner"), true },
            IntercomContact {
                QStringLiteral("preview-two"), inlineText(arabic_, "هدى — المحامية", "Huda — Lawyer"), true },
            IntercomContact { QStringLiteral("preview-three"),
                inlineText(arabic_, "مريم — السكرتارية", "Maryam — Secretary"), false },
        };
    }
    return controller_ ? controller_->contacts() : std::vector<IntercomContact> {};
}

// The first case that fits wins, so the order is the priority. If a call failed and the user then
// picks an offline colleague, the line tells of the offline colleague and not of the failure.
QString OfficeIntercomPanel::statusLine(const std::vector<IntercomContact> &colleagues) const
{
    const auto chosen = std::find_if(colleagues.begin(), colleagues.end(),
        [this](const IntercomContact &c) { return !selected_.isEmpty() && c.id == selected_; });
    const QString message = controller_ ? controller_->message() : QString();
    if (preview_) {
        return inlineText(arabic_, "معاينة وهمية — لن يبدأ اتصال", "Sample preview — no call is placed");
    }
    if (chosen != colleagues.end() && !chosen->online) {
        return inlineText(arabic_, "الزميل غير متصل حالياً. افتح البرنامج وسجل الدخول بحسابه على جهازه.",
            "Colleague offline. Open the app and sign in on their computer.");
    }
    // Tested before the online check, so the reason for a failed call stays visible even when the
    // controller is offline.
    if (message == u"call_failed" || message == u"connection_failed") {
        return inlineText(arabic_, "تعذر الاتصال. تحقق من الميكروفون والشبكة.",
            "Call failed. Check microphone and network.");
    }
    if (!controller_ || !controller_->online()) {
        return inlineText(
            arabic_, "الخدمة غير مفعّلة أو الخادم غير متصل", "Service disabled or server unavailable");
    }
    if (!colleagues.empty()) {
        return inlineText(
            arabic_, "صوت مباشر داخل المكتب • دون تسجيل", "Office-local live audio • not recorded");
    }
    return inlineText(arabic_, "لا يوجد زملاء آخرون في المكتب", "No other colleagues in this office");
}

// Safe to repeat: everything shown is worked out again from the controller and selected_. listed
// must stay alive to the end, since chosen points into it.
void OfficeIntercomPanel::refresh()
{
    const std::vector<IntercomContact> listed = colleagues();
    const auto chosen = std::find_if(listed.begin(), listed.end(),
        [this](const IntercomContact &c) { return !selected_.isEmpty() && c.id == selected_; });
    // A colleague who has left the list is forgotten; otherwise they would be selected again,
    // unasked, on coming back.
    if (chosen == listed.end()) {
        selected_.clear();
    }
    const bool showControls = !preview_ && controller_ && controller_->call() && controls_;
    stack_->setCurrentWidget(showControls ? static_cast<QWidget *>(controls_) : picker_);

    // With the same list only the row is set: the second of three contacts gives 1, and no choice
    // gives -1, which shows the placeholder. The count check refills the box if it ever differs
    // from shown_.
    if (listed == shown_ && colleague_->count() == int(listed.size())) {
        filling_ = true;
        colleague_->setCurrentIndex(int(chosen == listed.end() ? -1 : chosen - listed.begin()));
        filling_ = false;
    } else {
        fill(listed);
    }
    // The order matters: chosen is compared with the end before its online flag is read, and
    // controller_ is tested before it is used. The "preparing" message also keeps the button off.
    call_->setEnabled(!preview_ && controller_ && chosen != listed.end() && chosen->online
        && controller_->online() && controller_->message() != u"preparing");
    status_->setText(statusLine(listed));
}

// The list is filled again only when it changed, so a poll leaves an open drop-down as it is.
void OfficeIntercomPanel::fill(const std::vector<IntercomContact> &listed)
{
    // Kept for the next refresh(), which compares the new list with it.
    shown_ = listed;
    const Theme &theme = Theme::of(this);
    // clear() moves the current row to -1. Without the flag, that signal would empty selected_
    // before the loop below looks for it.
    filling_ = true;
    colleague_->clear();
    int current = -1;
    for (const IntercomContact &contact : listed) {
        colleague_->addItem(
            dot(contact.online ? theme.scheme.secondary : theme.scheme.outline), contact.name, contact.id);
        // The item just added is the last one, so its row is the count less one: 2 for the third
        // contact. If no id matches, current stays -1.
        if (contact.id == selected_) {
            current = colleague_->count() - 1;
        }
    }
    colleague_->setCurrentIndex(current);
    filling_ = false;
}

} // namespace rarade

#include "moc_intercom_panel.cpp"
