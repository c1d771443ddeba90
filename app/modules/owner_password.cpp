/*
 * Asks the owner for a password in a small dialog and turns the answer into one yes or no that a
 * caller can await. The coroutine first looks for a recent authentication, then opens the dialog
 * on the caller's view, and posts the typed text only if the view and the signed-in account are
 * still the same afterwards. Each wait can outlast the view, so the view may be touched only after
 * the abort signal has been consulted.
 */
#include "app/modules/owner_password.h"

#include "app/net/api/api_client.h"
#include "app/net/session/app_session.h"
#include "app/net/session/recent_authentication.h"
#include "app/ui/kit/common_widgets.h"

#include <nlohmann/json.hpp>

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>
#include <optional>
#include <tuple>

namespace rarade {

OwnerPasswordDialog::OwnerPasswordDialog(const PageContext &context, QWidget *parent, OwnerPasswordLook look)
    : QDialog(parent)
{
    const bool arabic = context.isArabic();
    setObjectName(QStringLiteral("ownerPassword"));
    // The window title must be settled before the heading is built, because the heading copies
    // windowTitle(). Any role other than OFFICE_OWNER gets the platform owner's wording.
    if (look.title) {
        setWindowTitle(*look.title);
    } else {
        setWindowTitle(context.session().role() == QLatin1String("OFFICE_OWNER")
                ? inlineText(arabic, "تأكيد كلمة مرور مالك المكتب", "Confirm office owner password")
                : inlineText(arabic, "تأكيد كلمة مرور مالك المنصة", "Confirm platform owner password"));
    }
    setWindowDirection(this, context);
    auto *layout = new QVBoxLayout(this);
    if (look.heading) {
        auto *heading = new UserText(windowTitle(), TextStyle { .size = 15, .weight = 700 }, this);
        heading->setObjectName(QStringLiteral("heading"));
        heading->setTextFormat(Qt::PlainText);
        heading->setWordWrap(true);
        alignAtReadingStart(heading);
        layout->addWidget(heading);
    }
    field_ = new QLineEdit(this);
    field_->setObjectName(QStringLiteral("password"));
    field_->setEchoMode(QLineEdit::Password);
    field_->setInputMethodHints(
        Qt::ImhHiddenText | Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase | Qt::ImhSensitiveData);
    layout->addWidget(field_);
    auto *buttons = new QDialogButtonBox(this);
    auto *cancel
        = buttons->addButton(context.strings()(QStringLiteral("cancel")), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cancel"));
    auto *confirm = buttons->addButton(
        look.acceptText.value_or(inlineText(arabic, "تأكيد", "Confirm")), QDialogButtonBox::AcceptRole);
    confirm->setObjectName(QStringLiteral("confirm"));
    // As the default button it is pressed by Enter in the field, so both ways of accepting run the
    // same handler below.
    confirm->setDefault(true);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        // Copied before accept(), because accept() emits the dialog's accepted signal and a
        // listener reads typed() right there. After a cancel typed() stays empty.
        typed_ = field_->text();
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    field_->setFocus();
}

namespace owner_password {

namespace {

// Drops the watch on the view when the check ends, however it ends.
struct ViewWatch {
    QMetaObject::Connection connection;
    ~ViewWatch() { QObject::disconnect(connection); }
};

// A snapshot of who is signed in and where. make_tuple stores the values themselves, so a later
// change in the session shows up as a difference from an earlier snapshot.
auto accountOf(AppSession &session)
{
    const ApiClient &api = session.api();
    return std::make_tuple(api.server(), api.office(), api.token(), session.userId());
}

} // namespace

Task<bool> confirmDesignPassword(QWidget *view, PageContext context, bool fresh)
{
    if (!view) {
        co_return false;
    }
    AppSession &session = context.session();
    // Fires when the view goes.
    AbortSignal viewGone;
    const ViewWatch watch { QObject::connect(view, &QObject::destroyed, [viewGone] { viewGone.abort(); }) };
    if (!fresh) {
        std::optional<bool> recent;
        try {
            const bool found = co_await untilAborted(hasRecentAuthentication(session), viewGone);
            recent = found;
        } catch (const AbortError &) {
            // The view went while the session was asked: nobody is left to confirm.
        }
        // No value means the wait was aborted. Returning here keeps the isVisible() call below
        // from touching a destroyed view.
        if (!recent) {
            co_return false;
        }
        if (*recent) {
            co_return true;
        }
    }
    if (!view->isVisible()) {
        co_return false;
    }
    const auto before = accountOf(session);
    auto *dialog = new OwnerPasswordDialog(context, view);
    dialog->setModal(true);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Taken while the dialog closes: it is gone by the time the wait ends.
    auto typed = std::make_shared<QString>();
    QObject::connect(dialog, &QDialog::accepted, dialog, [dialog, typed] { *typed = dialog->typed(); });
    dialog->open();
    co_await awaitDialog(dialog);
    // A cancelled dialog and an accepted empty field both leave the text empty. The snapshot
    // includes the token, so even a new token for the same user gives false, and the password is
    // not sent under a changed sign-in.
    if (typed->isEmpty() || viewGone.aborted() || accountOf(session) != before) {
        co_return false;
    }
    const Json body { { "password", json::toStd(*typed) } };
    // A refused password leaves as an exception from this await, so true is reached only after the
    // post succeeds.
    co_await session.api().post(QStringLiteral("/auth/reauth"), body);
    co_return true;
}

} // namespace owner_password

} // namespace rarade

#include "moc_owner_password.cpp"
