/*
 * Routes an entry to one of three readers, testing in a fixed order: match scope first, then a
 * stored file's hash, then plain text as the fallback. The first two run as tasks on the page
 * controller, while the text dialog is opened directly and manages its own lifetime.
 */
#include "app/library/library_reading.h"

#include "app/library/collected_text_dialog.h"
#include "app/library/library_flows.h"
#include "app/library/library_pdf.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/page/navigator.h"

#include <nlohmann/json.hpp>

namespace rarade::library {

namespace {

// Entry and options are taken by value because the coroutine outlives the call to readEntry, whose
// default options are a temporary.
Task<> openOriginal(PageController *owner, Json entry, LibraryReadOptions options)
{
    Task<> showing = showLibraryPdf(*owner, std::move(entry), options.desktop);
    const bool failed = co_await endsInFailure(std::move(showing));
    // The failure becomes a notice only while the page is shown, as the notice is placed over its
    // host.
    if (failed && owner->shown()) {
        owner->context().notice(owner->host(),
            inlineText(owner->context().isArabic(), "تعذر فتح الأصل الكامل. أعد المحاولة.",
                "Could not open the complete original. Please retry."));
    }
}

} // namespace

bool opensAsUnit(const Json &entry)
{
    const QString scope = json::textOr(entry, "match_scope");
    return scope == u"complete_judgment" || scope == u"complete_article" || scope == u"source_article_pages"
        || scope == u"source_passage";
}

void readEntry(PageController &owner, const Json &entry, const LibraryReadOptions &options)
{
    // This test must stay first: an entry with both a unit scope and "file_sha256" opens in the
    // unit reader, not as a PDF.
    if (opensAsUnit(entry)) {
        PageArgs args = Json::object();
        args["entry"] = entry;
        owner.run(untilPopped(owner.context().navigator().pushNamed(
                      QStringLiteral("ZezivUnitPage"), std::move(args))),
            [](const Error &) {});
        return;
    }
    if (json::contains(entry, "file_sha256")) {
        // The error handler is empty because openOriginal has already turned a failed opening into
        // its notice.
        owner.run(openOriginal(&owner, entry, options), [](const Error &) {});
        return;
    }
    showTextDialog(owner, entry, options);
}

CollectedTextDialog *showTextDialog(
    PageController &owner, const Json &entry, const LibraryReadOptions &options)
{
    auto *dialog = new CollectedTextDialog(owner.context(), entry, options, owner.host());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    return dialog;
}

} // namespace rarade::library
