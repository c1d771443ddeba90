/*
 * Builds the reader for one reference: a header with title and details, a bar for paging and zoom,
 * and a body that shows a page image, a loading notice or a failure. Buttons and the page field
 * only pass requests to the controller, which holds the page, scale, count and status. Its changed
 * signal runs refresh, which sets every control from that state, and imageChanged runs showImage,
 * which hands the new picture to the view. The controller is opened last, when all widgets and
 * connections exist.
 */
#include "app/library/oracle_pdf_viewer.h"

#include "app/documents/pages/zoomable_image_view.h"
#include "app/ui/kit/busy_bar.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/theme.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace rarade {

namespace {

constexpr int headerHeight = 40;

// The icon takes the theme colour of the parent, so the parent must already exist. The tip is also
// the button's only wording, as no text is set.
QToolButton *barButton(QWidget *parent, const char *name, const char *glyph, const QString &tip)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setIcon(glyphIcon(filledIcon(glyph), 20, Theme::of(parent).scheme.primary));
    button->setToolTip(tip);
    button->setAutoRaise(true);
    return button;
}

QLabel *centredLine(QWidget *parent, const char *name)
{
    QLabel *label = plainLabel(QString(), parent, PlainLabelOptions { .name = name, .readingStart = false });
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

OraclePdfViewer::OraclePdfViewer(PageContext context, OraclePdfViewerArgs args, QWidget *parent)
    : QWidget(parent)
    , controller_(new OraclePdfViewerController(context, std::move(args), this))
{
    setObjectName(QStringLiteral("oracle-pdf-viewer"));
    applyCompactWorkspace(this);
    const Theme &theme = Theme::of(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *header = new QWidget(this);
    header->setFixedHeight(headerHeight);
    auto *headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(12, 0, 8, 0);
    title_ = plainLabel(QString(), header, PlainLabelOptions { .name = "oracle-pdf-title", .wrap = false });
    title_->setFont(theme.font(TextRole::titleMedium));
    title_->setMinimumWidth(0);
    // With the Ignored policy and no minimum width, a long title does not force the window wider.
    // The label takes the room that is left, and cutTitle fits the text into it.
    title_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    headerRow->addWidget(title_, 1);
    info_ = barButton(header, "oracle-pdf-info", "info", QStringLiteral("بيانات المرجع والأصل الكامل"));
    headerRow->addWidget(info_);
    layout->addWidget(header);

    details_ = plainLabel(controller_->args().details, this, "oracle-pdf-details");
    details_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    details_->setContentsMargins(12, 4, 12, 4);
    // Three lines of text plus the 4 pixels of margin above and below: a line spacing of 16 gives
    // 56. Longer details are read in the dialog that the info button opens.
    details_->setMaximumHeight(details_->fontMetrics().lineSpacing() * 3 + 8);
    layout->addWidget(details_);

    // Previous points toward where the page reads from.
    const bool rightToLeft = context.direction() == Qt::RightToLeft;
    auto *bar = new QWidget(this);
    auto *barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(8, 2, 8, 2);
    // Only the glyphs swap with the direction. The buttons keep their meaning, and the row layout
    // does the mirroring.
    previous_ = barButton(bar, "oracle-pdf-previous", rightToLeft ? "chevron_right" : "chevron_left",
        QStringLiteral("الصفحة السابقة"));
    pageField_ = new QLineEdit(bar);
    // An input method hint affects on-screen keyboards and does not filter typed text.
    pageField_->setObjectName(QStringLiteral("oracle-pdf-page"));
    // Any text is taken: one that is not a number stands for the current page.
    pageField_->setInputMethodHints(Qt::ImhDigitsOnly);
    pageField_->setMaximumWidth(72);
    pageField_->setAlignment(Qt::AlignCenter);
    count_ = plainLabel(QString(), bar, PlainLabelOptions { .name = "oracle-pdf-count", .wrap = false });
    next_ = barButton(bar, "oracle-pdf-next", rightToLeft ? "chevron_left" : "chevron_right",
        QStringLiteral("الصفحة التالية"));
    zoomOut_ = barButton(bar, "oracle-pdf-zoom-out", "zoom_out", QStringLiteral("تصغير"));
    zoomIn_ = barButton(bar, "oracle-pdf-zoom-in", "zoom_in", QStringLiteral("تكبير"));
    barRow->addStretch();
    barRow->addWidget(previous_);
    barRow->addWidget(pageField_);
    barRow->addWidget(count_);
    barRow->addWidget(next_);
    barRow->addSpacing(16);
    barRow->addWidget(zoomOut_);
    barRow->addWidget(zoomIn_);
    barRow->addStretch();
    layout->addWidget(bar);
    busy_ = busyBar(this, BusyBarOptions { .name = "oracle-pdf-busy", .thin = true });
    layout->addWidget(busy_);

    // Exactly one of the three widgets below is visible at a time; refresh chooses which.
    body_ = new QStackedWidget(this);
    body_->setObjectName(QStringLiteral("oracle-pdf-body"));
    view_ = new ZoomableImageView(body_);
    view_->setObjectName(QStringLiteral("oracle-pdf-view"));
    // The view itself holds the zoom between half size and four times.
    view_->setZoomBounds(0.5, 4.0);
    view_->setBackgroundBrush(theme.scheme.onSurfaceVariant);
    body_->addWidget(view_);

    loading_ = new QWidget(body_);
    loading_->setObjectName(QStringLiteral("oracle-pdf-loading"));
    auto *loadingColumn = new QVBoxLayout(loading_);
    loadingColumn->addStretch();
    // This bar belongs to the loading page. The thin one under the toolbar serves for waits after
    // the page count is known.
    auto *spinner = busyBar(loading_);
    spinner->setMaximumWidth(240);
    loadingColumn->addWidget(spinner, 0, Qt::AlignHCenter);
    status_ = centredLine(loading_, "oracle-pdf-status");
    status_->setFont(theme.font(TextRole::titleSmall));
    loadingColumn->addWidget(status_);
    hint_ = centredLine(loading_, "oracle-pdf-hint");
    loadingColumn->addWidget(hint_);
    loadingColumn->addStretch();
    body_->addWidget(loading_);

    failed_ = new QWidget(body_);
    failed_->setObjectName(QStringLiteral("oracle-pdf-failed"));
    auto *failedColumn = new QVBoxLayout(failed_);
    failedColumn->addStretch();
    failure_ = centredLine(failed_, "oracle-pdf-failure");
    failure_->setFont(theme.font(TextRole::titleSmall));
    failedColumn->addWidget(failure_);
    back_ = new QPushButton(QStringLiteral("العودة إلى نتائج البحث"), failed_);
    back_->setObjectName(QStringLiteral("oracle-pdf-back"));
    failedColumn->addWidget(back_, 0, Qt::AlignHCenter);
    failedColumn->addStretch();
    body_->addWidget(failed_);
    layout->addWidget(body_, 1);

    connect(info_, &QToolButton::clicked, this, &OraclePdfViewer::showDetails);
    // The page is read when the click happens, so the step starts from the current page and not
    // from the one at construction.
    connect(previous_, &QToolButton::clicked, this, [this] { controller_->go(controller_->page() - 1); });
    connect(next_, &QToolButton::clicked, this, [this] { controller_->go(controller_->page() + 1); });
    // The argument is a step direction and not a scale; the controller works out the new scale,
    // which comes back through its signals.
    connect(zoomOut_, &QToolButton::clicked, this, [this] { controller_->zoom(-1); });
    connect(zoomIn_, &QToolButton::clicked, this, [this] { controller_->zoom(+1); });
    // The typed text goes over unparsed, so what counts as a page number is decided in the
    // controller.
    connect(
        pageField_, &QLineEdit::returnPressed, this, [this] { controller_->submitPage(pageField_->text()); });
    // Going back finishes the viewer with a default Json, which carries no result.
    connect(back_, &QPushButton::clicked, this, [this] { finish(Json()); });
    connect(controller_, &PageController::changed, this, &OraclePdfViewer::refresh);
    connect(controller_, &OraclePdfViewerController::imageChanged, this, &OraclePdfViewer::showImage);

    cutTitle();
    // Puts the controls into a valid state before open starts any work. Changes made by open then
    // arrive through the connections above.
    refresh();
    controller_->open();
}

OraclePdfViewer::~OraclePdfViewer() = default;

void OraclePdfViewer::resizeEvent(QResizeEvent *event)
{
    // The base handler runs first, then the title is cut again for the new width.
    QWidget::resizeEvent(event);
    cutTitle();
}

// Cuts from the full title in the arguments and not from the label's present text, so a title
// shortened in a narrow window grows back when the window widens. The tooltip keeps the full
// wording.
void OraclePdfViewer::cutTitle()
{
    const QString &title = controller_->args().title;
    title_->setText(title_->fontMetrics().elidedText(title, Qt::ElideRight, std::max(0, title_->width())));
    title_->setToolTip(title);
}

// Sets all controls from the controller's state on each call, so it may run at any time and in any
// order with other changes. A page count of 0 means that the count is not known yet.
void OraclePdfViewer::refresh()
{
    const OraclePdfViewerController &c = *controller_;
    const qint64 count = c.pageCount();
    // Skipped when the field has focus and already holds the right text, because setText would
    // move the cursor to the end.
    if (!pageField_->hasFocus() || pageField_->text() != c.pageText()) {
        pageField_->setText(c.pageText());
    }
    // Reads " / …" until the count is known and " / 12" for a reference of twelve pages.
    count_->setText(QStringLiteral(" / ") + (count == 0 ? QStringLiteral("…") : QString::number(count)));
    previous_->setEnabled(c.canGoBack());
    next_->setEnabled(c.canGoForward());
    zoomOut_->setEnabled(count != 0);
    zoomIn_->setEnabled(count != 0);
    // Hidden while the count is unknown or after a failure, since the body then shows its own
    // notice.
    busy_->setVisible(c.busy() && count != 0 && !c.failure());
    status_->setText(c.status());
    hint_->setText(c.fromOffice()
            ? QStringLiteral("المرجع محفوظ في مكتبة المكتب؛ يتم فتح الصفحات المطلوبة فقط.")
            : QStringLiteral("يُفتح المرجع تلقائياً عند تجهيز الصفحة."));
    // A failure is tested first and so wins even when pages were already shown; after that an
    // unknown count means loading.
    if (c.failure()) {
        failure_->setText(*c.failure());
        body_->setCurrentWidget(failed_);
    } else if (count == 0) {
        body_->setCurrentWidget(loading_);
    } else {
        body_->setCurrentWidget(view_);
    }
    // In this mode a new scale applies to the picture already shown, so it is set at once,
    // provided there is a picture. In any other mode the zoom reaches the view with the next
    // image, in showImage.
    if (c.mode() == OraclePdfViewerController::Mode::pageImages && !view_->imageSize().isEmpty()) {
        view_->setZoom(c.scale());
    }
}

void OraclePdfViewer::showImage()
{
    // The picture is set before the zoom, so the scale applies to the new page and not to the one
    // it replaces.
    view_->setImage(controller_->image());
    // A page drawn here is drawn at the scale; the node's pictures are scaled by the view.
    view_->setZoom(controller_->scale());
}

void OraclePdfViewer::showDetails()
{
    auto *dialog = new QDialog(this);
    dialog->setObjectName(QStringLiteral("oracle-pdf-details-dialog"));
    // The dialog outlives this method and frees itself when closed, so no pointer to it is kept.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(QStringLiteral("بيانات المرجع"));
    auto *column = new QVBoxLayout(dialog);
    auto *text = new QPlainTextEdit(controller_->args().details, dialog);
    text->setReadOnly(true);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    column->addWidget(text);
    auto *buttons = new QDialogButtonBox(dialog);
    // A button with the reject role makes the box emit rejected, which the connection below turns
    // into closing the dialog.
    QPushButton *close = buttons->addButton(QStringLiteral("إغلاق"), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("oracle-pdf-details-close"));
    connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    column->addWidget(buttons);
    dialog->resize(520, 360);
    // Unlike exec, open returns at once and runs no nested event loop; the dialog blocks only its
    // own parent window.
    dialog->open();
}

} // namespace rarade

#include "moc_oracle_pdf_viewer.cpp"
