#pragma once

#include "app/calculators/pages/calculator_widgets.h"
#include "app/calculators/pages/zakat_calculator_controller.h"
#include "app/ui/page/page_context.h"

#include <QStyledItemDelegate>
#include <QWidget>

class QLabel;

// The zakat calculator inside the calculators hub: a kind of wealth, the questions its answers call
// for, and what the engine decides, with its details, notes and cited sources. Arabic only. The
// screen is built anew after every edit; the text fields survive by their identity while typed in.
namespace rarade {

// Items of a drop-down that take at most two lines, the second cut with an ellipsis.
class TwoLineItemDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The lines text takes at width: at most two, the second elided when more would follow.
    static QStringList lines(const QString &text, const QFont &font, int width);

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void paint(
        QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    int textWidth(const QStyleOptionViewItem &option) const;
};

// The printable report of a result of the kind, with the kind's answers as its rows.
CalculatorReport zakatReport(const QString &kind, const Json &answers, const ZakatResult &result);

class ZakatCalculatorPage : public QWidget {
    Q_OBJECT

public:
    using Options = ZakatCalculatorOptions;

    // identity is the hub's, shared by every calculator's report actions.
    ZakatCalculatorPage(const PageContext &context, CalculatorOfficeIdentity &identity, Options options = {},
        QWidget *parent = nullptr);

    ZakatCalculatorController &controller() const { return *controller_; }

private:
    void redraw();
    QWidget *content(QWidget *parent);
    QWidget *question(const ZakatQuestion &question, QWidget *parent);
    QWidget *field(const std::string &key, const QString &label, QWidget *parent);
    QWidget *resultCard(const ZakatResult &result, QWidget *parent);

    PageContext context_;
    CalculatorOfficeIdentity &identity_;
    CalculatorReportActionsOptions reports_;
    ZakatCalculatorController *controller_;
    calculator_widgets::RedrawnColumn *scroll_;
};

} // namespace rarade
