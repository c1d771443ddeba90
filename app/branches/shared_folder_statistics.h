#pragma once

#include "app/ui/kit/layout_widget.h"

#include <QString>

#include <utility>
#include <vector>

class QLabel;
class QPushButton;

// The layout pieces the shared cases page and its folder view share: the strip of counts and the
// section header.
namespace rarade {

// A button of these pages: its fixed Arabic label and the object name tests find it by.
QPushButton *sharedFolderButton(const char *label, const char *name, QWidget *parent);

// Tiles of a label over a count: four a row from 660 logical pixels, else two; 12 apart. The
// second count is drawn in the theme's primary colour.
class SharedFolderStatistics : public LayoutWidget {
    Q_OBJECT
public:
    static constexpr int fourFrom = 660;
    static constexpr int gap = 12;

    explicit SharedFolderStatistics(
        const std::vector<std::pair<QString, int>> &tiles, QWidget *parent = nullptr);
    const std::vector<QWidget *> &tiles() const { return tiles_; }
    // The count label of each tile, in order.
    const std::vector<QLabel *> &counts() const { return counts_; }

protected:
    int arrange(int width, bool apply) const override;
    int preferredWidth() const override { return 960; }

private:
    std::vector<QWidget *> tiles_;
    std::vector<QLabel *> counts_;
};

// The subtitle in small muted type over the title in large heavy type, with the actions beside
// them from 650 logical pixels (or below them when narrower), closed by a divider.
class SharedFolderSectionHeader : public LayoutWidget {
    Q_OBJECT
public:
    static constexpr int oneLineFrom = 650;

    SharedFolderSectionHeader(const QString &title, const QString &subtitle, std::vector<QWidget *> actions,
        QWidget *parent = nullptr);
    bool oneLine() const { return oneLine_; }
    QWidget *titleBlock() const { return titleBlock_; }
    QWidget *actions() const { return actions_; }

protected:
    int arrange(int width, bool apply) const override;
    int preferredWidth() const override { return 960; }
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *titleBlock_;
    QWidget *actions_ = nullptr;
    mutable bool oneLine_ = true;
};

} // namespace rarade
