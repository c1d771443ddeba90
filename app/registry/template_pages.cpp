// The office's Word templates: the library, the draft editor, the manual Word templates and the
// template preview in a process of its own.
#include "app/registry/feature_pages.h"

// The pages' headers hold records by value.
#include <nlohmann/json.hpp>

#include "app/shell/shell_pages.h"
#include "app/templates/document_templates_page.h"
#include "app/templates/manual_word_templates_page.h"
#include "app/templates/template_draft_editor.h"
#include "app/templates/template_preview_handover.h"
#include "app/ui/page/page_context.h"

namespace rarade {

void registerTemplatePages(ShellPages &pages)
{
    // The Word template library: the "Existing templates" tab of the templates destination.
    pages.addPage(QStringLiteral("DocumentTemplatesPage"),
        [](const PageContext &context, const PageArgs &, QWidget *parent) -> QWidget * {
            return new templates::DocumentTemplatesPage(context, parent);
        });
    // The template draft editor: a new type's three templates or a new revision of one, pushed by
    // the library with {"type", "revision", "slot"} (each may be absent).
    pages.addPage(QStringLiteral("TemplateDraftEditor"),
        [](const PageContext &context, const PageArgs &args, QWidget *parent) -> QWidget * {
            auto member = [&args](std::string_view key) -> std::optional<Json> {
                const Json *value = json::find(args, key);
                return value && value->is_object() ? std::optional<Json>(*value) : std::nullopt;
            };
            return new templates::TemplateDraftEditor(
                context, member("type"), member("revision"), json::integer(args, "slot"), parent);
        });
    // The manual Word templates: the "Word templates" tab of the templates destination without a
    // case or a client; with "case_id", "client_id" or both, the page that copies one into a case.
    pages.addPage(QStringLiteral("ManualWordTemplatesPage"),
        [](const PageContext &context, const PageArgs &args, QWidget *parent) -> QWidget * {
            return new templates::ManualWordTemplatesPage(
                context, json::text(args, "case_id"), json::text(args, "client_id"), parent);
        });
    // The template preview in a second process: that process's start on the program's arguments.
    pages.setTemplatePreviewLaunch([](QStringList arguments, std::function<void(QWidget *)> show) {
        templates::TemplatePreviewLaunchOptions options;
        options.show = std::move(show);
        return templates::launchTemplatePreview(std::move(arguments), std::move(options));
    });
}

} // namespace rarade
