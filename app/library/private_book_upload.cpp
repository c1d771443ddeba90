/*
 * Takes a PDF from the user to the server in one coroutine: pick, read, fill in the form, confirm
 * the rights, confirm the password, upload, then show the outcome. The book is not sent before
 * both confirmations are given. Between the steps the flow checks that the page is still shown,
 * and it ends without an error if it is not or if the user declined. Failures leave as exceptions
 * for the caller to handle.
 */
#include "app/library/private_book_upload.h"

#include "app/library/private_book_reading_page.h"
#include "app/library/private_password_check.h"
#include "app/net/api/api_client.h"
#include "app/offline/local_files_io.h"
#include "app/ui/forms/admin_form.h"
#include "app/ui/kit/ask_dialog.h"
#include "app/ui/kit/inline_text.h"

#include <nlohmann/json.hpp>

#include <QFileInfo>

namespace rarade::private_book {

namespace {

Task<std::vector<PickedFile>> pickPdf(QWidget *parent, bool arabic)
{
    return pickFilesOnDisk(parent, inlineText(arabic, "اختيار كتاب PDF", "Choose a PDF book"),
        QStringLiteral("PDF (*.pdf)"), false);
}

// The chosen file's bytes, its size read before them so that a large file is refused unread.
Task<QByteArray> bookBytes(PageController &page, PickedFile file)
{
    // A picked file without a path has to bring its bytes along. Missing, empty or oversized
    // content is refused, as is a reported size over the limit; an unreported size counts as 0 and
    // leaves the decision to the bytes themselves.
    if (file.path.isEmpty()) {
        if (!file.bytes || file.bytes->isEmpty() || file.bytes->size() > maxBytes
            || file.size.value_or(0) > maxBytes) {
            throw BookTooLarge();
        }
        co_return *file.bytes;
    }
    const QFileInfo info(file.path);
    if (!info.isFile() || info.size() == 0 || info.size() > maxBytes) {
        throw BookTooLarge();
    }
    // One byte past the limit tells a file that grew since it was measured.
    QByteArray bytes = co_await page.untilClosed(offline::readLocalFileUpTo(file.path, maxBytes));
    // Checked again because the file may have changed since it was measured: 20,000,000 bytes
    // still pass, 20,000,001 do not.
    if (bytes.isEmpty() || bytes.size() > maxBytes) {
        throw BookTooLarge();
    }
    co_return bytes;
}

} // namespace

QString proposedTitle(const QString &fileName)
{
    // "Labour Law.PDF" gives "Labour Law" and "a.pdf.pdf" gives "a.pdf"; the 4 is the length of
    // the suffix just tested.
    if (fileName.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) {
        return fileName.chopped(4);
    }
    return fileName;
}

// The page is held by reference across the waits, so it must outlive the task, while options is a
// copy that lives in the task itself.
Task<> uploadPrivateBook(PageController &page, PrivateLibraryOptions options, qint64 version)
{
    const PageContext &context = page.context();
    const bool arabic = context.isArabic();
    PrivateBookPicker picker = options.pickBook;
    if (!picker) {
        picker = [arabic](QWidget *parent) { return pickPdf(parent, arabic); };
    }
    std::vector<PickedFile> picked = co_await page.untilClosed(picker(page.host()));
    if (picked.empty() || !page.shown()) {
        co_return;
    }
    const PickedFile file = picked.front();
    QByteArray bytes = co_await bookBytes(page, file);
    if (!page.shown()) {
        co_return;
    }
    std::vector<AdminField> fields {
        { QStringLiteral("title"), context.text("عنوان الكتاب", "Book title"), false,
            proposedTitle(file.name) },
        { QStringLiteral("author"), context.text("اسم المؤلف", "Author"), false, QString() },
        { QStringLiteral("country"),
            context.text("الدولة: OM / SA / AE / QA / BH / KW", "Jurisdiction: OM / SA / AE / QA / BH / KW"),
            false, QStringLiteral("OM") },
    };
    auto values = co_await page.untilClosed(adminForm(
        page.host(), context.text("إضافة كتاب PDF خاص", "Add private PDF book"), std::move(fields), arabic));
    if (!values || !page.shown()) {
        co_return;
    }
    Question rights { .name = "private-book-rights",
        .title = context.text("حفظ الكتاب وفهرسته محليًا", "Retain and index locally"),
        .text
        = context.text("أؤكد أن لدي صلاحية حفظ هذا الكتاب وفهرسته. سيبقى خاصًا على القرص الخارجي ولن يُرسل إلى "
                       "خدمة ذكاء اصطناعي أو يُنشر تلقائيًا.",
            "I confirm permission to retain and index this book. It remains private on the external "
            "drive, without automatic publication or transmission to an AI service."),
        .confirm = context.text("تأكيد والمتابعة", "Confirm and continue"),
        .cancel = context.strings()(QStringLiteral("cancel")) };
    const bool allowed = co_await page.untilClosed(askQuestion(page.host(), context, std::move(rights)));
    if (!allowed || !page.shown()) {
        co_return;
    }
    const bool confirmed
        = co_await page.untilClosed(confirmOwner(options.confirmPassword, page.host(), context));
    if (!confirmed || !page.shown()) {
        co_return;
    }
    Json form = Json::object();
    for (const auto &[key, value] : *values) {
        form[json::toStd(key)] = json::toStd(value);
    }
    // Written after the form's values, so a field of the same name could not replace them. The
    // consent is a constant because this point is reached only once the rights question was
    // accepted.
    form["expected_version"] = version;
    form["rights_confirmed"] = true;
    ApiClient::UploadOptions upload;
    upload.path = QStringLiteral("/platform/private-library/books/upload");
    upload.abort = page.abortSignal();
    Json answer
        = co_await context.api().upload(file.name, std::move(bytes), std::move(form), std::move(upload));
    if (!page.shown()) {
        co_return;
    }
    const Json *item = json::find(answer, "item");
    if (!item || !item->is_object()) {
        throw FormatError("invalid_response");
    }
    const Json *analysis = json::find(*item, "book_analysis");
    // An item without an analysis is taken as a reference the library already held, so the user
    // gets a notice instead of a reader.
    if (!analysis || analysis->is_null()) {
        context.notice(page.host(),
            context.text("المرجع موجود مسبقًا وتم الاحتفاظ بالأصل دون تكراره.",
                "The reference already exists; the original was retained without duplication."));
        co_return;
    }
    const QString title = json::textOr(*item, "title");
    // The item is copied into the reader, which therefore does not depend on the answer held here.
    auto *reader = new PrivateBookReadingPage(context, *item);
    // Waiting for the reader to close holds back the caller's next step until the user has left
    // the book.
    Json closed = co_await page.untilClosed(context.pushPage(title, reader));
    (void)closed;
}

} // namespace rarade::private_book
