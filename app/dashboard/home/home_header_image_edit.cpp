/*
 * Lets a permitted user replace the office's or the platform's header picture. A round button on
 * the banner starts the editor, whose single coroutine picks a file, checks and reads it, fetches
 * the current version, shows a preview dialog, asks for the design password and sends the picture.
 * After the waits in that chain it checks that the page is still shown and the account is the
 * same, and stops quietly if not. A successful save raises the shared revision, which makes the
 * started banners load again.
 */
#include "app/dashboard/home/home_header_image_edit.h"

#include "app/core/errors.h"
#include "app/dashboard/design/design_scope.h"
#include "app/dashboard/design/developer_design.h"
#include "app/dashboard/home/home_header_image.h"
#include "app/modules/owner_password.h"
#include "app/net/api/api_client.h"
#include "app/net/session/app_session.h"
#include "app/net/session/session_rules.h"
#include "app/ui/forms/picked_file.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/palette.h"

#include <nlohmann/json.hpp>

#include <QBuffer>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace rarade {

namespace home_header_image {

namespace {

// One picker for the whole process, empty until setImagePicker fills it. While it is set,
// pickImage calls it and opens no file dialog.
ImagePicker &pickerOverride()
{
    static ImagePicker picker;
    return picker;
}

Task<std::vector<PickedFile>> pickImage(QWidget *parent, bool arabic)
{
    if (const ImagePicker &picker = pickerOverride()) {
        return picker(parent);
    }
    return pickFilesOnDisk(parent, inlineText(arabic, "اختيار صورة الهيدر", "Choose the header image"),
        QStringLiteral("%1 (*.png *.jpg *.jpeg *.webp)").arg(inlineText(arabic, "الصور", "Images")), false);
}

// A picked file that the header cannot take, or that could not be read.
class RefusedFile : public FormatError {
public:
    RefusedFile()
        : FormatError("The header image file cannot be used")
    {
    }
};

QByteArray readFile(const PickedFile &file)
{
    // Bytes already held by the picked file win over its path, so such a file needs nothing on
    // disk.
    if (file.bytes) {
        return *file.bytes;
    }
    QFile source(file.path);
    if (!source.open(QIODevice::ReadOnly)) {
        throw RefusedFile();
    }
    QByteArray bytes = source.readAll();
    // A read error can end readAll early without throwing. Comparing with the file's size refuses
    // a partial picture instead of passing it on.
    if (bytes.size() != source.size()) {
        throw RefusedFile();
    }
    return bytes;
}

// Gives a null image when the bytes do not decode; the preview tests for that and writes its
// "invalid" text.
QImage decoded(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    return reader.read();
}

// The same context over another session: the design's owner edits the platform header from a
// preview whose pages run on the previewed role's session.
PageContext contextFor(const PageContext &context, AppSession &session)
{
    if (&context.session() == &session) {
        return context;
    }
    PageContext::Options options;
    // The clock and the timers are handed over as pointers, so the originals must live as long as
    // the new context is used.
    options.clock = &context.clock();
    options.timers = &context.timers();
    options.theme = context.theme();
    // Captures the context by value, so the notice route does not hang on the caller's reference.
    options.notices = [context](QWidget *where, const QString &text) { context.notice(where, text); };
    return PageContext(session, context.strings(), context.navigator(), std::move(options));
}

} // namespace

void setImagePicker(ImagePicker picker)
{
    pickerOverride() = std::move(picker);
}

bool acceptedFile(const QString &name, std::optional<qint64> size)
{
    // Judged by name and size alone; the content is not looked at. "Photo.JPG" with 4,000,000
    // bytes passes, while 4,000,001 bytes, an empty file, an unknown size or "a.png.txt", whose
    // last suffix is txt, are refused.
    static const QStringList suffixes { QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
        QStringLiteral("webp") };
    return size && *size > 0 && *size <= kMaxImageBytes
        && suffixes.contains(QFileInfo(name).suffix().toLower());
}

std::optional<qint64> fileSize(const PickedFile &file)
{
    // The cheapest source comes first: the size given with the file, then the length of its bytes,
    // then the disk. A path that is no regular file gives none, which acceptedFile refuses.
    if (file.size) {
        return file.size;
    }
    if (file.bytes) {
        return file.bytes->size();
    }
    const QFileInfo info(file.path);
    if (!info.isFile()) {
        return std::nullopt;
    }
    return info.size();
}

} // namespace home_header_image

using namespace home_header_image;

namespace {

// The 4:1 preview of the picked picture by the chosen fit, or "Invalid image".
class HeaderPreview : public QWidget {
public:
    HeaderPreview(const QImage &image, const QString &invalid, QWidget *parent)
        : QWidget(parent)
        , image_(image)
        , invalid_(invalid)
    {
        setObjectName(QStringLiteral("home-header-image-preview"));
        QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        // The layout asks heightForWidth only when the size policy says so too; without this flag
        // the 4:1 shape would not be kept.
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return width / 4; }
    QSize sizeHint() const override { return QSize(640, 160); }
    void setFit(const QString &fit)
    {
        fit_ = fit;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.fillRect(rect(), QColor::fromRgba(kNearBlack));
        painter.setClipRect(rect());
        if (image_.isNull()) {
            painter.setPen(DesktopPalette::of(this).onBrand());
            painter.drawText(rect(), Qt::AlignCenter, invalid_);
            return;
        }
        painter.drawImage(fitted(image_.size(), QRectF(rect()), fit_), image_);
    }

private:
    // Refers to the dialog's own image, so the dialog must hold it for as long as the preview can
    // paint.
    const QImage &image_;
    QString invalid_;
    QString fit_;
};

} // namespace

HomeHeaderImageDialog::HomeHeaderImageDialog(
    const PageContext &context, const QByteArray &bytes, bool office, QWidget *parent)
    : QDialog(parent)
    , image_(decoded(bytes))
    , fit_(office ? QStringLiteral("cover") : QStringLiteral("contain"))
{
    const bool arabic = context.isArabic();
    setObjectName(QStringLiteral("home-header-image-dialog"));
    setWindowTitle(inlineText(arabic, "صورة هيدر الصفحة الرئيسية", "Homepage header image"));
    setWindowDirection(this, context);
    setFixedWidth(700);
    auto *layout = new QVBoxLayout(this);
    auto *preview = new HeaderPreview(image_, inlineText(arabic, "الصورة غير صالحة", "Invalid image"), this);
    preview->setFit(fit_);
    layout->addWidget(preview);
    if (!office) {
        auto *fit = new QComboBox(this);
        fit->setObjectName(QStringLiteral("home-header-image-fit"));
        // The first item becomes the current one as it is added. It has to be "contain" to agree
        // with the fit_ set above, since the handler is connected later and does not see that
        // change.
        fit->addItem(
            inlineText(arabic, "إظهار الصورة كاملة دون تشويه", "Show entire image without distortion"),
            QStringLiteral("contain"));
        fit->addItem(inlineText(arabic, "ملء الهيدر مع قص الأطراف", "Fill header and crop edges"),
            QStringLiteral("cover"));
        connect(fit, &QComboBox::currentIndexChanged, this, [this, fit, preview] {
            fit_ = fit->currentData().toString();
            preview->setFit(fit_);
        });
        layout->addWidget(fit);
    }
    auto *note = new UserText(office
            ? inlineText(arabic, "تظهر الصورة لمستخدمي مكتبك. تُقص الأطراف حسب الحاجة داخل المقاس الحالي.",
                "This image appears for your office. Edges are cropped as needed within the existing header.")
            : inlineText(
                arabic, "تظهر الصورة لجميع مستخدمي المنصة.", "This image appears for all platform users."),
        TextStyle { .size = 13 }, this);
    note->setObjectName(QStringLiteral("home-header-image-note"));
    note->setWordWrap(true);
    alignAtReadingStart(note);
    layout->addWidget(note);
    auto *buttons = new QDialogButtonBox(this);
    auto *cancel
        = buttons->addButton(context.strings()(QStringLiteral("cancel")), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cancel"));
    auto *save = buttons->addButton(office
            ? inlineText(arabic, "حفظ الصورة", "Save image")
            : inlineText(arabic, "اعتماد الصورة للجميع", "Publish image for everyone"),
        QDialogButtonBox::AcceptRole);
    save->setObjectName(QStringLiteral("save"));
    // Enter in the dialog saves.
    save->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

HomeHeaderImageEditor::HomeHeaderImageEditor(PageContext context, QObject *parent)
    : PageController(std::move(context), parent)
{
}

Task<> HomeHeaderImageEditor::edit(AppSession &session, bool office)
{
    // Ends without a notice when there is no page to show dialogs on, or when the session may not
    // edit the office header.
    if (!host() || (office && !canEditOfficeHeader(session))) {
        co_return;
    }
    const PageContext &context = this->context();
    const bool arabic = context.isArabic();
    const RequestGuard guard = session.api().requestGuard();
    // A copy of the id from the start of the flow, which current() compares with the session's id
    // at each later step.
    const QString user = session.userId();
    // The page still shown and the account the flow began with.
    const auto current
        = [this, &guard, &session, &user] { return shown() && guard.holds() && session.userId() == user; };
    const QString path
        = office ? QStringLiteral("/office/home-header") : QStringLiteral("/platform/home-header");
    try {
        // untilClosed wraps this wait, like those for the file, the dialog and the password, so
        // that it ends with the page.
        Task<std::vector<PickedFile>> picking = untilClosed(pickImage(host(), arabic));
        const std::vector<PickedFile> picked = co_await std::move(picking);
        // An empty list means the picker was cancelled, which is no error and shows no notice.
        if (picked.empty() || !current()) {
            co_return;
        }
        const PickedFile file = picked.front();
        // Checked before reading, so that a file over the limit is not loaded into memory at all.
        if (!acceptedFile(file.name, fileSize(file))) {
            throw RefusedFile();
        }
        // Named, not a temporary inside the await: GCC 12 destroys such a temporary twice.
        Task<QByteArray> reading = untilClosed(runOnWorker([file] { return readFile(file); }));
        const QByteArray bytes = co_await std::move(reading);
        // Checked again on the bytes really read: the file may have changed since, or the size
        // given with it may differ from its content.
        if (!acceptedFile(file.name, bytes.size())) {
            throw RefusedFile();
        }
        if (!current()) {
            co_return;
        }
        ApiClient::GetOptions read;
        read.abort = abortSignal();
        const Json answer = co_await session.api().get(path, std::move(read));
        if (!current()) {
            co_return;
        }
        // Taken before the dialog opens and sent with the save, so it names the version that was
        // current when the user began to choose. An answer without a version gives 0.
        const Json expected(home_header_image::answerVersion(answer));

        auto *dialog = new HomeHeaderImageDialog(context, bytes, office, host());
        dialog->setModal(true);
        // The dialog deletes itself on closing, so its fit cannot be read after the wait. The
        // shared value outlives it and stays empty unless the dialog was accepted.
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        // Taken while the dialog closes: it is gone by the time the wait ends.
        auto chosen = std::make_shared<std::optional<QString>>();
        QObject::connect(dialog, &QDialog::accepted, dialog, [dialog, chosen] { *chosen = dialog->fit(); });
        dialog->open();
        Task<int> closing = untilClosed(awaitDialog(dialog));
        co_await std::move(closing);
        if (!*chosen || !current()) {
            co_return;
        }
        // The password dialog needs a context over the session that saves, which can differ from
        // the one this page runs on.
        PageContext confirming = contextFor(context, session);
        Task<bool> confirmation
            = untilClosed(owner_password::confirmDesignPassword(host(), std::move(confirming)));
        const bool confirmed = co_await std::move(confirmation);
        if (!confirmed || !current()) {
            co_return;
        }
        // Base64 makes four characters of every three bytes, so a picture at the 4,000,000 byte
        // limit is sent as 5,333,336 characters.
        const Json body { { "expected_version", expected },
            { "image_base64", bytes.toBase64().toStdString() }, { "fit", json::toStd(**chosen) } };
        ApiClient::WriteOptions write;
        write.abort = abortSignal();
        co_await session.api().put(path, body, std::move(write));
        // Raised before current() is asked: the picture is saved by now, and the banners have to
        // follow even if this page is no longer shown.
        homeHeaderRevision().raise();
        if (current()) {
            context.notice(host(), inlineText(arabic, "تم حفظ الصورة.", "Image saved."));
        }
    } catch (const AbortError &) {
        throw;
    } catch (const Error &) {
        // The page is asked for again, since it may have gone during a wait; without one there is
        // nowhere to put the notice.
        if (QWidget *page = host()) {
            context.notice(page,
                inlineText(arabic, "تعذر اعتماد الصورة. تحقق من نوعها وحجمها والاتصال، ثم أعد المحاولة.",
                    "Could not publish the image. Check image type, size and connection, then retry."));
        }
    }
}

// Runs one edit for a view that has no editor of its own. The session is held by reference across
// all the waits, so it must outlive the flow.
Task<> editHomeHeaderImage(QWidget *view, PageContext context, AppSession &session, bool office)
{
    if (!view) {
        co_return;
    }
    auto *editor = new HomeHeaderImageEditor(std::move(context), view);
    // Ended by the view going, the wait ends here with an abort, and the editor has gone with it.
    co_await editor->edit(session, office);
    editor->deleteLater();
}

namespace {

// A small round dark button with a white glyph.
class RoundButton : public QToolButton {
public:
    RoundButton(const IconGlyph &glyph, QWidget *parent)
        : QToolButton(parent)
        , glyph_(glyph)
    {
        setFixedSize(34, 34);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        QColor ground = QColor::fromRgba(kNearBlack);
        // Nearly opaque under the mouse and more see-through otherwise; hovering has no other
        // effect on the look.
        ground.setAlpha(underMouse() ? 235 : 190);
        painter.setBrush(ground);
        // Half a pixel is taken off each side so that the smoothed edge of the circle stays inside
        // the 34 pixel square.
        painter.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
        paintGlyph(painter, QRectF(rect()), glyph_, 18, DesktopPalette::of(this).onBrand());
    }

private:
    IconGlyph glyph_;
};

} // namespace

HomeHeaderImageAction::HomeHeaderImageAction(const PageContext &context, AppSession *session, QWidget *parent)
    : QWidget(parent)
    , context_(context)
    , session_(session)
    , editor_(new HomeHeaderImageEditor(context, this))
{
    setObjectName(QStringLiteral("home-header-image-action"));
    resize(34, 34);
    if (parent) {
        // The button sits on the banner without a layout, so it watches the banner's resize events
        // to keep its corner.
        parent->installEventFilter(this);
    }
    reader_ = new DesignReader(this, [this] { rebuild(); });
    // Comes after reader_ is set, because rebuild asks it for the design whenever the session has
    // no office right.
    rebuild();
}

void HomeHeaderImageAction::setSession(AppSession *session)
{
    if (session != session_) {
        session_ = session;
        rebuild();
    }
}

bool HomeHeaderImageAction::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parent() && event->type() == QEvent::Resize) {
        place();
    }
    // The event is only observed and goes on to the banner as usual.
    return QWidget::eventFilter(watched, event);
}

// Chooses whose header the button edits and builds it afresh. The right to edit the office header
// comes first; otherwise a design being edited by a platform owner gives the platform header,
// through the owner's session. With neither, the whole widget hides.
void HomeHeaderImageAction::rebuild()
{
    if (button_) {
        retire(button_);
        button_ = nullptr;
    }
    AppSession *target = nullptr;
    office_ = session_ && canEditOfficeHeader(*session_);
    if (office_) {
        target = session_;
    } else if (const DeveloperDesign *design = reader_->design(); design && design->editing()
               && design->ownerSession()
               && design->ownerSession()->role() == QLatin1String("PLATFORM_OWNER")) {
        target = design->ownerSession();
    }
    if (!target) {
        hide();
        return;
    }
    const bool arabic = context_.isArabic();
    button_ = new RoundButton(filledIcon(office_ ? "edit" : "camera_alt"), this);
    button_->setObjectName(
        office_ ? QStringLiteral("edit-office-header-image") : QStringLiteral("add-home-header-image"));
    button_->setToolTip(office_ ? inlineText(arabic, "تغيير صورة هيدر المكتب", "Change office header image")
                                : inlineText(arabic, "إضافة صورة للجميع", "Add image for everyone"));
    button_->setAccessibleName(button_->toolTip());
    // The click keeps the target and kind this button was built with. A later change of session or
    // design replaces the button, so the two are not mixed.
    const bool office = office_;
    connect(button_, &QToolButton::clicked, this,
        [this, target, office] { editor_->run(editor_->edit(*target, office), [](const ApiFailure &) {}); });
    button_->show();
    place();
    // Undoes the hide() of an earlier rebuild that found no target.
    show();
    raise();
}

void HomeHeaderImageAction::place()
{
    const auto *area = parentWidget();
    if (!area) {
        return;
    }
    // The corners are the banner's own, in either language.
    move(office_ ? QPoint(8, 8) : QPoint(area->width() - 8 - width(), area->height() - 6 - height()));
    raise();
}

} // namespace rarade

#include "moc_home_header_image_edit.cpp"
