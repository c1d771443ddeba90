#pragma once

#include "app/ui/typography.h"

#include <QAbstractButton>
#include <QColor>
#include <QString>

#include <functional>
#include <optional>

// The filter chip with a 3-D artwork that every filter bar uses, and the artwork of the filter
// chips of the work registers.
namespace rarade::shortcut_filter {

// The artwork name for a work filter key, compared exactly; "card_index_dividers" for any other.
QString workFilterArtwork(const QString &key);

struct ChipOptions {
    QString artwork = QStringLiteral("card_index_dividers");
    std::optional<QString> key;
    std::optional<TextStyle> labelStyle;
    bool multiple = false;
    std::optional<QColor> selectedColor;
};

// A choice chip (or a filter chip with multiple set) without a check mark; disabled without
// onSelected.
class ShortcutFilterChip : public QAbstractButton {
    Q_OBJECT
public:
    ShortcutFilterChip(const QString &label, std::function<void(bool)> onSelected, bool selected,
        ChipOptions options = {}, QWidget *parent = nullptr);

    bool multiple() const { return options_.multiple; }
    const QString &artwork() const { return options_.artwork; }
    QColor labelColor() const;
    QColor fillColor() const;
    QColor outlineColor() const;
    double elevation() const { return isDown() ? 1 : 3; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QFont labelFont() const;

    std::function<void(bool)> onSelected_;
    bool selected_;
    ChipOptions options_;
};

ShortcutFilterChip *shortcutFilter(const QString &label, std::function<void(bool)> onSelected, bool selected,
    ChipOptions options = {}, QWidget *parent = nullptr);

} // namespace rarade::shortcut_filter
