#include "app/ui/kit/measured_label.h"

#include <QEvent>

namespace rarade {

MeasuredLabel::MeasuredLabel(const QString &text, QWidget *parent)
    : QLabel(text, parent)
{
}

MeasuredLabel::Shape MeasuredLabel::shape() const
{
    return { text(), font(), contentsMargins(), alignment(), textFormat(), textInteractionFlags(),
        layoutDirection(), wordWrap(), margin(), indent(), frameWidth(), minimumWidth(), maximumWidth() };
}

void MeasuredLabel::forget() const
{
    heights_.fill({});
    next_ = 0;
}

int MeasuredLabel::heightForWidth(int width) const
{
    // A picture or a film has no text to lay out: Qt's answer is cheap and not about text.
    if (text().isEmpty()) {
        return QLabel::heightForWidth(width);
    }
    Shape now = shape();
    if (!(now == measured_)) {
        measured_ = std::move(now);
        forget();
    }
    for (const Height &kept : heights_) {
        if (kept.width == width) {
            return kept.height;
        }
    }
    const int height = QLabel::heightForWidth(width);
    heights_[next_] = { width, height };
    next_ = (next_ + 1) % heights_.size();
    return height;
}

bool MeasuredLabel::event(QEvent *event)
{
    // A new style can change what the shape above does not name (a style sheet's font
    // arrives as a font change, its padding as new margins).
    switch (event->type()) {
    case QEvent::StyleChange:
    case QEvent::FontChange:
    case QEvent::ContentsRectChange:
    case QEvent::LayoutDirectionChange:
        forget();
        break;
    default:
        break;
    }
    return QLabel::event(event);
}

} // namespace rarade

#include "moc_measured_label.cpp"
