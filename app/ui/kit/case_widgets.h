#pragma once

#include "app/ui/kit/layout_widget.h"
#include "app/ui/kit/office_icons.h"

#include <QMap>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <array>
#include <utility>
#include <vector>

class QLabel;

// The display pieces of the case and client pages and the dashboards: the case file header, the
// responsive grid of metric tiles, and the ring chart of case counts by status. They compute nothing
// from the server: the page hands them finished texts and numbers.
namespace rarade {

class ReferenceSection;

struct CaseMetric {
    QString label;
    QString value;
    IconGlyph icon;
};

// The grid's arithmetic for a width and a number of tiles.
struct MetricGridLayout {
    int columns = 1;
    int rows = 0;
    int perRow = 1;
    double tileWidth = 0;

    static MetricGridLayout of(double width, int count);
};

class CaseHomeMetrics : public LayoutWidget {
    Q_OBJECT
public:
    explicit CaseHomeMetrics(std::vector<CaseMetric> metrics, QWidget *parent = nullptr);

    const std::vector<QWidget *> &tiles() const { return tiles_; }
    // The three colourings by position (index modulo 3): gradient, text colour, bar ends.
    struct TileLook {
        std::array<QColor, 3> gradient;
        QColor text;
        std::pair<QColor, QColor> bar;
    };
    static TileLook lookFor(int index, bool olive);

protected:
    int arrange(int width, bool apply) const override;
    int preferredWidth() const override { return 900; }

private:
    std::vector<QWidget *> tiles_;
};

// A details value as a tile shows it: its text when not blank, else "—".
QString metricValueText(const QVariant &value);

// The head section of a case page.
class CaseFileHeader : public QWidget {
    Q_OBJECT
public:
    CaseFileHeader(const QString &firstLabel, const QString &firstValue, const QString &subtitle,
        const QString &title, const std::vector<std::pair<QString, QVariant>> &details, QWidget *status,
        QWidget *actions = nullptr, QWidget *parent = nullptr);

    CaseHomeMetrics *metrics() const { return metrics_; }
    ReferenceSection *section() const { return section_; }

private:
    CaseHomeMetrics *metrics_;
    ReferenceSection *section_;
};

// The ring's painter: the three counts in segment order, open, on hold, closed.
struct CaseStatusPainter {
    std::array<qint64, 3> counts {};

    static constexpr double stroke = 15;
    static constexpr QRgb track = 0xFFE5E7EB;
    static const std::array<QRgb, 3> colours;

    static double radius(double width, double height) { return std::min(width, height) / 2 - 10; }
    void paint(QPainter &painter, const QSizeF &box) const;
    // The arcs drawn: start angle and span in degrees, clockwise from 12 o'clock, with each colour.
    struct Arc {
        double start;
        double span;
        QRgb colour;
    };
    std::vector<Arc> arcs() const;
};

// Case counts by status as a ring with the total in its middle and a legend.
class RaradeCaseStatusDonut : public LayoutWidget {
    Q_OBJECT
public:
    static inline const std::array<const char *, 3> keys { "open", "on_hold", "closed" };

    RaradeCaseStatusDonut(const QMap<QString, qint64> &counts, const QMap<QString, QString> &labels,
        const QString &title, QWidget *parent = nullptr);

    const std::array<qint64, 3> &counts() const { return counts_; }
    qint64 total() const { return counts_[0] + counts_[1] + counts_[2]; }
    void setCounts(const QMap<QString, qint64> &counts);
    QWidget *chart() const { return chart_; }
    QWidget *legend() const { return legend_; }
    bool besideLegend() const { return beside_; }
    // How many times the ring was repainted for new counts.
    int ringChanges() const { return ringChanges_; }

protected:
    int arrange(int width, bool apply) const override;
    int preferredWidth() const override { return 360; }

private:
    static std::array<qint64, 3> read(const QMap<QString, qint64> &counts);
    void refreshTexts();

    std::array<qint64, 3> counts_;
    QString title_;
    QWidget *chart_;
    QLabel *totalLabel_;
    QWidget *legend_;
    std::array<QLabel *, 3> legendCounts_ {};
    mutable bool beside_ = true;
    int ringChanges_ = 0;
};

} // namespace rarade
