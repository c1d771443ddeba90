/*
 * Switches one window area between the application and a confirmation screen for a pairing link.
 * The controller takes links posted by officeQrLinks(), keeps the latest readable one as pending
 * and pairs only when the user confirms. The host follows through changed(): a pending link
 * removes the application widget and shows the screen, and once none is pending the widget is made
 * anew. The generation counter, raised by each successful pairing, tells the host that an existing
 * widget belongs to an earlier account state.
 */
#include "app/office/mobile_link_host.h"

#include "app/core/errors.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/theme.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace rarade {

namespace {

// One text for every cause: the user can only retry with a fresh code or cancel.
const QString pairingFailed
    = QStringLiteral("تعذر الربط. تحقق من الاتصال واستخدم رمز ربط حديثًا من تطبيق المكتب.");

} // namespace

MobileLinkController::MobileLinkController(
    AppSession &session, MobilePairingResolveOptions options, QObject *parent)
    : QObject(parent)
    , session_(session)
    , options_(std::move(options))
{
    // Qualified because this class has a connect() of its own, which hides the one of QObject.
    QObject::connect(&officeQrLinks(), &OfficeQrLinks::posted, this, &MobileLinkController::accept);
}

MobileLinkController::~MobileLinkController()
{
    // A pairing under way ends at its next await, before it reaches this object again.
    scope_.abortAll();
}

// Text that does not read as a pairing link changes nothing, not even a link already pending. A
// readable one replaces the pending link and clears the error of the previous attempt.
void MobileLinkController::accept(const QString &text)
{
    std::optional<MobilePairing> pairing = readMobilePairing(text);
    if (!pairing) {
        return;
    }
    pending_ = std::move(pairing);
    error_.clear();
    Q_EMIT changed();
}

void MobileLinkController::cancel()
{
    // Refused during a pairing, so its screen stays until the result is known.
    if (busy_ || !pending_) {
        return;
    }
    pending_.reset();
    error_.clear();
    Q_EMIT changed();
}

void MobileLinkController::connect()
{
    launch(this, connecting(), [](const AbortError &) {});
}

Task<> MobileLinkController::connecting()
{
    // Covers a repeated click and a click whose link is already gone; neither starts a second
    // pairing.
    if (!pending_ || busy_) {
        co_return;
    }
    // The link this pairing started with: a newer one may replace the pending one meanwhile.
    const MobilePairing pairing = *pending_;
    busy_ = true;
    error_.clear();
    Q_EMIT changed();
    const AbortSignal abort = scope_.signal();
    // A copy, since the call below consumes it; options_ stays whole for a retry.
    MobilePairingResolveOptions options = options_;
    options.abort = abort;
    bool paired = false;
    try {
        co_await resolveMobilePairing(session_, pairing, std::move(options));
        paired = true;
    } catch (const AbortError &) {
        // An abort is not a failed pairing: it passes on to the empty handler in connect() and
        // sets no error text.
        throw;
    } catch (const Error &failure) {
        qWarning("Phone pairing failed: %s", failure.what());
    }
    // Reads the local signal before any member is touched, because the destructor aborts the scope
    // and the object may be gone after the await.
    abort.throwIfAborted();
    busy_ = false;
    if (paired) {
        pending_.reset();
        // Raised only on success, so the host can tell a completed pairing from a cancelled one.
        // After a failure the link stays pending, which keeps the screen open and lets the confirm
        // button try again.
        ++generation_;
    } else {
        error_ = pairingFailed;
    }
    Q_EMIT changed();
}

// Keeps the function that makes the application widget, not a widget, because a new one is needed
// after each confirmation screen. The first is made by refresh() below.
MobileLinkHost::MobileLinkHost(
    AppSession &session, Child child, MobilePairingResolveOptions options, QWidget *parent)
    : QWidget(parent)
    , makeChild_(std::move(child))
    , controller_(new MobileLinkController(session, std::move(options), this))
{
    setObjectName(QStringLiteral("mobileLinkHost"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Queued: the screen's buttons are not deleted under their own click.
    QObject::connect(
        controller_, &MobileLinkController::changed, this, &MobileLinkHost::refresh, Qt::QueuedConnection);
    refresh();
}

void MobileLinkHost::refresh()
{
    const MobileLinkController &state = *controller_;
    if (state.pending()) {
        // The application below closes: its pages and their state go, the session stays.
        if (child_) {
            child_->hide();
            child_->deleteLater();
            child_ = nullptr;
        }
        // An existing screen is reused, so a second link or a failed attempt updates it in place.
        if (!screen_) {
            showConfirmation();
        }
        // These pointers lead into the confirmation screen and are used only in this branch, where
        // it is known to exist.
        error_->setText(state.error());
        error_->setVisible(!state.error().isEmpty());
        confirm_->setEnabled(!state.busy());
        cancel_->setEnabled(!state.busy());
        busy_->setVisible(state.busy());
        return;
    }
    if (screen_) {
        screen_->hide();
        screen_->deleteLater();
        screen_ = nullptr;
    }
    // Signals are queued, so a link accepted and cancelled before delivery is seen here as no
    // pending link with the generation unchanged, and the running application is kept. Had the
    // screen been shown, child_ would be null and a new widget would be made.
    if (child_ && childGeneration_ == state.generation()) {
        return;
    }
    if (child_) {
        child_->hide();
        child_->deleteLater();
    }
    childGeneration_ = state.generation();
    child_ = makeChild_(this);
    layout()->addWidget(child_);
    child_->show();
}

// Builds the screen and sets the pointers refresh() fills in right afterwards; the error text and
// the visibility of the bar are not set here.
void MobileLinkHost::showConfirmation()
{
    // A root of its own, without the application's navigation: Arabic only, right to left.
    auto *screen = new QWidget(this);
    screen->setObjectName(QStringLiteral("pairingConfirmation"));
    screen->setLayoutDirection(Qt::RightToLeft);
    Theme::set(screen, Theme::application());
    const Theme &theme = Theme::of(screen);
    auto *outer = new QVBoxLayout(screen);
    outer->setContentsMargins(24, 24, 24, 24);
    outer->addStretch(1);
    auto *box = new QWidget(screen);
    box->setMaximumWidth(560);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    QLabel *title = plainLabel(QStringLiteral("ربط الجهاز بحساب المكتب"), box, { .name = "title" });
    // A copy, so that size 22 applies to this title and the theme keeps its own value.
    TextStyle large = theme.text[TextRole::headlineSmall];
    large.size = 22;
    title->setFont(theme.font(large));
    title->setAlignment(Qt::AlignHCenter);
    column->addWidget(title);
    QLabel *explanation = plainLabel(QStringLiteral("تابع فقط إذا حصلت على الرمز من تطبيق مكتبك. سيُغلق "
                                                    "الحساب المفتوح حاليًا لتتمكن من تسجيل الدخول إلى "
                                                    "الحساب المرتبط بالرمز."),
        box, { .name = "explanation" });
    explanation->setAlignment(Qt::AlignHCenter);
    column->addWidget(explanation);
    error_ = errorLine(box, { .name = "error" });
    error_->setAlignment(Qt::AlignHCenter);
    column->addWidget(error_);
    busy_ = new QProgressBar(box);
    busy_->setObjectName(QStringLiteral("busy"));
    busy_->setRange(0, 0);
    busy_->setTextVisible(false);
    column->addWidget(busy_);
    confirm_ = new QPushButton(QStringLiteral("تأكيد المكتب ومتابعة الربط"), box);
    confirm_->setObjectName(QStringLiteral("confirm"));
    setButtonVariant(confirm_, "filled");
    column->addWidget(confirm_, 0, Qt::AlignHCenter);
    cancel_ = new QPushButton(QStringLiteral("إلغاء"), box);
    cancel_->setObjectName(QStringLiteral("cancel"));
    setButtonVariant(cancel_, "text");
    column->addWidget(cancel_, 0, Qt::AlignHCenter);
    QObject::connect(confirm_, &QPushButton::clicked, controller_, &MobileLinkController::connect);
    QObject::connect(cancel_, &QPushButton::clicked, controller_, &MobileLinkController::cancel);

    // Centred, and as wide as its column allows, so that the wrapped texts get the height they need.
    box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    // The box takes nearly all the width up to its limit of 560. In a row 1020 wide it gets 560
    // and the two stretches share the other 460, 230 on each side; in a row 360 wide it gets about
    // 353.
    row->addWidget(box, 100);
    row->addStretch(1);
    outer->addLayout(row);
    outer->addStretch(1);
    layout()->addWidget(screen);
    screen_ = screen;
}

} // namespace rarade

#include "moc_mobile_link_host.cpp"
