/*
 * Builds the module cards: a note, storage use, backup protection and a grid of figures. Each
 * builder fills a plain content widget with labels from line() and wraps it with card(), which
 * gives the common frame and the object name. Status colours come from good() and bad(), read from
 * the theme of the parent passed in, so that parent must be a real widget wherever a card is
 * coloured. The cards are built from the values given and do not update themselves; new values
 * need new cards.
 */
#include "app/modules/module_cards.h"

#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/reference_widgets.h"
#include "app/ui/kit/text_cut.h"
#include "app/ui/kit/wrapping_row.h"
#include "app/ui/strings.h"
#include "app/ui/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>

namespace rarade::module_cards {

namespace {

// The green of what is in order and the error colour of what needs care.
QColor good(const QWidget *widget)
{
    return Theme::of(widget).scheme.secondary;
}

QColor bad(const QWidget *widget)
{
    return Theme::of(widget).scheme.error;
}

// The module cards show the server's texts (a backup's state and day, a storage line): a text of
// megabytes is laid out cut, and kept whole for its tooltip.
QLabel *line(const QString &text, std::optional<TextStyle> style, QWidget *parent, const char *name = nullptr)
{
    auto *label = new UserText(text_cut::shown(text), std::move(style), parent);
    text_cut::keepFull(label, text);
    // Plain text keeps markup in a server's text from being interpreted: "<b>" appears as those
    // three characters.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    alignAtReadingStart(label);
    if (name) {
        label->setObjectName(QString::fromLatin1(name));
    }
    return label;
}

// A filled bar from the reading start.
class UsageBar : public QWidget {
public:
    UsageBar(double fraction, QColor colour, QWidget *parent)
        : QWidget(parent)
        , fraction_(std::clamp(fraction, 0.0, 1.0))
        , colour_(std::move(colour))
    {
        setFixedHeight(10);
    }
    const QColor &colour() const { return colour_; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath track;
        track.addRoundedRect(QRectF(rect()), 5, 5);
        painter.fillPath(track, Theme::of(this).scheme.surfaceHigh);
        // At a width of 200 and a fraction of 0.25 the fill is 50 wide. It starts at 0 when
        // reading left to right and at 150 when reading right to left. QPainter does not mirror by
        // itself, so the start is worked out here.
        const double w = width() * fraction_;
        QRectF fill(layoutDirection() == Qt::RightToLeft ? width() - w : 0, 0, w, height());
        QPainterPath filled;
        filled.addRoundedRect(fill, 5, 5);
        painter.fillPath(filled, colour_);
    }

private:
    double fraction_;
    QColor colour_;
};

QWidget *card(QWidget *content, QWidget *parent, const char *name)
{
    auto *c = new ReferenceCard(content, false, true, {}, QMargins(16, 16, 16, 16), parent);
    c->setObjectName(QString::fromLatin1(name));
    return c;
}

} // namespace

QWidget *info(const QString &text, const IconGlyph &icon, QWidget *parent)
{
    auto *content = new QWidget;
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    // The colour is asked of parent, because content has no parent of its own at this point.
    row->addWidget(new GlyphIcon(icon, 22, good(parent), content));
    row->addWidget(line(text, std::nullopt, content, "infoText"), 1);
    return card(content, parent, "infoCard");
}

QWidget *storage(const Strings &strings, double used, QWidget *parent)
{
    // Two limits steer this card: from 50 a warning appears in the normal text colour, and from 90
    // the bar, the warning's wording and its colour all turn critical. The comparisons use the
    // unrounded value, so 89.96 reads "90.0%" but still gets the milder warning. used is a
    // percentage from 0 to 100, not a fraction.
    const QColor colour = used >= 90 ? bad(parent) : good(parent);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    auto *top = new QHBoxLayout;
    top->addWidget(line(strings(QStringLiteral("storage")), TextStyle { .weight = 700 }, content), 1);
    auto *percent = line(QString::number(used, 'f', 1) + QLatin1Char('%'), TextStyle { .weight = 700 },
        content, "storagePercent");
    top->addWidget(percent);
    column->addLayout(top);
    auto *bar = new UsageBar(used / 100, colour, content);
    bar->setObjectName(QStringLiteral("storageBar"));
    bar->setProperty("barColour", colour);
    column->addWidget(bar);
    if (used >= 50) {
        std::optional<TextStyle> style;
        if (used >= 90) {
            style = TextStyle { .color = colour };
        }
        auto *warning
            = line(strings(used >= 90 ? QStringLiteral("criticalStorage") : QStringLiteral("storageWarning")),
                style, content, "storageWarning");
        // Below 90 the value is an invalid QVariant, which leaves the label without this property,
        // so its presence tells the critical state from the milder one.
        warning->setProperty("warningColour", used >= 90 ? QVariant(colour) : QVariant());
        column->addWidget(warning);
    }
    return card(content, parent, "storageCard");
}

// Shows the last state, what the signed receipts prove, their count and, where known, the day and
// the receivers' setup. A missing state reads as unavailable, while a missing day or setup leaves
// its part out.
QWidget *backupProtection(bool arabic, const pages::BackupProtection &status, QWidget *parent)
{
    const QColor attention = bad(parent);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(line(inlineText(arabic, "حماية الخامسة فجرًا", "05:00 backup protection"),
        TextStyle { .weight = 700 }, content));
    column->addWidget(line(inlineText(arabic, "آخر حالة: ", "Last state: ")
            + status.state.value_or(inlineText(arabic, "غير متاح", "Unavailable")),
        std::nullopt, content, "lastState"));
    const int verified = status.verified;
    // The attention colour applies to both wordings: two verified signatures change what is said,
    // but they do not prove that a backup can be restored, so the card must not look settled.
    column->addWidget(line(verified == 2
            ? inlineText(arabic,
                "تم التحقق من توقيع إيصالات الجهتين، لكن اختبار الاستعادة المستقلة ما زال مطلوبًا.",
                "Both receiver signatures verified; independent restore testing is still required.")
            : inlineText(arabic, "النسخ الاحتياطية الخارجية لم تُقبل بعد باعتبارها مستعادة وقابلة للاعتماد.",
                "Independent backups are not yet accepted as proven recoverable."),
        TextStyle { .color = attention }, content, "acceptance"));
    column->addWidget(line(inlineText(arabic, "إيصالات موقعة: ", "Signed receiver receipts: ")
            + QString::number(verified) + inlineText(arabic, " من 2", " of 2"),
        std::nullopt, content, "receipts"));
    if (status.day) {
        column->addWidget(line(*status.day + QStringLiteral(" · 05:00 Asia/Muscat"), std::nullopt, content));
    }
    if (const auto &setup = status.setup) {
        column->addWidget(line(inlineText(arabic, "تجهيز وجهات النسخ المستقلة", "Independent receiver setup"),
            TextStyle { .weight = 600 }, content));
        // Pairs each receiver's configured flag with its Arabic and English names, so one loop
        // builds both rows. With the standby configured and the private server not, the first row
        // gets the check in the good colour and the second the warning in the error colour. Even a
        // configured row says that restoring is unverified.
        const std::pair<bool, std::pair<const char *, const char *>> receivers[] = {
            { setup->standby, { "الجهاز الاحتياطي", "Standby receiver" } },
            { setup->privateServer, { "الخادم الاحتياطي الخاص", "Private backup server" } },
        };
        for (const auto &[configured, names] : receivers) {
            auto *row = new QHBoxLayout;
            row->addWidget(new GlyphIcon(filledIcon(configured ? "check_circle" : "warning"), 20,
                configured ? good(parent) : attention, content));
            row->addWidget(
                line(inlineText(arabic, names.first, names.second) + QLatin1Char('\n')
                        + (configured
                                ? inlineText(arabic, "بيانات الاتصال مهيأة، لم تثبت الاستعادة بعد",
                                    "Connection configured; restore unverified")
                                : inlineText(arabic, "لم يكتمل إعداد الاتصال", "Connection not configured")),
                    std::nullopt, content),
                1);
            column->addLayout(row);
        }
        // Independence is a separate fact from configuration, so this notice can stand under two
        // rows that both show a check.
        if (!setup->independent) {
            column->addWidget(
                line(inlineText(arabic, "لم تُثبت استقلالية وجهتي النسخ، ولذلك لا تُعد الحماية مكتملة.",
                         "Receiver independence has not been established; backup protection remains "
                         "incomplete."),
                    TextStyle { .color = attention }, content));
        }
    }
    return card(content, parent, "backupProtection");
}

QWidget *metrics(const Strings &strings, const std::vector<pages::MetricText> &values, QWidget *parent)
{
    auto *grid = new ColumnGrid(500, 4, 2, 12, parent);
    grid->setObjectName(QStringLiteral("metrics"));
    for (const auto &[key, text] : values) {
        auto *content = new QWidget;
        auto *column = new QVBoxLayout(content);
        column->setContentsMargins(0, 0, 0, 0);
        // The claims' "total_amount" reads under the shorter "total".
        const QString labelKey = key == QLatin1String("total_amount") ? QStringLiteral("total") : key;
        column->addWidget(line(strings(labelKey), std::nullopt, content));
        auto *number = line(text, TextStyle { .size = 24, .weight = 800 }, content);
        // The object name keeps the original key, not the label's: the claims' total is found as
        // "metric-total_amount". Code that looks a figure up by name depends on this.
        number->setObjectName(QStringLiteral("metric-") + key);
        column->addWidget(number);
        grid->add(card(content, nullptr, "metricCard"));
    }
    return grid;
}

} // namespace rarade::module_cards
