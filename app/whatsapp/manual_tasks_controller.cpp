/*
 * Keeps the list of reminders to send by hand and runs the steps of sending one. A timer, a change
 * of identity and the refresh button reload the list; generation_ makes an older answer give way
 * to a newer one. A send reserves the task on the server, shows the claim in a dialog and then
 * reloads. In that dialog the user opens the chat, confirms, releases, or closes it and keeps the
 * reservation. Server, office and user are noted before the waits and compared after them, so an
 * answer meant for one identity is not shown under another.
 */
#include "app/whatsapp/manual_tasks_controller.h"

#include "app/core/display_text.h"
#include "app/net/api/api.h"
#include "app/net/api/api_client.h"
#include "app/net/session/app_session.h"
#include "app/ui/form_labels.h"
#include "app/ui/kit/ask_dialog.h"
#include "app/ui/kit/bidi_text.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/page/record_list_model.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QPushButton>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

Q_LOGGING_CATEGORY(lcWhatsApp, "rarade.whatsapp", QtWarningMsg)

namespace rarade {

namespace {

const QString listPath = QStringLiteral("/channels/whatsapp/assistant/manual/tasks");

// The comparison with true turns an absent value into false, so a record without the field reads
// as "not mine" or "not expired".
bool flag(const Json &record, std::string_view key)
{
    return json::boolean(record, key) == true;
}

QString shownText(const Json &record, std::string_view key)
{
    return withoutHiddenMarks(forms::textForm(json::find(record, key)));
}

// Someone else holds the reservation.
bool heldByOther(const Json &task)
{
    return json::textOr(task, "status") == QLatin1String("manual_claimed") && !flag(task, "claimed_by_me");
}

// Push buttons in a QDialog are auto-default unless told otherwise, and Enter would then press one
// of them. With this off, Enter does not release or confirm by accident.
QPushButton *dialogButton(QWidget *parent, const char *name, const QString &text)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    button->setAutoDefault(false);
    return button;
}

// The send dialog: modal, so clicks beside it go nowhere; Escape and the window's close button reject
// it, which keeps the reservation.
QDialog *makeSendDialog(QWidget *host, const PageContext &context, const Json &claim)
{
    // The object names given below are also how workClaim finds the buttons to connect; a renamed
    // button has to be renamed there as well. Just "manual-keep" is connected here.
    const bool ar = context.isArabic();
    auto *dialog = new QDialog(host);
    dialog->setObjectName(QStringLiteral("manual-send-dialog"));
    // The dialog deletes itself once closed, so code that waits while it is open has to expect it
    // to be gone afterwards.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setModal(true);
    dialog->setLayoutDirection(context.direction());
    dialog->setWindowTitle(inlineText(ar, "تذكير جاهز للإرسال", "Reminder ready to send"));
    auto *column = new QVBoxLayout(dialog);
    const auto label = [&](const char *name, const QString &text) {
        auto *shown = new QLabel(text, dialog);
        shown->setObjectName(QLatin1String(name));
        shown->setTextFormat(Qt::PlainText);
        shown->setWordWrap(true);
        column->addWidget(shown);
        return shown;
    };
    label("manual-recipient",
        shownText(claim, "client_name")
            + QStringLiteral(" · ")
            // A number keeps its own order inside a right-to-left line.
            + isolatedLeftToRight(shownText(claim, "phone")));
    // Unlike the recipient line, the body does not pass through withoutHiddenMarks: what the user
    // selects and copies is the text as the claim holds it.
    QLabel *body = label("manual-body", forms::textForm(json::find(claim, "body")));
    body->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    label("manual-warning",
        inlineText(ar, "تحقق من حساب المكتب والمستلم، واضغط إرسال داخل واتساب. فتح المحادثة لا يثبت الإرسال.",
            "Check the office account and recipient, then press Send in WhatsApp. Opening the chat does not "
            "prove sending."));
    auto *actions = new QHBoxLayout();
    QPushButton *keep = dialogButton(dialog, "manual-keep", inlineText(ar, "متابعة لاحقاً", "Keep reserved"));
    QObject::connect(keep, &QPushButton::clicked, dialog, &QDialog::reject);
    actions->addWidget(keep);
    actions->addWidget(dialogButton(dialog, "manual-release", inlineText(ar, "تحرير الحجز", "Release")));
    actions->addStretch();
    actions->addWidget(dialogButton(dialog, "manual-open-chat", inlineText(ar, "فتح المحادثة", "Open chat")));
    actions->addWidget(
        dialogButton(dialog, "manual-confirm-sent", inlineText(ar, "تم الإرسال", "I sent it")));
    column->addLayout(actions);
    return dialog;
}

} // namespace

// identity() may be called among the initialisers because it reads the context held by the base
// class, which is complete by then.
ManualTasksController::ManualTasksController(
    PageContext context, bool compact, LinkOpener opener, QObject *parent)
    : PageController(std::move(context), parent)
    , compact_(compact)
    , opener_(std::move(opener))
    , identity_(identity())
{
    // The parameter context hides the method of that name and has already been moved from, hence
    // this-> here and below.
    const bool ar = this->context().isArabic();
    // The first list holds the texts of a row, the second the plain values that a card decides by.
    // For the user's own task with client X and case 17 the heading is "Reminder for you · X ·
    // 17"; for a colleague's it is "X · 17".
    tasks_ = new RecordListModel(
        {
            { .key = "id",
                .format
                = [](const Json &task) -> QVariant { return forms::textForm(json::find(task, "id")); } },
            { .key = "heading",
                .format = [ar](const Json &task) -> QVariant {
                    const QString mine = flag(task, "is_mine")
                        ? inlineText(ar, "تذكير لك · ", "Reminder for you · ")
                        : QString();
                    return mine + shownText(task, "client_name") + QStringLiteral(" · ")
                        + shownText(task, "case_number");
                } },
            { .key = "lawyer",
                .format = [ar](const Json &task) -> QVariant {
                    return inlineText(ar, "المحامي المختص", "Assigned lawyer") + QStringLiteral(": ")
                        + shownText(task, "assigned_lawyer_name");
                } },
            { .key = "body", .format = [](const Json &task) -> QVariant { return shownText(task, "body"); } },
            { .key = "holder",
                .format = [ar](const Json &task) -> QVariant {
                    return inlineText(ar, "يعالجها", "Being handled by") + QStringLiteral(": ")
                        + shownText(task, "claimed_by");
                } },
        },
        {
            { "mine", [](const Json &task) -> QVariant { return flag(task, "is_mine"); } },
            { "heldByOther", [](const Json &task) -> QVariant { return heldByOther(task); } },
            { "stale", [](const Json &task) -> QVariant { return flag(task, "claim_expired"); } },
            { "sendLabel",
                [ar](const Json &task) -> QVariant {
                    return flag(task, "claimed_by_me")
                        ? inlineText(ar, "متابعة الإرسال", "Continue sending")
                        : inlineText(ar, "معاينة وإرسال يدوي", "Preview and send manually");
                } },
        },
        this->context().strings(), this);
    // The session may report changes that leave server, office and user as they are;
    // identityChanged sorts those out.
    connect(&this->context().session(), &AppSession::changed, this, [this] { identityChanged(); });
    load();
    arm();
}

// Joins server, office and user into one comparable text, so a change in one of the three makes
// the whole differ. It is read live, so a flow notices a switch without waiting for the signal.
QString ManualTasksController::identity() const
{
    const ApiClient &api = context().api();
    return api.server() + QLatin1Char('|') + api.office() + QLatin1Char('|') + context().session().userId();
}

// With a compact limit of four, six tasks give 4 cards and more() is true; with exactly four tasks
// more() is false.
int ManualTasksController::cards() const
{
    return std::min(tasks_->rowCount(), compact_ ? compactCards : fullCards);
}

// The full form answers false whatever the row count.
bool ManualTasksController::more() const
{
    return compact_ && tasks_->rowCount() > compactCards;
}

bool ManualTasksController::mayWrite() const
{
    return context().can(QStringLiteral("messages.write"));
}

bool ManualTasksController::mayRecover() const
{
    const QString role = context().session().role();
    return role == QLatin1String("OFFICE_OWNER") || role == QLatin1String("PLATFORM_OWNER");
}

// Each run arms the next one, which keeps the refresh going. The interval counts from the start of
// a load and not from its answer, so a slow load can still be under way when the next begins;
// generation_ settles which one counts.
void ManualTasksController::arm()
{
    tick_ = context().timers().start(refreshEvery, [this] {
        load();
        arm();
    });
}

void ManualTasksController::identityChanged()
{
    const QString now = identity();
    if (now == identity_) {
        return;
    }
    identity_ = now;
    // Cleared and announced before the new load, so the former identity's tasks leave the screen
    // at once and not when an answer arrives.
    tasks_->clear();
    emit changed();
    load();
}

// Writes the code and the status, with 0 when the failure has no status, and leaves the task's
// contents out of the log.
void ManualTasksController::logFailure(const char *what, const ApiFailure &failure) const
{
    qCWarning(lcWhatsApp) << what << failure.code() << failure.status().value_or(0);
}

// The rows are left as they are: after a failed refresh the last known tasks stay visible under
// the error.
void ManualTasksController::loadFailed(const ApiFailure &failure)
{
    logFailure("manual tasks list", failure);
    loading_ = false;
    error_ = inlineText(context().isArabic(), "تعذر تحديث رسائل التذكير", "Could not refresh reminders");
    emit changed();
}

void ManualTasksController::load()
{
    // Loads may overlap; only the newest one's answer is shown.
    const quint64 generation = ++generation_;
    // loading_ is not raised here, so a periodic reload does not bring the busy bar back. A
    // failure of an outdated load is dropped like its answer would be: if load 6 started while 5
    // was out, 5 no longer equals generation_.
    run(read(generation), [this, generation](const ApiFailure &failure) {
        if (generation != generation_) {
            return;
        }
        loadFailed(failure);
    });
}

Task<> ManualTasksController::read(quint64 generation)
{
    const QString before = identity();
    ApiClient::GetOptions options;
    options.abort = abortSignal();
    const Json answer = co_await context().api().get(listPath, std::move(options));
    // Counts the answers that the check below drops, too.
    ++answers_;
    // Two separate reasons to drop an answer: it belongs to another identity, or a newer load has
    // been started.
    if (identity() != before || generation != generation_) {
        co_return;
    }
    std::vector<Json> items;
    // An answer without an "items" array counts as an empty list and not as a failure.
    if (const Json *list = json::find(answer, "items"); list && list->is_array()) {
        items = api::records(*list);
    }
    tasks_->reset(std::move(items));
    error_.reset();
    loading_ = false;
    emit changed();
}

// Id 17 with the action "claim" gives channels/whatsapp/assistant/manual/tasks/17/claim.
QString ManualTasksController::taskPath(const Json &task, const char *action) const
{
    // The id is one encoded segment: it cannot reach another resource.
    return api::path({ "channels/whatsapp/assistant/manual/tasks",
        api::Id { forms::textForm(json::find(task, "id")) }, action });
}

void ManualTasksController::send(int row)
{
    // The row comes from a button and is checked against the present list. busy_ lets one send run
    // at a time.
    if (busy_ || row < 0 || row >= tasks_->rowCount()) {
        return;
    }
    // The record goes into the coroutine by value, so a reload during the dialog can replace the
    // rows without touching the task being sent.
    run(sendFlow(tasks_->record(row)), [this](const Error &) {
        busy_ = false;
        emit changed();
    });
}

Task<> ManualTasksController::sendFlow(Json task)
{
    const QString before = identity();
    busy_ = true;
    emit changed();
    // Stays empty when the reservation fails; the dialog is then skipped but the list is still
    // reloaded. Working the claim happens outside the try block, so a failure there is not
    // reported as a failed reservation.
    std::optional<Json> claim;
    try {
        ApiClient::WriteOptions options;
        options.abort = abortSignal();
        Json answer
            = co_await context().api().post(taskPath(task, "claim"), Json::object(), std::move(options));
        claim = std::move(answer);
    } catch (const ApiFailure &failure) {
        logFailure("manual task claim", failure);
        if (identity() == before) {
            error_
                = inlineText(context().isArabic(), "تعذر حجز الرسالة؛ ربما يعالجها زميل أو تغيّرت بياناتها.",
                    "Could not reserve; a colleague may be handling it or its details changed.");
            emit changed();
        }
    }
    // If the page is no longer shown, no dialog opens and nothing is released: the reservation
    // stands and the task can be continued later from the list.
    if (claim && identity() == before && shown()) {
        co_await workClaim(task, std::move(*claim));
    }
    if (identity() != before) {
        co_return;
    }
    busy_ = false;
    emit changed();
    // A new generation outdates the loads begun earlier, whose answers may still show the task as
    // it was before the dialog.
    const quint64 generation = ++generation_;
    try {
        co_await read(generation);
    } catch (const ApiFailure &failure) {
        loadFailed(failure);
    }
}

Task<> ManualTasksController::workClaim(Json task, Json claim)
{
    QDialog *dialog = makeSendDialog(host(), context(), claim);
    // Kept for confirm(), which takes the dialog from here.
    dialog_ = dialog;
    const bool ar = context().isArabic();
    // The dialog is the context object of each connection, so the handlers go when it goes. Task
    // and claim are captured by copy because the clicks come after this setup has passed.
    connect(dialog->findChild<QPushButton *>(QStringLiteral("manual-release")), &QPushButton::clicked, dialog,
        [this, dialog, task, claim] {
            // The coroutine lambda captures nothing and takes its values as parameters: parameters
            // are copied into the coroutine's frame, while captures would stay in the temporary
            // lambda, which is gone by the time the request resumes. On failure the dialog stays
            // open with a notice.
            run(
                [](ManualTasksController *self, QDialog *dialog, QString path, Json claim) -> Task<> {
                    ApiClient::WriteOptions options;
                    options.abort = self->abortSignal();
                    Json body { { "claim_token", claim.value("claim_token", Json()) } };
                    co_await self->context().api().post(path, std::move(body), std::move(options));
                    dialog->accept();
                }(this, dialog, taskPath(task, "release"), claim),
                [this, dialog](const ApiFailure &failure) {
                    logFailure("manual task release", failure);
                    context().notice(dialog,
                        inlineText(context().isArabic(), "تعذر تحرير الحجز؛ حدّث القائمة",
                            "Could not release; refresh the list"));
                });
        });
    connect(dialog->findChild<QPushButton *>(QStringLiteral("manual-open-chat")), &QPushButton::clicked,
        dialog, [this, dialog, ar, claim] {
            // Opening the chat sends nothing to the server and leaves the dialog open, so the user
            // can come back to it and confirm.
            run(openPublicLink(json::textOr(claim, "url"), opener_), [this, dialog, ar](const Error &) {
                context().notice(dialog,
                    inlineText(ar, "تعذر فتح واتساب؛ لم تسجّل الرسالة كمرسلة",
                        "Could not open WhatsApp; not marked sent"));
            });
        });
    connect(dialog->findChild<QPushButton *>(QStringLiteral("manual-confirm-sent")), &QPushButton::clicked,
        dialog, [this, dialog, task, claim] {
            // A failed confirmation leaves the dialog open, and with it the chance to try again or
            // release.
            run(confirm(taskPath(task, "confirm"), claim), [this, dialog](const ApiFailure &failure) {
                logFailure("manual task confirm", failure);
                context().notice(dialog,
                    inlineText(context().isArabic(),
                        "لم يُحفظ التأكيد؛ ربما تغيّر الموعد أو المستلم. حدّث الرسالة.",
                        "Confirmation not saved; schedule or recipient may have changed. Refresh."));
            });
        });
    dialog->open();
    // sendFlow waits here through workClaim as long as the dialog is open, so busy_ stays set and
    // the reload comes after the user's decision. open() itself returns at once.
    co_await untilClosed(awaitDialog(dialog));
}

Task<> ManualTasksController::confirm(QString path, Json claim)
{
    // A QPointer turns null when the dialog is deleted, which can happen while the question or the
    // request below is waiting.
    QPointer<QDialog> dialog = dialog_;
    const QString before = identity();
    const bool ar = context().isArabic();
    Question question { .name = "manual-confirm-question",
        .title = inlineText(ar, "هل أرسلت الرسالة فعلياً؟", "Did you actually send the message?"),
        .text = inlineText(ar,
            "سيُسجّل تأكيدك باسمك ويُزال التذكير من قائمة زملائك. لا يمكن للتطبيق التحقق من تسليم واتساب.",
            "Your confirmation is attributed to you and removes the task for colleagues. The app cannot "
            "verify "
            "WhatsApp delivery."),
        .confirm = inlineText(ar, "نعم، أرسلتها", "Yes, I sent it"),
        .cancel = inlineText(ar, "لا", "No") };
    const bool yes = co_await untilClosed(askQuestion(dialog, context(), std::move(question)));
    // Time has passed since the click, so everything is checked again before the request: the
    // answer is yes, the send dialog still exists, the identity is the same and the page is shown.
    if (!yes || !dialog || identity() != before || !shown()) {
        co_return;
    }
    // Token and hash go back as the claim gave them; one that is missing is sent as null.
    Json body { { "claim_token", claim.value("claim_token", Json()) },
        { "preview_hash", claim.value("preview_hash", Json()) }, { "confirmed", true } };
    ApiClient::WriteOptions options;
    options.abort = abortSignal();
    co_await context().api().post(path, std::move(body), std::move(options));
    // Checked once more because the request was another wait. Accepting ends the wait in workClaim
    // and so leads to the reload; a failed request throws before this point.
    if (dialog) {
        dialog->accept();
    }
}

void ManualTasksController::recover(int row)
{
    if (busy_ || row < 0 || row >= tasks_->rowCount()) {
        return;
    }
    // On failure the rows stay and just the error text is added.
    run(recoverFlow(tasks_->record(row)), [this](const ApiFailure &failure) {
        logFailure("manual task recovery", failure);
        error_ = inlineText(context().isArabic(), "تعذر استعادة الحجز", "Could not recover reservation");
        emit changed();
    });
}

Task<> ManualTasksController::recoverFlow(Json task)
{
    const QString before = identity();
    const bool ar = context().isArabic();
    Question question { .name = "manual-recover-question",
        .title = inlineText(ar, "استعادة حجز قديم", "Recover stale reservation"),
        .text
        = inlineText(ar, "تأكد مع المحامي السابق أنه لم يرسل الرسالة قبل تحرير حجزه، لتجنب إرسالها مرتين.",
            "Check with the previous lawyer that it was not sent before releasing, to avoid duplicates."),
        .confirm = inlineText(ar, "تحققت، تحرير الحجز", "Checked, release"),
        .cancel = context().strings()(QStringLiteral("cancel")) };
    // The user is asked before anything is sent; a no, or a change of identity in the meantime,
    // ends the flow without a request.
    const bool yes = co_await untilClosed(askQuestion(host(), context(), std::move(question)));
    if (!yes || identity() != before) {
        co_return;
    }
    // recoveryToken stands where release and confirm send the claim's own token: the reservation
    // is another person's, and this flow has made no claim.
    Json body { { "claim_token", recoveryToken }, { "confirmed", true } };
    ApiClient::WriteOptions options;
    options.abort = abortSignal();
    co_await context().api().post(taskPath(task, "recover"), std::move(body), std::move(options));
    if (identity() == before) {
        // Raising generation_ first outdates a load already under way, whose answer could bring
        // the old reservation back.
        co_await read(++generation_);
    }
}

} // namespace rarade

#include "moc_manual_tasks_controller.cpp"
