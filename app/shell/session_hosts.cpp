/*
 * Lays one child out without margins and asks for the session's Word autosave manager on the first
 * show event; later show events only reach the base class.
 */
#include "app/shell/session_hosts.h"

#include "app/net/session/app_session.h"
#include "app/offline/word_autosave.h"

#include <QVBoxLayout>

namespace rarade {

namespace {

void fill(QWidget *host, QWidget *child)
{
    auto *layout = new QVBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(child);
}

} // namespace

WordAutoSaveHost::WordAutoSaveHost(
    AppSession &session, OwnsPendingVersion ownsPendingVersion, QWidget *child, QWidget *parent)
    : QWidget(parent)
    , session_(session)
    , ownsPendingVersion_(std::move(ownsPendingVersion))
    , child_(child)
{
    fill(this, child);
}

void WordAutoSaveHost::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (made_) {
        return;
    }
    // Set before the manager is made, so a show event that arrives during the call below cannot
    // ask for it twice.
    made_ = true;
    offline::WordAutoSaveOptions options;
    options.ownsPendingVersion = ownsPendingVersion_;
    offline::wordAutoSaveFor(session_, std::move(options));
}

} // namespace rarade

#include "moc_session_hosts.cpp"
