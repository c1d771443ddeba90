#pragma once

#include <QFont>
#include <QLabel>
#include <QMargins>

#include <array>

// A label that remembers the height its text needs at each width it was asked for. Nested layouts
// ask a word-wrapped label its height several times a pass, at a few widths; Qt's label shapes and
// breaks the whole text again at every call, which for a long text is most of a page's layout.
namespace rarade {

class MeasuredLabel : public QLabel {
    Q_OBJECT
public:
    explicit MeasuredLabel(const QString &text = QString(), QWidget *parent = nullptr);

    int heightForWidth(int width) const override;

protected:
    bool event(QEvent *event) override;

private:
    // What the height depends on besides the width; a height is kept only while all of it holds.
    // Qt's setters of text, wrapping and alignment are not virtual, so they are compared, not caught.
    struct Shape {
        QString text;
        QFont font;
        QMargins margins;
        Qt::Alignment alignment;
        Qt::TextFormat format = Qt::AutoText;
        Qt::TextInteractionFlags interaction;
        Qt::LayoutDirection direction = Qt::LeftToRight;
        bool wrap = false;
        int margin = 0, indent = 0, frame = 0, minimumWidth = 0, maximumWidth = 0;
        bool operator==(const Shape &other) const = default;
    };
    Shape shape() const;
    void forget() const;

    struct Height {
        int width = -1, height = 0;
    };
    mutable Shape measured_;
    mutable std::array<Height, 8> heights_;
    mutable std::size_t next_ = 0;
};

} // namespace rarade
