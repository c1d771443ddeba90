#pragma once

#include "app/ui/kit/office_icons.h"

#include <QLabel>
#include <QPushButton>
#include <QString>
#include <QWidget>

#include <functional>

// The owner home's own pieces: the banner over the fixed picture of Oman, and the counter cards
// under it.
namespace rarade {

class HomeHeaderShade;

// A label of at most two lines at its width, the rest cut with an ellipsis (kept whole as its
// tooltip).
class TwoLineLabel : public QLabel {
    Q_OBJECT
public:
    explicit TwoLineLabel(QString text, QWidget *parent = nullptr);
    const QString &fullText() const { return full_; }
    QSize minimumSizeHint() const override;
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void cut(int width);

    QString full_;
};

// The picture covering a rounded box at least 170 high, shaded from the reading start, with the
// two lines of the owner's console over it.
class PlatformHomeBanner : public QWidget {
    Q_OBJECT
public:
    PlatformHomeBanner(bool arabic, QWidget *parent = nullptr);
    bool pictureLoaded() const { return !image_.isNull(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QImage image_;
    HomeHeaderShade *shade_;
};

// One counter: an icon, the value in large heavy type and the label on two lines; tappable only
// with an action.
class PlatformHomeCounter : public QWidget {
    Q_OBJECT
public:
    PlatformHomeCounter(
        const QString &label, IconGlyph icon, std::function<void()> onTap, QWidget *parent = nullptr);
    void setValue(const QString &value);
    QString value() const;
    bool tappable() const;

private:
    QLabel *value_;
    QWidget *card_;
};

// A shortcut button: the key's artwork and its label on one line, as wide as both.
class PlatformHomeShortcut : public QPushButton {
    Q_OBJECT
public:
    PlatformHomeShortcut(
        const QString &key, const QString &label, IconGlyph fallback, QWidget *parent = nullptr);
    // From the pieces in their fonts now: the style's fonts arrive after the button is made.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
};

} // namespace rarade
