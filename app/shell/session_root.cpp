/*
 * Fills two labels and a page from the context once, in the constructor; the texts do not follow
 * later changes of the session, and the two text getters read them back from the labels.
 */
#include "app/shell/session_root.h"

#include "app/net/api/api_client.h"
#include "app/net/session/app_session.h"
#include "app/ui/page/not_in_this_build_page.h"

#include <QLabel>
#include <QVBoxLayout>

namespace rarade {

SessionRoot::SessionRoot(const PageContext &context, QWidget *parent)
    : QWidget(parent)
    , office_(new QLabel(this))
    , user_(new QLabel(this))
    , page_(new NotInThisBuildPage(context, this))
{
    setObjectName(QStringLiteral("sessionRoot"));
    setLayoutDirection(context.direction());
    const Strings &strings = context.strings();
    // Plain text keeps a name with markup characters in it from being laid out as rich text.
    office_->setTextFormat(Qt::PlainText);
    user_->setTextFormat(Qt::PlainText);
    office_->setText(
        strings(QStringLiteral("rootOfficeLabel")) + QStringLiteral(": ") + context.api().office());
    // Signed out there is no user to name: no bare "User:" line.
    const std::optional<QString> name = json::text(context.session().user(), "name");
    if (name && !name->isEmpty()) {
        user_->setText(strings(QStringLiteral("rootUserLabel")) + QStringLiteral(": ") + *name);
    } else {
        user_->hide();
    }
    office_->setFont(context.theme().font(TextRole::titleLarge));
    user_->setFont(context.theme().font(TextRole::bodyLarge));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(office_);
    layout->addWidget(user_);
    // The stretch gives the page the height that the two labels leave over.
    layout->addWidget(page_, 1);
}

QString SessionRoot::officeText() const
{
    return office_->text();
}

// Empty when the session had no name for the user, as the hidden label never got a text.
QString SessionRoot::userText() const
{
    return user_->text();
}

} // namespace rarade

#include "moc_session_root.cpp"
