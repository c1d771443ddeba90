/*
 * Builds the page editor's widgets and keeps them in step with its controller, which owns the
 * pages and does the work. Buttons and thumbnails call the controller; its changed signal leads to
 * refresh(), which reads the whole state again and updates the controls, the large view and the
 * strip. The view and the strip remember what they last showed, so that frequent signals, such as
 * download progress, don't decode and build the same pictures again. The controller's finished
 * signal hands the answer to the page result, and editPagePictures decodes that answer for callers
 * who want the pictures back.
 */
#include "app/documents/pages/document_page_editor.h"

#include "app/documents/pages/document_crop_page.h"
#include "app/documents/pages/zoomable_image_view.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/theme.h"

#include <nlohmann/json.hpp>

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace rarade {

namespace {

constexpr QSize thumbnailSize(42, 55);

// One page of the strip: its picture above its number, framed in the brand colour when selected.
class ThumbnailButton : public QToolButton {
public:
    static constexpr QSize cell { 62, 84 };

    explicit ThumbnailButton(QWidget *parent)
        : QToolButton(parent)
    {
        setFixedSize(cell);
        setAutoRaise(true);
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        // The base class draws first so that the frame lies on top. The inset of 1 matches half
        // the pen's width of 2, which keeps the stroke inside the button.
        QToolButton::paintEvent(event);
        if (isChecked()) {
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(QPen(Theme::of(this).scheme.primary, 2));
            painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 6, 6);
        }
    }
};

QString pageLine(bool arabic, int page, int count)
{
    return inlineText(arabic, "الصفحة %1 من %2 — اختر صفحة ثم عدّلها. يُحفظ الأصل عند إنشاء نسخة جديدة.",
        "Page %1 of %2. Select a page to edit. The original is retained.")
        .arg(page)
        .arg(count);
}

// The picker of crops that pushes the crop page: named before it is stored, a lambda coroutine
// would lose its captures.
Task<std::optional<QRectF>> cropThroughPage(PageContext context, QByteArray picture)
{
    co_return co_await pickPageCrop(std::move(context), std::move(picture));
}

} // namespace

QString DocumentPageEditor::title(bool arabic)
{
    return inlineText(arabic, "تحرير صفحات المستند", "Edit document pages");
}

DocumentPageEditor::DocumentPageEditor(
    const PageContext &context, DocumentPageEditorOptions options, QWidget *parent)
    : QWidget(parent)
    , context_(context)
{
    const bool arabic = context.isArabic();
    // The default must be in place before the options are moved into the controller. It keeps its
    // own copy of the context, because the picker is called long after this constructor has
    // returned.
    if (!options.pickCrop) {
        options.pickCrop
            = [context](QByteArray picture) { return cropThroughPage(context, std::move(picture)); };
    }
    controller_ = new DocumentPageEditorController(context, std::move(options), this);
    setObjectName(QStringLiteral("document-page-editor"));
    setLayoutDirection(context.direction());
    setWindowTitle(title(arabic));
    const Theme &theme = Theme::of(this);
    auto *layout = new QVBoxLayout(this);
    line_ = new QLabel(this);
    line_->setObjectName(QStringLiteral("page-editor-line"));
    line_->setTextFormat(Qt::PlainText);
    line_->setWordWrap(true);
    // line_ has to exist by now, as it becomes the leading widget of the action's row. The label
    // depends on the mode: pages are handed back, a document is saved as a new version.
    action_ = pageAction(controller_->pagesMode() ? inlineText(arabic, "اعتماد الصفحات", "Use pages")
                                                  : inlineText(arabic, "حفظ نسخة جديدة", "Save new version"),
        "page-editor-action", layout, this, line_);

    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("page-editor-progress"));
    progress_->setTextVisible(false);
    progress_->setMaximumHeight(4);
    layout->addWidget(progress_);

    error_ = new QLabel(this);
    error_->setObjectName(QStringLiteral("page-editor-error"));
    error_->setTextFormat(Qt::PlainText);
    error_->setWordWrap(true);
    tint(error_, theme.scheme.error);
    layout->addWidget(error_);

    // The view, the strip and the tool buttons share this parent, so refresh() can hide them
    // together while there are no pages.
    pagesPart_ = new QWidget(this);
    auto *pages = new QVBoxLayout(pagesPart_);
    pages->setContentsMargins(0, 0, 0, 0);
    view_ = new ZoomableImageView(pagesPart_);
    // The page's white stands out from the ground around it.
    view_->setBackgroundBrush(theme.scheme.surfaceHigh);
    view_->setObjectName(QStringLiteral("page-editor-view"));
    pages->addWidget(view_, 1);
    strip_ = scrollArea(pagesPart_, { .name = "page-editor-strip" });
    strip_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The height comes to 108: 84 for a cell, 8 for the row's margins and 16 to spare for a
    // horizontal scroll bar. The vertical bar is off, so a taller row would be cut.
    strip_->setFixedHeight(ThumbnailButton::cell.height() + 24);
    pages->addWidget(strip_);
    auto *tools = new QHBoxLayout;
    rotate_ = button("rotate-page", "تدوير", "Rotate", tools);
    crop_ = button("crop-page", "قص", "Crop", tools);
    earlier_ = button("move-earlier", "تقديم", "Move earlier", tools);
    later_ = button("move-later", "تأخير", "Move later", tools);
    // In document mode the button isn't created and remove_ stays null, which is why refresh()
    // tests it before use.
    if (controller_->pagesMode()) {
        remove_ = button("remove-page", "إزالة الصفحة", "Remove page", tools);
        connect(remove_, &QPushButton::clicked, controller_, &DocumentPageEditorController::remove);
    }
    tools->addStretch(1);
    pages->addLayout(tools);
    layout->addWidget(pagesPart_, 1);

    connect(rotate_, &QPushButton::clicked, controller_, &DocumentPageEditorController::rotate);
    connect(crop_, &QPushButton::clicked, controller_, &DocumentPageEditorController::crop);
    connect(earlier_, &QPushButton::clicked, controller_, [this] { controller_->move(-1); });
    connect(later_, &QPushButton::clicked, controller_, [this] { controller_->move(1); });
    connect(action_, &QPushButton::clicked, controller_, &DocumentPageEditorController::save);
    connect(controller_, &DocumentPageEditorController::changed, this, &DocumentPageEditor::refresh);
    connect(controller_, &DocumentPageEditorController::finished, this,
        [this](const Json &answer) { finish(answer); });
    // The first refresh shows the controller's initial state. Loading starts last, once the
    // signals are connected, so no change or failure it reports is missed.
    refresh();
    controller_->open();
}

// Needs pagesPart_ to exist, since it becomes the button's parent. The caller connects the click.
QPushButton *DocumentPageEditor::button(
    const char *name, const char *arabic, const char *english, QLayout *row)
{
    auto *button = new QPushButton(inlineText(context_.isArabic(), arabic, english), pagesPart_);
    button->setObjectName(QString::fromLatin1(name));
    setButtonVariant(button, "outlined");
    row->addWidget(button);
    return button;
}

// Runs on each change the controller reports, so it sets every state from scratch and doesn't rely
// on what an earlier call left behind.
void DocumentPageEditor::refresh()
{
    const DocumentPageEditorController &c = *controller_;
    const bool working = c.working();
    const auto [done, total] = c.progress();
    progress_->setVisible(working);
    // With a known total the bar shows a share, such as 3 of 12 pages. A range of 0 to 0 is Qt's
    // busy indicator, used when there is nothing to count.
    if (total > 0) {
        progress_->setRange(0, total);
        progress_->setValue(done);
    } else {
        progress_->setRange(0, 0);
    }
    error_->setText(c.error());
    error_->setVisible(!c.error().isEmpty());
    action_->setEnabled(c.canSave());

    const int count = int(c.pages().size());
    pagesPart_->setVisible(count > 0);
    line_->setVisible(count > 0);
    if (count > 0) {
        line_->setText(pageLine(context_.isArabic(), c.selected() + 1, count));
        const QByteArray &picture = c.pages()[size_t(c.selected())].current;
        // Comparing the bytes avoids decoding the picture again, and handing the view a new image,
        // when just the progress or the working state has changed.
        if (picture != shownPicture_) {
            shownPicture_ = picture;
            view_->setImage(QImage::fromData(picture));
        }
    }
    rotate_->setEnabled(!working && count > 0);
    crop_->setEnabled(!working && count > 0);
    // canMove() already covers the working state, an empty list and both ends of the list, so
    // nothing is added here.
    earlier_->setEnabled(c.canMove(-1));
    later_->setEnabled(c.canMove(1));
    if (remove_) {
        remove_->setEnabled(c.canRemove());
    }
    view_->setEnabled(!working);
    rebuildStrip();
}

// The strip depends on the pictures, the selection and the working state. If none of them differs
// from the last build the old row stays; otherwise a new row is built and swapped in.
void DocumentPageEditor::rebuildStrip()
{
    const DocumentPageEditorController &c = *controller_;
    const QList<QByteArray> pictures = c.currentPictures();
    if (pictures == stripPictures_ && c.selected() == stripSelected_ && c.working() == stripWorking_) {
        return;
    }
    stripPictures_ = pictures;
    stripSelected_ = c.selected();
    stripWorking_ = c.working();
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("page-editor-thumbnails"));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(4, 4, 4, 4);
    for (int i = 0; i < pictures.size(); ++i) {
        auto *thumb = new ThumbnailButton(row);
        thumb->setObjectName(QStringLiteral("page-thumb-%1").arg(i + 1));
        thumb->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        thumb->setText(QString::number(i + 1));
        // A null image leaves the button with its number alone, so the page can still be selected.
        const QImage image = c.thumbnail(i);
        if (!image.isNull()) {
            thumb->setIcon(QIcon(QPixmap::fromImage(image)));
        }
        thumb->setIconSize(thumbnailSize);
        thumb->setCheckable(true);
        thumb->setChecked(i == c.selected());
        thumb->setEnabled(!c.working());
        // The index is captured by value and belongs to this row. A change of order replaces the
        // pictures, which leads to a new row with new indexes.
        connect(thumb, &QToolButton::clicked, controller_, [this, i] {
            controller_->select(i);
            // A click on the selected page unchecks it; it stays selected.
            refresh();
        });
        layout->addWidget(thumb);
    }
    layout->addStretch(1);
    // setWidget() would delete the previous row at once, yet this code can run inside a click on
    // one of that row's thumbnails. Taking the row out first leaves its end to retire().
    if (QWidget *old = strip_->takeWidget()) {
        retire(old);
    }
    // The scroll area takes ownership of the row. It is set last because QScrollArea expects the
    // widget to have its layout by then.
    strip_->setWidget(row);
}

// Filling in the pictures is what selects pages mode. The answer is the array of base64 texts that
// the controller's save sends, in the order the user left the pages.
Task<std::optional<QList<QByteArray>>> editPagePictures(PageContext context, QList<QByteArray> pictures)
{
    DocumentPageEditorOptions options;
    options.pictures = std::move(pictures);
    auto *editor = new DocumentPageEditor(context, std::move(options));
    auto answer = co_await context.pushPage(DocumentPageEditor::title(context.isArabic()), editor);
    if (!answer.is_array()) {
        co_return std::nullopt;
    }
    QList<QByteArray> edited;
    for (const Json &picture : answer) {
        const auto text = json::asText(picture);
        if (!text) {
            // One entry that isn't text voids the whole answer; skipping it would silently return
            // fewer pages.
            co_return std::nullopt;
        }
        edited.append(QByteArray::fromBase64(text->toLatin1()));
    }
    co_return edited;
}

QWidget *makeDocumentPageEditor(const PageContext &context, const Json &args, QWidget *parent)
{
    DocumentPageEditorOptions options = DocumentPageEditorOptions::fromArgs(args);
    return new DocumentPageEditor(context, std::move(options), parent);
}

} // namespace rarade

#include "moc_document_page_editor.cpp"
