/*
 * Drives the private library's list: which entries show under the chosen kind and search text, how
 * a row reads, and the flows that add a reference, upload a book or open an entry. Adding and
 * uploading share the busy flag, so one excludes the other, and a completed one reloads the list
 * before the flag is cleared. Opening an entry or the collected library runs outside that flag.
 * Failed additions and uploads set an error text, while failures in opening are dropped.
 */
#include "app/library/private_library_controller.h"

#include "app/library/library_anchor.h"
#include "app/library/private_book_reading_page.h"
#include "app/library/private_book_upload.h"
#include "app/library/private_password_check.h"
#include "app/library/private_reference_dialog.h"
#include "app/net/api/api.h"
#include "app/net/api/api_client.h"
#include "app/ui/forms/admin_form.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/page/record_list_model.h"

#include <nlohmann/json.hpp>

namespace rarade {

namespace {

QString joined(const QStringList &parts, const QString &separator)
{
    return parts.join(separator);
}

// The constructor builds these once and the language is captured with them, so the row texts stay
// in the language the controller was made with.
std::vector<RowValueSpec> rowValues(bool arabic)
{
    return {
        { "title", [](const Json &entry) -> QVariant { return json::textOr(entry, "title"); } },
        { "judgment",
            [](const Json &entry) -> QVariant {
                return json::text(entry, "kind") == QStringLiteral("judgment");
            } },
        { "source",
            [](const Json &entry) -> QVariant {
                // Empty parts keep the separator: identifier "35" and date "2003" give "35 —
                // 2003", and without the date "35 — " remains.
                return joined({ json::textOr(entry, "identifier"), json::textOr(entry, "source_date") },
                    QStringLiteral(" — "));
            } },
        { "review",
            [arabic](const Json &entry) -> QVariant {
                // Anything but an explicit true counts as a mere link, a missing field included.
                const QString retention = json::boolean(entry, "text_available") == true
                    ? inlineText(arabic, "نص محفوظ", "Text retained")
                    : inlineText(arabic, "مرجع ورابط", "Reference link");
                return joined({ json::textOr(entry, "authority"), retention,
                                  inlineText(arabic, "بانتظار المراجعة", "Pending review") },
                    QStringLiteral(" • "));
            } },
    };
}

} // namespace

const QStringList &PrivateZezivLibraryController::kinds()
{
    // "all" is a filter and not a kind to look for in an entry; matches() skips the kind test for
    // it.
    static const QStringList all { QStringLiteral("all"), QStringLiteral("law"), QStringLiteral("judgment"),
        QStringLiteral("book"), QStringLiteral("research") };
    return all;
}

PrivateZezivLibraryController::PrivateZezivLibraryController(
    PageContext context, PrivateLibraryOptions options, QObject *parent)
    : PrivateListController(
        context, QStringLiteral("/platform/private-library"), rowValues(context.isArabic()), parent)
    , options_(std::move(options))
{
}

PrivateZezivLibraryController::~PrivateZezivLibraryController() = default;

bool PrivateZezivLibraryController::shows(const Json &entry) const
{
    return matches(entry, kind_, searchText());
}

// Both tests must pass. The three fields are joined with spaces into one text, so a search can run
// across their borders: title "Labour Law" with identifier "35/2003" is found by "Law 35". Letter
// case counts, so "law 35" does not find it, and an empty search lets every entry of the kind
// through.
bool PrivateZezivLibraryController::matches(const Json &entry, const QString &kind, const QString &search)
{
    if (kind != u"all" && json::text(entry, "kind") != kind) {
        return false;
    }
    const QString text = json::textOr(entry, "title") + u' ' + json::textOr(entry, "identifier") + u' '
        + json::textOr(entry, "notes");
    return text.contains(search, Qt::CaseSensitive);
}

QString PrivateZezivLibraryController::loadFailedText() const
{
    return inlineText(context().isArabic(), "تعذر فتح المكتبة الخاصة؛ تأكد من اتصال القرص الخارجي",
        "Could not open the private library; check that the external drive is connected");
}

QString PrivateZezivLibraryController::addFailedText() const
{
    return inlineText(context().isArabic(),
        "لم يُستورد المرجع. تحقق من البيانات والمصدر والقرص وكلمة المرور. لم يُنشر شيء.",
        "Reference was not imported. Check fields, source, drive and password. Nothing was published.");
}

QString PrivateZezivLibraryController::uploadFailedText() const
{
    return inlineText(context().isArabic(),
        "لم يكتمل رفع الكتاب. تحقق من PDF وحجمه والقرص وكلمة المرور وأعد المحاولة.",
        "Book upload did not complete. Check the PDF, size, external drive and password, then retry.");
}

void PrivateZezivLibraryController::setKindFilter(const QString &kind)
{
    if (kind == kind_) {
        return;
    }
    kind_ = kind;
    refilter();
}

// Announces the state on each call, even when the flag keeps its value. Callers that also set
// errorText_ do so first, so that the same signal shows both.
void PrivateZezivLibraryController::setBusy(bool busy)
{
    busy_ = busy;
    emit changed();
}

void PrivateZezivLibraryController::add(bool fetch)
{
    if (busy_) {
        return;
    }
    // An error leaves addFlow() before its own setBusy(false), so the flag must be cleared here or
    // later requests would be turned away. The error's details are not shown; the text names what
    // to check instead.
    run(addFlow(fetch), [this](const Error &) {
        errorText_ = addFailedText();
        setBusy(false);
    });
}

// Both ways of adding share this form; fetch chooses the heading and the path the form is posted
// to. Each early return clears the busy flag, and a new one must do so too.
Task<> PrivateZezivLibraryController::addFlow(bool fetch)
{
    const bool arabic = context().isArabic();
    // The form belongs to the flow: nothing else may start while it is open.
    setBusy(true);
    // The kind field proposes the active filter: under "book" it starts as "book", while "all"
    // falls back to "law".
    std::vector<AdminField> fields {
        { QStringLiteral("title"), context().text("العنوان", "Title"), false, QString() },
        { QStringLiteral("source_url"), context().text("الرابط الأصلي HTTPS", "Original HTTPS URL"), false,
            QString() },
        { QStringLiteral("identifier"),
            context().text(
                "رقم التشريع / الدعوى والسنة والمحكمة", "Instrument / case number, year and court"),
            false, QString() },
        { QStringLiteral("source_date"), context().text("تاريخ المصدر", "Source date"), false, QString() },
        { QStringLiteral("kind"),
            context().text(
                "النوع: law / judgment / book / research", "Kind: law / judgment / book / research"),
            false, kind_ == u"all" ? QStringLiteral("law") : kind_ },
        { QStringLiteral("authority"),
            context().text("الجهة: official / law_firm / publisher / academic / independent",
                "Authority: official / law_firm / publisher / academic / independent"),
            false, QStringLiteral("official") },
        { QStringLiteral("notes"),
            context().text("ملخص المرجع وملاحظات المراجعة", "Reference summary and review notes"), false,
            QString() },
    };
    const QString title = fetch ? context().text("استيراد مرجع رسمي خاص", "Import private official reference")
                                : context().text("إضافة مرجع خاص يدويًا", "Add private reference manually");
    auto values = co_await untilClosed(adminForm(host(), title, std::move(fields), arabic));
    if (!values || !shown()) {
        setBusy(false);
        co_return;
    }
    const bool confirmed = co_await untilClosed(confirmOwner(options_.confirmPassword, host(), context()));
    if (!confirmed || !shown()) {
        setBusy(false);
        co_return;
    }
    Json body = Json::object();
    // Read after the dialogs have closed, so the request carries the version known at sending.
    body["expected_version"] = version();
    for (const auto &[key, value] : *values) {
        body[json::toStd(key)] = json::toStd(value);
    }
    // Set after the form's values, so it holds whatever the form returned.
    body["country"] = "OM";
    ApiClient::WriteOptions options;
    options.abort = abortSignal();
    const QString path = fetch ? QStringLiteral("/platform/private-library/fetch")
                               : QStringLiteral("/platform/private-library/references");
    Json answer = co_await context().api().post(path, std::move(body), std::move(options));
    (void)answer;
    co_await load();
    setBusy(false);
}

void PrivateZezivLibraryController::uploadBook()
{
    if (busy_) {
        return;
    }
    // The flag stays set through the file choice, the dialogs and the new book's reader, until the
    // list has been reloaded.
    setBusy(true);
    run(uploadFlow(), [this](const Error &) {
        errorText_ = uploadFailedText();
        setBusy(false);
    });
}

Task<> PrivateZezivLibraryController::uploadFlow()
{
    // This also returns normally when the user stops halfway, so the list is reloaded in that case
    // as well.
    co_await private_book::uploadPrivateBook(*this, options_, version());
    co_await load();
    setBusy(false);
}

void PrivateZezivLibraryController::detail(int row)
{
    // The row counts within the list's current rows, and one outside them is ignored. The record
    // is handed over by value, so the open view does not depend on the list.
    if (row < 0 || row >= references().rowCount()) {
        return;
    }
    run(showDetail(references().record(row)), [](const Error &) {});
}

Task<> PrivateZezivLibraryController::showDetail(Json record)
{
    const Json *analysis = json::find(record, "book_analysis");
    if (analysis && !analysis->is_null()) {
        // The title is read first because the record is moved into the reader next, after which
        // the analysis pointer must not be used either.
        const QString title = json::textOr(record, "title");
        auto *reader = new PrivateBookReadingPage(context(), std::move(record));
        Json closed = co_await untilClosed(context().pushPage(title, reader));
        (void)closed;
        co_return;
    }
    auto *dialog = new PrivateReferenceDialog(context(), std::move(record), options_, host());
    // The dialog deletes itself on closing, so it must not be touched once the wait below is over.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    int result = co_await untilClosed(awaitDialog(dialog));
    (void)result;
}

void PrivateZezivLibraryController::openCollectedLibrary()
{
    run(pushCollectedLibrary(), [](const Error &) {});
}

Task<> PrivateZezivLibraryController::pushCollectedLibrary()
{
    library::CollectedLibraryOptions options;
    options.catalogue = options_.catalogue;
    auto *page = new library::CollectedLibraryPage(context(), std::move(options));
    const QString title = inlineText(
        context().isArabic(), "المكتبة المجمعة والبحث بالنص", "Collected library and text search");
    Json closed = co_await untilClosed(context().pushPage(title, page));
    (void)closed;
}

} // namespace rarade

#include "moc_private_library_controller.cpp"
