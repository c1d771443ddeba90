/*
 * Lays out the page where an employee pastes an invitation link, checks it and confirms the
 * office. Typing feeds the link to the controller, the check button runs inspect, and changed
 * brings the outcome back to refresh. The office card is shown only while the controller holds a
 * result, and confirming passes that result to finish.
 */
#include "app/office/office_join_link_page.h"

#include "app/core/display_text.h"
#include "app/office/office_join_link_controller.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/theme.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace rarade {

QString OfficeJoinLinkPage::title(bool arabic)
{
    return inlineText(arabic, "الانضمام إلى مكتب قائم", "Join an existing office");
}

OfficeJoinLinkPage::OfficeJoinLinkPage(const PageContext &context, QWidget *parent)
    : QWidget(parent)
    , controller_(new OfficeJoinLinkController(context, this))
{
    const bool arabic = context.isArabic();
    setObjectName(QStringLiteral("officeJoinLinkPage"));
    setLayoutDirection(context.direction());
    setWindowTitle(title(arabic));
    const Theme &theme = Theme::of(this);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    column->addWidget(
        plainLabel(inlineText(arabic,
                       "اطلب من صاحب المكتب رابط دعوة الجهاز. لا تحتاج لمعرفة عنوان الخادم أو رقم "
                       "المكتب.",
                       "Ask the office owner for your device invitation. No server address or office "
                       "ID needed."),
            std::nullopt, this, { .name = "intro" }));

    column->addWidget(
        plainLabel(inlineText(arabic, "رابط الدعوة", "Invitation link"), this, { .name = "linkLabel" }));
    link_ = new QPlainTextEdit(this);
    link_->setObjectName(QStringLiteral("invitationLink"));
    // A link reads left to right in either face.
    link_->setLayoutDirection(Qt::LeftToRight);
    // The hints steer on-screen keyboards and input methods; they do not filter what is pasted.
    link_->setInputMethodHints(Qt::ImhUrlCharactersOnly | Qt::ImhNoAutoUppercase | Qt::ImhNoPredictiveText);
    // Tab moves on to the check button instead of putting a tab character into the link.
    link_->setTabChangesFocus(true);
    const QFontMetrics metrics(link_->font());
    // Three lines of text, the document's margin above and below, and 4 pixels more. With a line
    // spacing of 16 and a margin of 4 that is 48 + 8 + 4 = 60.
    link_->setFixedHeight(metrics.lineSpacing() * 3 + 2 * int(link_->document()->documentMargin()) + 4);
    column->addWidget(link_);
    // The controller's copy follows the editor at each change, so inspect reads the text as it
    // stands at the click.
    connect(link_, &QPlainTextEdit::textChanged, controller_,
        [this] { controller_->setLink(link_->toPlainText()); });

    check_ = new QPushButton(inlineText(arabic, "التحقق من المكتب", "Check office"), this);
    check_->setObjectName(QStringLiteral("checkOffice"));
    setButtonVariant(check_, "filled");
    connect(check_, &QPushButton::clicked, controller_,
        [this] { controller_->run(controller_->inspect(), [](const AbortError &) {}); });
    column->addWidget(check_, 0, Qt::AlignLeading);

    error_ = errorLine(this, { .name = "error" });
    column->addWidget(error_);

    // The name, the address, the hint and the confirm button are children of one card, so a single
    // setVisible in refresh shows or hides them together.
    office_ = new PlainCard(this);
    office_->setObjectName(QStringLiteral("office"));
    auto *card = new QVBoxLayout(office_);
    card->setContentsMargins(20, 16, 20, 16);
    card->setSpacing(8);
    officeName_
        = plainLabel(QString(), theme.text[TextRole::headlineSmall], office_, { .name = "officeName" });
    card->addWidget(officeName_);
    // An address reads left to right by its own letters, at the reading start of the card.
    officeEmail_ = plainLabel(QString(), office_, { .name = "officeEmail" });
    card->addWidget(officeEmail_);
    card->addWidget(
        plainLabel(inlineText(arabic, "تأكد أن هذا اسم مكتبك. تسجيل الدخول يحتاج كلمة مرورك وموافقة المالك.",
                       "Verify this is your office. Your password and owner device approval are still "
                       "required."),
            std::nullopt, office_, { .name = "confirmHint" }));
    auto *confirm = new QPushButton(
        inlineText(arabic, "نعم، متابعة تسجيل الدخول", "Yes, continue to sign in"), office_);
    confirm->setObjectName(QStringLiteral("continueToSignIn"));
    setButtonVariant(confirm, "filled");
    connect(confirm, &QPushButton::clicked, this, [this] {
        // The result is optional and is looked at again at the click, since inspect empties it
        // when a new check starts.
        if (controller_->result()) {
            finish(*controller_->result());
        }
    });
    card->addWidget(confirm, 0, Qt::AlignLeading);
    column->addWidget(office_);
    column->addStretch(1);

    connect(controller_, &OfficeJoinLinkController::changed, this, &OfficeJoinLinkPage::refresh);
    // Puts the page in its first state: without an error or a result, both the error line and the
    // office card are hidden.
    refresh();
}

void OfficeJoinLinkPage::refresh()
{
    check_->setEnabled(!controller_->busy());
    error_->setText(controller_->error());
    error_->setVisible(!controller_->error().isEmpty());
    const std::optional<Json> &result = controller_->result();
    // inspect drops the old result and emits changed before it asks, so the card of an earlier
    // office disappears while the next link is being checked.
    office_->setVisible(result.has_value());
    if (result) {
        // The name comes from the office's answer, so it passes through cleanDisplayName before it
        // is drawn.
        officeName_->setText(cleanDisplayName(json::textOr(*result, "office_name")));
        officeEmail_->setText(json::textOr(*result, "email"));
    }
}

} // namespace rarade

#include "moc_office_join_link_page.cpp"
