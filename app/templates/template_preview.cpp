/*
 * Shows a filled template for approval either in a separate process or as a page on the current
 * navigator, and gives both ways the same boolean answer.
 */
#include "app/templates/template_preview.h"

#include "app/templates/template_preview_handover.h"
#include "app/templates/template_preview_window.h"
#include "app/ui/page/navigator.h"
#include "app/ui/page/page_context.h"

#include <nlohmann/json.hpp>

#include <QPointer>

#include <memory>

namespace rarade::templates {

namespace {

// A static inside the function is built at first use, so it does not depend on the initialization
// order of other files.
QString &previewProgram()
{
    static QString program;
    return program;
}

// The QPointer is null once the window is destroyed, so a late decision does nothing.
Task<> finishPreviewPage(QPointer<TemplatePreviewWindow> page, bool approve)
{
    if (page) {
        page->finish(Json(approve));
    }
    co_return;
}

// The window as a page over the current one; its decision closes it with the answer, and a page
// closed any other way answers false.
Task<bool> previewInWindow(const PageContext &context, Json record)
{
    auto page = std::make_shared<QPointer<TemplatePreviewWindow>>();
    // The callback needs the window's address before the window exists, so it shares a pointer
    // that is filled in right after construction.
    auto *window = new TemplatePreviewWindow(TemplatePreviewContent::of(record),
        [page](bool approve) { return finishPreviewPage(*page, approve); });
    *page = window;
    const Json answer = co_await context.pushPage(window->windowTitle(), window);
    // The type is tested first, since get<bool>() throws on a null or other non-boolean answer.
    co_return answer.is_boolean() && answer.get<bool>();
}

} // namespace

void setIndependentPreviewProgram(QString program)
{
    previewProgram() = std::move(program);
}

Task<bool> showAdaptiveTemplatePreview(const PageContext &context, Json record, TemplatePreviewPlace place)
{
    if (place == TemplatePreviewPlace::independentWindow) {
        IndependentPreviewOptions options;
        options.executable = previewProgram();
        co_return co_await openIndependentTemplatePreview(std::move(record), std::move(options));
    }
    co_return co_await previewInWindow(context, std::move(record));
}

} // namespace rarade::templates
