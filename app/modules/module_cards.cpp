#include "app/modules/module_cards.h"

#include "app/ui/form_labels.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/reference_widgets.h"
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

const QColor good = QColor::fromRgba(0xFF187849);
const QColor bad = QColor::fromRgba(0xFFBA202B);

QLabel *line(const QString &text, std::optional<TextStyle> style, QWidget *parent, const char *name = nullptr)
{
    auto *label = new UserText(text, std::move(style), parent);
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

double numberOf(const Json *value)
{
    return value && value->is_number() ? value->get<double>() : 0.0;
}

} // namespace

QWidget *info(const QString &text, const IconGlyph &icon, QWidget *parent)
{
    auto *content = new QWidget;
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new GlyphIcon(icon, 22, good, content));
    row->addWidget(line(text, std::nullopt, content, "infoText"), 1);
    return card(content, parent, "infoCard");
}

QWidget *storage(const Strings &strings, const Json &answer, QWidget *parent)
{
    const double used = numberOf(json::find(answer, "used_percent"));
    const QColor colour = used >= 90 ? bad : good;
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
            style = TextStyle { .color = bad };
        }
        auto *warning
            = line(strings(used >= 90 ? QStringLiteral("criticalStorage") : QStringLiteral("storageWarning")),
                style, content, "storageWarning");
        warning->setProperty("warningColour", used >= 90 ? QVariant(bad) : QVariant());
        column->addWidget(warning);
    }
    return card(content, parent, "storageCard");
}

QWidget *backupProtection(bool arabic, const Json &status, QWidget *parent)
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(line(inlineText(arabic, "حماية الخامسة فجرًا", "05:00 backup protection"),
        TextStyle { .weight = 700 }, content));
    const Json *state = json::find(status, "status");
    column->addWidget(line(inlineText(arabic, "آخر حالة: ", "Last state: ")
            + (state && !state->is_null() ? forms::textForm(state)
                                          : inlineText(arabic, "غير متاح", "Unavailable")),
        std::nullopt, content, "lastState"));
    const Json *destinations = json::find(status, "verified_destinations");
    const size_t verified = destinations && destinations->is_array() ? destinations->size() : 0;
    column->addWidget(line(verified == 2
            ? inlineText(arabic,
                "تم التحقق من توقيع إيصالات الجهتين، لكن اختبار الاستعادة المستقلة ما زال مطلوبًا.",
                "Both receiver signatures verified; independent restore testing is still required.")
            : inlineText(arabic, "النسخ الاحتياطية الخارجية لم تُقبل بعد باعتبارها مستعادة وقابلة للاعتماد.",
                "Independent backups are not yet accepted as proven recoverable."),
        TextStyle { .color = bad }, content, "acceptance"));
    column->addWidget(line(inlineText(arabic, "إيصالات موقعة: ", "Signed receiver receipts: ")
            + QString::number(verified) + inlineText(arabic, " من 2", " of 2"),
        std::nullopt, content, "receipts"));
    const Json *day = json::find(status, "day");
    if (day && !day->is_null()) {
        column->addWidget(
            line(forms::textForm(day) + QStringLiteral(" · 05:00 Asia/Muscat"), std::nullopt, content));
    }
    const Json *setup = json::find(status, "receiver_setup");
    if (setup && setup->is_object()) {
        column->addWidget(line(inlineText(arabic, "تجهيز وجهات النسخ المستقلة", "Independent receiver setup"),
            TextStyle { .weight = 600 }, content));
        const std::pair<const char *, std::pair<const char *, const char *>> receivers[] = {
            { "standby_receiver_configured", { "الجهاز الاحتياطي", "Standby receiver" } },
            { "private_server_receiver_configured", { "الخادم الاحتياطي الخاص", "Private backup server" } },
        };
        for (const auto &[flag, names] : receivers) {
            const bool configured = json::boolean(*setup, flag) == true;
            auto *row = new QHBoxLayout;
            row->addWidget(new GlyphIcon(
                filledIcon(configured ? "check_circle" : "warning"), 20, configured ? good : bad, content));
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
        if (json::boolean(*setup, "independent_destinations_configured") != true) {
            column->addWidget(
                line(inlineText(arabic, "لم تُثبت استقلالية وجهتي النسخ، ولذلك لا تُعد الحماية مكتملة.",
                         "Receiver independence has not been established; backup protection remains "
                         "incomplete."),
                    TextStyle { .color = bad }, content));
        }
    }
    return card(content, parent, "backupProtection");
}

QWidget *metrics(const Strings &strings, const Json &values, const QStringList &keys, QWidget *parent)
{
    auto *grid = new ColumnGrid(500, 4, 2, 12, parent);
    grid->setObjectName(QStringLiteral("metrics"));
    for (const QString &key : keys) {
        auto *content = new QWidget;
        auto *column = new QVBoxLayout(content);
        column->setContentsMargins(0, 0, 0, 0);
        // The claims' "total_amount" reads under the shorter "total".
        const QString labelKey = key == QLatin1String("total_amount") ? QStringLiteral("total") : key;
        column->addWidget(line(strings(labelKey), std::nullopt, content));
        const Json *value = json::find(values, json::toStd(key));
        auto *number = line(value && !value->is_null() ? forms::textForm(value) : QStringLiteral("0.000"),
            TextStyle { .size = 24, .weight = 800 }, content);
        number->setObjectName(QStringLiteral("metric-") + key);
        column->addWidget(number);
        grid->add(card(content, nullptr, "metricCard"));
    }
    return grid;
}

} // namespace rarade::module_cards
