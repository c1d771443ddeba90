/*
 * Lets the user drag a rectangle over a picture and answers it as fractions of that picture. The
 * canvas turns mouse positions into values from 0 to 1 inside the fitted image area, and painting
 * maps them back through the same area, so a selection survives a resize of the widget. Applying
 * finishes the page with an array of four numbers, which pickPageCrop waits for, checks and turns
 * back into a rectangle. The row holding the action button is built by a helper that the page
 * editor uses too.
 */
#include "app/documents/pages/document_crop_page.h"

#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/palette.h"
#include "app/ui/theme.h"

#include <nlohmann/json.hpp>

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace rarade {

namespace {
// A drag narrower or lower than this keeps the selection before it: a click is no crop.
constexpr double smallestSelection = 0.01;
} // namespace

CropCanvas::CropCanvas(QImage image, QWidget *parent)
    : QWidget(parent)
    , image_(std::move(image))
{
    setObjectName(QStringLiteral("crop-canvas"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setCursor(Qt::CrossCursor);
}

// Takes the rectangle as given, without clamping; drags arrive already limited by fraction(). An
// equal rectangle causes neither a repaint nor a signal.
void CropCanvas::setSelection(const QRectF &selection)
{
    if (selection == selection_) {
        return;
    }
    selection_ = selection;
    update();
    Q_EMIT selectionChanged();
}

QRectF CropCanvas::imageArea() const
{
    if (image_.isNull()) {
        return QRectF(rect());
    }
    // A 1000 by 2000 picture in a 480 by 560 widget is shown at 280 by 560, which leaves 100
    // pixels on the left and on the right.
    const QSizeF shown = QSizeF(image_.size()).scaled(QSizeF(size()), Qt::KeepAspectRatio);
    return QRectF(QPointF((width() - shown.width()) / 2, (height() - shown.height()) / 2), shown);
}

QPointF CropCanvas::fraction(const QPointF &position) const
{
    const QRectF area = imageArea();
    // An empty area would mean dividing by zero below.
    if (area.isEmpty()) {
        return {};
    }
    // With an area that starts at x 100 and is 280 wide, x 240 gives 0.5; x 400 lies past the edge
    // and is clamped to 1, so a drag may end outside the picture.
    return { std::clamp((position.x() - area.left()) / area.width(), 0.0, 1.0),
        std::clamp((position.y() - area.top()) / area.height(), 0.0, 1.0) };
}

void CropCanvas::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // A set start_ also marks a drag in progress. The selection itself stays as it was until the
    // pointer has moved far enough.
    start_ = fraction(event->position());
    event->accept();
}

void CropCanvas::mouseMoveEvent(QMouseEvent *event)
{
    if (!start_) {
        return;
    }
    // Normalizing allows drags up or to the left: from (0.6, 0.7) to (0.2, 0.3) gives left 0.2,
    // top 0.3 and a size of 0.4 by 0.4.
    const QRectF candidate = QRectF(*start_, fraction(event->position())).normalized();
    if (candidate.width() >= smallestSelection && candidate.height() >= smallestSelection) {
        setSelection(candidate);
    }
    event->accept();
}

void CropCanvas::mouseReleaseEvent(QMouseEvent *event)
{
    if (start_ && event->button() == Qt::LeftButton) {
        // The release position counts as a last move, and this must come before the reset because
        // the move handler ignores events without a start.
        mouseMoveEvent(event);
        start_.reset();
    }
}

void CropCanvas::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF area = imageArea();
    painter.fillRect(rect(), Theme::of(this).scheme.surfaceHigh);
    painter.drawImage(area, image_);
    const QRectF kept(area.left() + selection_.left() * area.width(),
        area.top() + selection_.top() * area.height(), selection_.width() * area.width(),
        selection_.height() * area.height());
    // The part cut away darkened: the area and the selection filled even-odd.
    QPainterPath outside;
    // A point inside both rectangles is counted twice and stays clear. With the full page selected
    // the two coincide and nothing is darkened.
    outside.setFillRule(Qt::OddEvenFill);
    outside.addRect(area);
    outside.addRect(kept);
    const DesktopPalette palette = DesktopPalette::of(this);
    painter.fillPath(outside, palette.shade(115));
    painter.setPen(QPen(palette.onBrand(), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(kept);
}

// Without a leading widget an empty stretch takes its place, so the button sits at the trailing
// edge either way. The caller connects the returned button.
QPushButton *pageAction(
    const QString &text, const char *name, QBoxLayout *layout, QWidget *page, QWidget *leading)
{
    auto *row = new QHBoxLayout;
    if (leading) {
        row->addWidget(leading, 1);
    } else {
        row->addStretch(1);
    }
    auto *action = new QPushButton(text, page);
    action->setObjectName(QString::fromLatin1(name));
    setButtonVariant(action, "filled");
    row->addWidget(action);
    layout->addLayout(row);
    return action;
}

QString DocumentCropPage::title(bool arabic)
{
    return inlineText(arabic, "اسحب لتحديد الجزء المطلوب", "Drag to select the crop");
}

DocumentCropPage::DocumentCropPage(const PageContext &context, const QByteArray &picture, QWidget *parent)
    : QWidget(parent)
{
    const bool arabic = context.isArabic();
    setObjectName(QStringLiteral("document-crop-page"));
    setLayoutDirection(context.direction());
    setWindowTitle(title(arabic));
    auto *layout = new QVBoxLayout(this);
    QPushButton *apply
        = pageAction(inlineText(arabic, "اعتماد القص", "Apply crop"), "apply-crop", layout, this);

    canvas_ = new CropCanvas(QImage::fromData(picture), this);
    layout->addWidget(canvas_, 1);

    auto *whole = new QPushButton(inlineText(arabic, "تحديد كامل الصفحة", "Select full page"), this);
    whole->setObjectName(QStringLiteral("select-full-page"));
    setButtonVariant(whole, "outlined");
    layout->addWidget(whole, 0, Qt::AlignHCenter);

    connect(whole, &QPushButton::clicked, this, [this] { canvas_->setSelection(QRectF(0, 0, 1, 1)); });
    connect(apply, &QPushButton::clicked, this, [this] {
        // QRectF gives true edges, right being left plus width, so the full page is answered as 0,
        // 0, 1, 1.
        const QRectF s = canvas_->selection();
        finish(Json::array({ s.left(), s.top(), s.right(), s.bottom() }));
    });
}

Task<std::optional<QRectF>> pickPageCrop(PageContext context, QByteArray picture)
{
    auto *page = new DocumentCropPage(context, picture);
    auto answer = co_await context.pushPage(DocumentCropPage::title(context.isArabic()), page);
    // Leaving without applying ends here as well: whatever is not an array of four numbers counts
    // as no crop.
    if (!answer.is_array() || answer.size() != 4) {
        co_return std::nullopt;
    }
    double edges[4];
    for (size_t i = 0; i < 4; ++i) {
        if (!answer.at(i).is_number()) {
            co_return std::nullopt;
        }
        edges[i] = answer.at(i).get<double>();
    }
    co_return QRectF(QPointF(edges[0], edges[1]), QPointF(edges[2], edges[3]));
}

} // namespace rarade

#include "moc_document_crop_page.cpp"
