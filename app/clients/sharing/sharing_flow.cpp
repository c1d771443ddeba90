/*
 * Runs the sharing of a document from the choice of a destination to the notice at the end. The
 * office destination first settles how to deliver: through the server it opens the office share
 * page and stops there, while the manual way joins the path used for email and the lawyer's
 * WhatsApp. That path loads the bytes, asks where to save a copy, writes it and opens the mail or
 * WhatsApp application. Dialogs report their answer as a result number, with 0 kept for dismissal.
 * The variants that start from a plain view wrap the same flows with a page controller supplied by
 * runOverView.
 */
#include "app/clients/sharing/sharing_flow.h"

#include "app/clients/sharing/share_destination_icon.h"
#include "app/net/api/api.h"
#include "app/net/api/api_client.h"
#include "app/offline/local_files_io.h"
#include "app/ui/form_labels.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/report_desktop.h"
#include "app/ui/page/view_flow.h"
#include "app/ui/reading_direction.h"
#include "app/ui/strings.h"
#include "app/ui/theme.h"

#include <QDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace rarade {

namespace {

// Returns the dialog unopened, holding just its heading. The caller adds its own widgets to the
// vertical layout, then opens the dialog and waits for its result. As it deletes itself on
// closing, it must not be touched after that wait.
QDialog *modalDialog(QWidget *page, bool arabic, const char *key, const QString &title)
{
    auto *dialog = new QDialog(page);
    dialog->setObjectName(QLatin1String(key));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setModal(true);
    dialog->setLayoutDirection(readingDirection(arabic));
    applyCompactWorkspace(dialog);
    dialog->setWindowTitle(title);
    auto *layout = new QVBoxLayout(dialog);
    auto *heading = new UserText(title, Theme::of(page).text[TextRole::titleMedium], dialog);
    alignAtReadingStart(heading);
    layout->addWidget(heading);
    return dialog;
}

// A button that closes the dialog with result.
QPushButton *closingButton(QDialog *dialog, const char *key, const QString &text, int result)
{
    auto *button = new QPushButton(text, dialog);
    button->setObjectName(QLatin1String(key));
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter would then press one
    // of them; here a choice needs a deliberate press.
    button->setAutoDefault(false);
    QObject::connect(button, &QPushButton::clicked, dialog, [dialog, result] { dialog->done(result); });
    return button;
}

// Cancel gives 0, the same number QDialog reports for Escape or the window's close button, so any
// way out other than Continue means no.
Task<bool> continueManually(QWidget *page, bool arabic)
{
    QDialog *dialog = modalDialog(page, arabic, "officeShareManual",
        inlineText(arabic, "المشاركة اليدوية من WhatsApp Business", "Manual WhatsApp Business sharing"));
    auto *text = new QLabel(
        inlineText(arabic,
            "تأكد أن حساب واتساب المرتبط على هذا الجهاز هو حساب المكتب. ستراجع المستلم وترفق النسخة "
            "وتضغط إرسال بنفسك؛ لن يُرسل RARADE الرسالة تلقائياً.",
            "Check that this device is linked to the office account. Review the recipient, attach "
            "the copy and send it yourself; RARADE will not send automatically."),
        dialog);
    text->setWordWrap(true);
    alignAtReadingStart(text);
    dialog->layout()->addWidget(text);
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(closingButton(
        dialog, "office-share-manual-cancel", Strings::forLanguage(arabic)(QStringLiteral("cancel")), 0));
    row->addWidget(closingButton(
        dialog, "office-share-manual-continue", inlineText(arabic, "متابعة يدوياً", "Continue manually"), 1));
    // QLayout itself has no addLayout. The cast holds because modalDialog gives each dialog a
    // QVBoxLayout, and it must change if that layout does.
    static_cast<QVBoxLayout *>(dialog->layout())->addLayout(row);
    dialog->open();
    const int result = co_await awaitDialog(dialog);
    co_return result == 1;
}

// The result numbers 1 and 2 stand for the two buttons and are mapped back below; dismissal gives
// 0 and so an empty answer.
Task<std::optional<OfficeWhatsAppDelivery>> chooseDelivery(QWidget *page, bool arabic)
{
    QDialog *dialog = modalDialog(page, arabic, "officeShareDelivery",
        inlineText(arabic, "كيف تريد مشاركة هذه الرسالة؟", "How should this message be shared?"));
    dialog->layout()->addWidget(closingButton(dialog, "office-share-business-app",
        inlineText(arabic, "WhatsApp Business · مراجعة وإرسال يدوي دون رسوم API",
            "WhatsApp Business · review and send manually, no API fee"),
        1));
    dialog->layout()->addWidget(closingButton(dialog, "office-share-meta-cloud",
        inlineText(arabic, "Meta · قالب بلغة الموكل، قد تُحتسب رسوم",
            "Meta · client-language template, charges may apply"),
        2));
    dialog->open();
    const int result = co_await awaitDialog(dialog);
    if (result == 1) {
        co_return OfficeWhatsAppDelivery::businessApp;
    }
    if (result == 2) {
        co_return OfficeWhatsAppDelivery::metaCloud;
    }
    co_return std::nullopt;
}

// The parameters are taken by value so that they live in the coroutine's frame; references to a
// caller's temporaries could dangle while the download is suspended.
Task<QByteArray> storedBytes(PageContext context, QString path, AbortSignal abort)
{
    ApiClient::DownloadOptions options { .abort = abort };
    co_return co_await context.api().download(std::move(path), std::move(options));
}

} // namespace

// Swaps each character that Windows forbids in file names for an underscore, one for one, so the
// length stays the same. "Draft 3/4: final?.pdf" becomes "Draft 3_4_ final_.pdf". A slash left in
// would be read as a folder separator; an empty name stays empty.
QString sharingCopyName(const QString &name)
{
    QString out = name;
    for (QChar &c : out) {
        if (QStringView(u"\\/:*?\"<>|").contains(c)) {
            c = u'_';
        }
    }
    return out;
}

Task<std::optional<ShareDestination>> chooseShareDestination(QWidget *page, bool arabic)
{
    QDialog *dialog = modalDialog(
        page, arabic, "shareDestinationSheet", inlineText(arabic, "المشاركة عبر", "Share using"));
    struct Row {
        ShareDestination destination;
        const char *key;
        const char *arabicTitle, *englishTitle, *arabicSubtitle, *englishSubtitle;
    };
    static const Row rows[] = {
        { ShareDestination::officeWhatsApp, "share-office-whatsapp", "واتساب المكتب", "Office WhatsApp",
            "من حساب المكتب المشترك", "From the shared office account" },
        { ShareDestination::lawyerWhatsApp, "share-lawyer-whatsapp", "واتساب المحامي", "Lawyer WhatsApp",
            "من تطبيق واتساب على جهاز المحامي", "From the lawyer’s WhatsApp app" },
        { ShareDestination::email, "share-email", "البريد الإلكتروني", "Email", "فتح رسالة بريد للمشاركة",
            "Open an email to share" },
    };
    for (const Row &row : rows) {
        // Adding 1 keeps 0 free for dismissal: the destination with value 0 closes with 1, and 1 -
        // 1 gives it back below. The order of the rows does not matter for this.
        QPushButton *button = closingButton(dialog, row.key, QString(), int(row.destination) + 1);
        button->setFlat(true);
        // The button's own text is empty and its size hint does not count the layout placed inside
        // it, so the height is set by hand to leave room for two lines.
        button->setMinimumHeight(56);
        auto *line = new QHBoxLayout(button);
        line->addWidget(new ShareDestinationIcon(row.destination, button));
        auto *texts = new QVBoxLayout;
        auto *title = new QLabel(inlineText(arabic, row.arabicTitle, row.englishTitle), button);
        auto *subtitle = new QLabel(inlineText(arabic, row.arabicSubtitle, row.englishSubtitle), button);
        for (QLabel *label : { title, subtitle }) {
            // Clicks on the labels pass through to the button beneath; otherwise the text could
            // take the click that should choose the row.
            label->setAttribute(Qt::WA_TransparentForMouseEvents);
            alignAtReadingStart(label);
            texts->addWidget(label);
        }
        line->addLayout(texts, 1);
        dialog->layout()->addWidget(button);
    }
    dialog->open();
    const int result = co_await awaitDialog(dialog);
    // The limits 1 and 3 match destinations with the values 0 to 2. A further destination needs a
    // wider upper limit, or its choice would be treated as a dismissal.
    if (result < 1 || result > 3) {
        co_return std::nullopt;
    }
    co_return static_cast<ShareDestination>(result - 1);
}

// Reads the office's mode, lets the user's own mode replace it, and asks only when the outcome is
// hybrid. Office "hybrid" with own "meta_cloud" gives metaCloud without a dialog; office "hybrid"
// with no own mode opens the choice. An empty result tells the caller to stop.
Task<std::optional<OfficeWhatsAppDelivery>> chooseOfficeWhatsAppDelivery(PageController &page)
{
    const PageContext &context = page.context();
    const bool arabic = context.isArabic();
    ApiClient &api = context.api();
    Json mode;
    bool unreadable = false;
    try {
        ApiClient::GetOptions options { .abort = page.abortSignal() };
        Json office = co_await api.get(
            QStringLiteral("/channels/whatsapp/assistant/channel-mode"), std::move(options));
        if (office.is_object()) {
            mode = std::move(office);
        } else {
            unreadable = true;
        }
    } catch (const ApiFailure &) {
        unreadable = true;
    } catch (const FormatError &) {
        unreadable = true;
    }
    // The office's mode is required: when the read fails or the reply is not an object, the user
    // is told and the share ends, with no default chosen.
    if (unreadable) {
        context.notice(page.host(),
            inlineText(arabic, "تعذر التحقق من اختيار المكتب؛ لم تُرسل رسالة.",
                "Could not verify the office choice; nothing was sent."));
        co_return std::nullopt;
    }
    // An empty optional equals none of these values, so a missing mode counts as unknown.
    const auto known = [](const std::optional<QString> &value) {
        return value == QLatin1String("business_app") || value == QLatin1String("meta_cloud")
            || value == QLatin1String("hybrid");
    };
    std::optional<QString> own;
    try {
        ApiClient::GetOptions options { .abort = page.abortSignal() };
        const Json mine
            = co_await api.get(QStringLiteral("/channels/whatsapp/assistant/my-mode"), std::move(options));
        own = json::text(mine, "mode");
    } catch (const ApiFailure &) {
        // The user's own choice is optional: the office's stands.
    } catch (const FormatError &) {
    }
    // An unknown own mode is ignored and cannot displace the office's. The assignment is valid
    // because mode was checked to be an object above.
    if (known(own)) {
        mode["mode"] = own->toStdString();
    }
    const std::optional<QString> chosen = json::text(mode, "mode");
    if (chosen == QLatin1String("business_app")) {
        co_return OfficeWhatsAppDelivery::businessApp;
    }
    if (chosen == QLatin1String("meta_cloud")) {
        co_return OfficeWhatsAppDelivery::metaCloud;
    }
    if (chosen == QLatin1String("hybrid")) {
        Task<std::optional<OfficeWhatsAppDelivery>> choosing
            = page.untilClosed(chooseDelivery(page.host(), arabic));
        co_return co_await std::move(choosing);
    }
    // Reached when the mode left after both reads is missing or not one of the three known values.
    context.notice(page.host(),
        inlineText(arabic, "اختر Business أو Meta أو الجمع بينهما من لوحة واتساب أولاً.",
            "Choose Business, Meta or both in the WhatsApp panel first."));
    co_return std::nullopt;
}

// Each dismissed step ends the flow quietly. Failures in loading, writing or opening are not
// caught here: they reach the awaiting caller, and the final notice is not shown. The page is held
// by reference and must outlive the coroutine.
Task<> shareOfficeContent(PageController &page, Json document, std::function<Task<QByteArray>()> loadBytes,
    QString mediaType, QString name, SharingOptions options)
{
    Q_UNUSED(mediaType); // only the phone channel, absent here, names the type
    const PageContext context = page.context();
    const bool arabic = context.isArabic();
    Task<std::optional<ShareDestination>> choosing
        = page.untilClosed(chooseShareDestination(page.host(), arabic));
    const std::optional<ShareDestination> destination = co_await std::move(choosing);
    if (!destination) {
        co_return;
    }
    if (*destination == ShareDestination::officeWhatsApp) {
        const std::optional<OfficeWhatsAppDelivery> delivery = co_await chooseOfficeWhatsAppDelivery(page);
        if (!delivery) {
            co_return;
        }
        // This branch shares by the document's record, so loadBytes is not called and no copy is
        // saved on the device. The flow waits for the pushed page to finish and ignores its
        // result.
        if (*delivery == OfficeWhatsAppDelivery::metaCloud) {
            auto *office = new OfficeSharePage(
                context, arabic, name, std::move(document), QString(), std::move(options.confirmPassword));
            Task<Json> pushing = page.untilClosed(
                context.pushPage(inlineText(arabic, "واتساب المكتب", "Office WhatsApp"), office));
            co_await std::move(pushing);
            co_return;
        }
        Task<bool> continuing = page.untilClosed(continueManually(page.host(), arabic));
        const bool manual = co_await std::move(continuing);
        if (!manual) {
            co_return;
        }
    }
    // The bytes are fetched before the user is asked for a place, so a failed download ends the
    // flow before a file is chosen or written.
    Task<QByteArray> loading = page.untilClosed(loadBytes());
    const QByteArray bytes = co_await std::move(loading);
    // The options may supply their own desktop, and below their own writer; without them the
    // system desktop and the local file writer are used.
    ReportDesktop &desktop = options.desktop ? *options.desktop : ReportDesktop::system();
    const QString proposed = sharingCopyName(name);
    // The part after the last dot: "deed.v2.pdf" gives "pdf", and a name without a dot gives an
    // empty extension.
    const QString extension = QFileInfo(proposed).suffix();
    // The signal taken first: a desktop's picker may take the page away before it returns.
    const AbortSignal abort = page.abortSignal();
    Task<std::optional<QString>> picking = untilAborted(
        desktop.pickSaveFile(
            page.host(), inlineText(arabic, "حفظ نسخة للمشاركة", "Save a sharing copy"), proposed, extension),
        abort);
    const std::optional<QString> path = co_await std::move(picking);
    // A picker that answered as it took the page away answered no one.
    if (!path || abort.aborted()) {
        co_return;
    }
    Task<> writing = page.untilClosed(
        options.write ? options.write(*path, bytes) : offline::writeLocalFile(*path, bytes));
    // The copy is complete before the other application opens, so the file is there to attach when
    // the user arrives.
    co_await std::move(writing);
    // Email has its own opener; both WhatsApp destinations, the lawyer's and the office's manual
    // way, open the same application.
    Task<> opening = page.untilClosed(*destination == ShareDestination::email
            ? native::openClientEmail(name + QLatin1Char('\n'), options.launch.opener)
            : native::openWhatsAppApplication(options.launch));
    co_await std::move(opening);
    context.notice(page.host(),
        inlineText(arabic, "النسخة جاهزة؛ أرفق الملف المحفوظ واختر المستلم: ",
            "Copy ready; attach the saved file and choose the recipient: ")
            + *path);
}

// Builds the loader, name and media type from the stored record and hands over to
// shareOfficeContent. The source decides the address: "attachment" reads from the daily bag, and
// any other or missing source reads from the documents.
Task<> shareStoredDocument(PageController &page, Json document, SharingOptions options)
{
    const QString id = json::fieldText(document, "id");
    const bool attachment = json::text(document, "source") == QLatin1String("attachment");
    const QString path = attachment ? api::path({ "daily-bag", "attachments", api::Id { id }, "content" })
                                    : api::path({ "documents", api::Id { id }, "content" });
    // Nothing is downloaded until this is called, so a cancelled share costs no transfer. It holds
    // copies and is itself no coroutine: it passes them to storedBytes, whose frame keeps its own,
    // so the download does not depend on this object's lifetime.
    std::function<Task<QByteArray>()> load = [context = page.context(), path, abort = page.abortSignal()] {
        return storedBytes(context, path, abort);
    };
    QString name = json::text(document, "name").value_or(QString());
    // A missing name and an empty one are treated alike, so the save dialog still has something to
    // propose.
    if (name.isEmpty()) {
        name = QStringLiteral("document");
    }
    QString mediaType = json::text(document, "media_type").value_or(QString());
    if (mediaType.isEmpty()) {
        mediaType = QStringLiteral("application/octet-stream");
    }
    // The record is moved away here, so all that is needed from it must have been read above.
    co_await shareOfficeContent(page, std::move(document), std::move(load), std::move(mediaType),
        std::move(name), std::move(options));
}

Task<> shareOfficeContentOver(QWidget *view, PageContext context, Json document,
    std::function<Task<QByteArray>()> loadBytes, QString mediaType, QString name, SharingOptions options)
{
    // The closure keeps the arguments until a page controller exists. Its captures are const, so
    // the call copies them into the coroutine by value and the running flow does not refer back to
    // the closure.
    std::function<Task<>(PageController &)> flow
        = [document = std::move(document), loadBytes = std::move(loadBytes), mediaType = std::move(mediaType),
              name = std::move(name), options = std::move(options)](PageController &page) {
              return shareOfficeContent(page, document, loadBytes, mediaType, name, options);
          };
    Task<> running = runOverView(view, std::move(context), std::move(flow));
    co_await std::move(running);
}

// Same wrapping for a stored document; the name, the media type and the loader are worked out
// inside the flow, once it has a controller to take the context and abort signal from.
Task<> shareStoredDocumentOver(QWidget *view, PageContext context, Json document, SharingOptions options)
{
    std::function<Task<>(PageController &)> flow
        = [document = std::move(document), options = std::move(options)](
              PageController &page) { return shareStoredDocument(page, document, options); };
    Task<> running = runOverView(view, std::move(context), std::move(flow));
    co_await std::move(running);
}

} // namespace rarade
