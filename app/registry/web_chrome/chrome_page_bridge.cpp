/*
 * Runs the constructor's callback synchronously inside the page's post call; an empty callback
 * would throw std::bad_function_call.
 */
#include "app/registry/web_chrome/chrome_page_bridge.h"

namespace rarade {

ChromePageBridge::ChromePageBridge(std::function<void(const QString &)> onPost, QObject *parent)
    : QObject(parent)
    , onPost_(std::move(onPost))
{
}

void ChromePageBridge::post(const QString &text)
{
    onPost_(text);
}

} // namespace rarade

#include "moc_chrome_page_bridge.cpp"
