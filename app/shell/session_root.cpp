#include "app/shell/session_root.h"

#include "app/net/api/api_client.h"
#include "app/net/session/app_session.h"
#include "app/ui/not_in_this_build_page.h"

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
    office_->setTextFormat(Qt::PlainText);
    user_->setTextFormat(Qt::PlainText);
    office_->setText(
        strings(QStringLiteral("rootOfficeLabel")) + QStringLiteral(": ") + context.api().office());
    const Json user = context.session().user();
    user_->setText(strings(QStringLiteral("rootUserLabel")) + QStringLiteral(": ")
        + json::text(user, "name").value_or(QString()));
    office_->setFont(context.theme().font(TextRole::titleLarge));
    user_->setFont(context.theme().font(TextRole::bodyLarge));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(office_);
    layout->addWidget(user_);
    layout->addWidget(page_, 1);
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
