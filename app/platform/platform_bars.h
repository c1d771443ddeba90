#pragma once

#include <QColor>
#include <QWidget>

#include <utility>
#include <vector>

// The console's painted bars: a share filled from the reading start over a faint track, and the
// parts of a whole side by side in their colours.
namespace rarade {

class ShareBar : public QWidget {
    Q_OBJECT
public:
    // fill is clamped to 0..1.
    ShareBar(double fill, QColor colour, int height, QWidget *parent = nullptr);
    double fill() const { return fill_; }
    const QColor &colour() const { return colour_; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double fill_;
    QColor colour_;
};

class StackedBar : public QWidget {
    Q_OBJECT
public:
    // Each part's colour and share of the length, relative to the other parts.
    using Parts = std::vector<std::pair<QColor, int>>;
    StackedBar(Parts parts, int height, QWidget *parent = nullptr);
    const Parts &parts() const { return parts_; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Parts parts_;
};

// A rounded box of a light tint around one line of text.
class TintedBox : public QWidget {
    Q_OBJECT
public:
    TintedBox(const QString &text, QColor tint, QWidget *parent = nullptr);
    const QColor &tint() const { return tint_; }
    QString text() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor tint_;
};

} // namespace rarade
