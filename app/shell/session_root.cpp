#include "app/shell/session_root.h"

#include "app/net/api/api_client.h"
#include "app/net/session/app_session.h"
#include "app/shell/main_shell.h"
#include "app/shell/shell_pages.h"
#include "app/ui/not_in_this_build_page.h"

#include <QLabel>
#include <QVBoxLayout>

namespace rarade {

SessionRoot::SessionRoot(const PageContext &context, std::shared_ptr<const ShellPages> pages, QWidget *parent)
    : QWidget(parent)
    , context_(context)
    , pages_(pages ? std::move(pages) : std::make_shared<const ShellPages>())
    , office_(new QLabel(this))
    , user_(new QLabel(this))
{
    setObjectName(QStringLiteral("sessionRoot"));
    setLayoutDirection(context.direction());
    office_->setTextFormat(Qt::PlainText);
    user_->setTextFormat(Qt::PlainText);
    office_->setFont(context.theme().font(TextRole::titleLarge));
    user_->setFont(context.theme().font(TextRole::bodyLarge));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(office_);
    layout->addWidget(user_);
    connect(&context.session(), &AppSession::changed, this, [this] {
        const bool signedIn = context_.session().principal().has_value();
        if (signedIn != signedIn_) {
            display(signedIn);
        }
    });
    display(context.session().principal().has_value());
}

SessionRoot::~SessionRoot()
{
    // The shell goes before the registry and the context it was built on.
    delete shell_.data();
}

void SessionRoot::display(bool signedIn)
{
    signedIn_ = signedIn;
    auto *layout = static_cast<QVBoxLayout *>(this->layout());
    const Strings &strings = context_.strings();
    if (page_) {
        page_->hide();
        page_->deleteLater();
    }
    if (shell_) {
        shell_->hide();
        shell_->deleteLater();
    }
    office_->setText(
        strings(QStringLiteral("rootOfficeLabel")) + QStringLiteral(": ") + context_.api().office());
    // Signed out there is no user to name: no bare "User:" line.
    const std::optional<QString> name = json::text(context_.session().user(), "name");
    user_->setText(name && !name->isEmpty()
            ? strings(QStringLiteral("rootUserLabel")) + QStringLiteral(": ") + *name
            : QString());
    if (!signedIn) {
        office_->show();
        user_->setVisible(!user_->text().isEmpty());
        page_ = new NotInThisBuildPage(context_, this);
        layout->addWidget(page_, 1);
        return;
    }
    office_->hide();
    user_->hide();
    MainShellOptions options;
    options.clock = &context_.clock();
    options.timers = &context_.timers();
    options.theme = context_.theme();
    PageContext noticeContext = context_;
    options.notices
        = [noticeContext](QWidget *where, const QString &text) { noticeContext.notice(where, text); };
    // The interim root has one language switch and no palette of its own.
    options.onLanguage = [this] {
        context_ = context_.withStrings(Strings::forLanguage(!context_.isArabic()));
        window()->setLayoutDirection(context_.direction());
        setLayoutDirection(context_.direction());
        if (shell_) {
            shell_->setStrings(context_.strings());
        }
    };
    shell_ = new MainShell(context_.session(), context_.strings(), *pages_, std::move(options), this);
    layout->addWidget(shell_, 1);
}

QString SessionRoot::officeText() const
{
    return office_->text();
}

QString SessionRoot::userText() const
{
    return user_->text();
}

} // namespace rarade

#include "moc_session_root.cpp"
