/*
 * Builds the context and forwards its calls, and gives the navigator its defaults for pushes it
 * cannot show. The constructor replaces a missing clock, timer source, theme or notice sink, so
 * these are used later without a check; the language and appearance switches may stay empty and
 * are tested at each call.
 */
#include "app/ui/page/page_context.h"

#include "app/net/session/app_session.h"
#include "app/ui/notices.h"
#include "app/ui/page/navigator.h"

#include <QWidget>

#include <nlohmann/json.hpp>

namespace rarade {

Task<Json> Navigator::pushPage(QString title, QWidget *page)
{
    Q_UNUSED(title);
    // The null answer is the same as for a page taken back, so a caller needs no separate case.
    delete page;
    co_return Json();
}

Task<Json> Navigator::pushNamed(QString page, PageArgs args)
{
    Q_UNUSED(page);
    Q_UNUSED(args);
    co_return Json();
}

Task<> untilPopped(Task<Json> push)
{
    co_await std::move(push);
}

PageContext::PageContext(AppSession &session, Strings strings, Navigator &navigator, Options options)
    : session_(&session)
    , strings_(std::move(strings))
    , navigator_(&navigator)
    , notices_(std::move(options.notices))
    , clock_(options.clock ? options.clock : &Clock::system())
    , timers_(options.timers ? options.timers : &TimerSource::system())
    , theme_(std::make_shared<const Theme>(options.theme ? std::move(*options.theme) : Theme::application()))
    , onLanguage_(std::move(options.onLanguage))
    , onAppearance_(std::move(options.onAppearance))
    , searchText_(std::move(options.searchText))
{
    if (!notices_) {
        // The sink captures this local pointer instead of the context: contexts are copied, and a
        // copied sink may outlive the one that made it.
        TimerSource *timers = timers_;
        notices_ = [timers](QWidget *where, const QString &text) {
            if (where) {
                NoticeBoard::of(where->window(), *timers)->show(text);
            }
        };
    }
}

ApiClient &PageContext::api() const
{
    return session_->api();
}

bool PageContext::can(const QString &permission) const
{
    return session_->can(permission);
}

void PageContext::notice(QWidget *where, const QString &text) const
{
    notices_(where, text);
}

void PageContext::switchLanguage() const
{
    if (onLanguage_) {
        onLanguage_();
    }
}

void PageContext::switchAppearance() const
{
    if (onAppearance_) {
        onAppearance_();
    }
}

Task<Json> PageContext::pushPage(QString title, QWidget *page) const
{
    return navigator_->pushPage(std::move(title), page);
}

PageContext PageContext::withStrings(Strings strings) const
{
    // The copy shares the session, navigator and theme with this context; only its texts and
    // direction change.
    PageContext copy = *this;
    copy.strings_ = std::move(strings);
    return copy;
}

void setWindowDirection(QWidget *window, const PageContext &context)
{
    window->setLayoutDirection(context.direction());
}

} // namespace rarade
