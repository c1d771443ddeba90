#include "app/calculators/pages/inheritance_result_view.h"

#include "app/calculators/core/money.h"
#include "app/calculators/inheritance/cited_links.h"
#include "app/calculators/inheritance/inheritance_amount.h"
#include "app/calculators/pages/calculator_widgets.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/theme.h"

#include <nlohmann/json.hpp>

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace rarade {

namespace {

using namespace calculator_widgets;

QString s(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

QString field(const Json &map, std::string_view key)
{
    return json::text(map, key).value_or(QString());
}

QPushButton *textButton(const QString &label, const char *name, QWidget *parent)
{
    auto *button = new QPushButton(label, parent);
    button->setObjectName(QString::fromLatin1(name));
    setButtonVariant(button, "text");
    return button;
}

QWidget *rowCard(const Json &row, QWidget *parent)
{
    const Theme &theme = Theme::of(parent);
    auto *card = new PlainCard(parent);
    card->setObjectName(QStringLiteral("inheritance-row"));
    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(14, 12, 14, 12);
    const QString kind = field(row, "kind");
    // One line each: a result can hold two thousand cards, and wrapped labels are measured again at
    // every width.
    QLabel *name = text(
        field(row, "name") + QStringLiteral(" · ") + kind, bold(theme.text[TextRole::titleSmall]), card);
    name->setWordWrap(false);
    layout->addWidget(name);
    const auto baisa = json::integer(row, "baisa").value_or(0);
    auto *amount = text(inheritanceMoney(baisa) + s(" ر.ع."), bold(theme.text[TextRole::titleLarge]), card);
    amount->setWordWrap(false);
    amount->setObjectName(QStringLiteral("inheritance-row-amount"));
    layout->addWidget(amount);
    const QString title = kind == s("حجب")
        ? s("سبب الحجب")
        : s("النصيب ") + inheritanceShare(json::find(row, "share")) + s(" · التفاصيل");
    auto *details = new Collapsible(title, card);
    details->fillWhenOpened([row, details](QVBoxLayout *content) {
        const Theme &theme = Theme::of(details);
        const TextStyle &body = theme.text[TextRole::bodyMedium];
        content->addWidget(
            text(field(row, "reason") + QLatin1Char('\n') + s("المادة ") + field(row, "ref"), body, details));
        if (const Json *components = json::find(row, "components"); components && components->is_array()) {
            for (const Json &component : *components) {
                content->addWidget(text(field(component, "label") + QStringLiteral(": ")
                        + inheritanceShare(json::find(component, "share")) + QStringLiteral(" · ")
                        + field(component, "reason"),
                    body, details));
            }
        }
    });
    layout->addWidget(details);
    return card;
}

} // namespace

QString inheritanceMoney(qint64 baisa)
{
    return rialQString(baisa);
}

qint64 inheritanceEstateBaisa(const Json &answers)
{
    const Json *amount = json::find(answers, "amount");
    return amount ? estateBaisa(*amount).value_or(0) : 0;
}

QString inheritanceShare(const Json *share)
{
    if (!share) {
        return {};
    }
    return QString::number(json::integer(*share, "n").value_or(0)) + QStringLiteral(" / ")
        + QString::number(json::integer(*share, "d").value_or(1));
}

CalculatorReport inheritanceReport(const Json &result, const Json &answers)
{
    CalculatorReport report;
    report.title = s("نتيجة حاسبة المواريث");
    report.rulesLabel = s("inheritance-v7 · نسخة مراجعة تجريبية");
    report.review = true;
    report.summary = { s("نوع المسألة: ") + field(result, "mode"),
        s("صافي التركة: ") + inheritanceMoney(inheritanceEstateBaisa(answers)) + s(" ر.ع.") };
    report.columns = { s("الشخص"), s("النصيب"), s("المبلغ ر.ع."), s("السبب والمادة") };
    if (const Json *rows = json::find(result, "rows"); rows && rows->is_array()) {
        for (const Json &row : *rows) {
            const bool blocked = field(row, "kind") == s("حجب");
            report.rows.append(
                { field(row, "name"), blocked ? s("محجوب") : inheritanceShare(json::find(row, "share")),
                    inheritanceMoney(json::integer(row, "baisa").value_or(0)),
                    field(row, "reason") + QLatin1Char('\n') + s("المادة ") + field(row, "ref") });
        }
    }
    if (const Json *notes = json::find(result, "notes"); notes && notes->is_array()) {
        for (const Json &note : *notes) {
            report.notes.append(json::asText(note).value_or(QString()));
        }
    }
    report.notes.append(
        s("المبالغ لكل شخص. تسوية أجزاء البيسة بأكبر البواقي والتعادل بترتيب الصفوف. تراعى المادة 281/ج."));
    return report;
}

QWidget *inheritanceResultView(
    const Json &result, const Json &answers, const InheritanceResultActions &actions, QWidget *parent)
{
    const Theme &theme = Theme::of(parent);
    auto *view = new QWidget(parent);
    view->setObjectName(QStringLiteral("inheritance-result-view"));
    auto *layout = new QVBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);

    if (const auto message = json::text(result, "message")) {
        auto *shown = hint(*message, view);
        shown->setObjectName(QStringLiteral("inheritance-result-message"));
        layout->addWidget(shown);
        return view;
    }

    auto *heading = text(
        s("نتيجة المواريث · ") + field(result, "mode"), bold(theme.text[TextRole::headlineSmall]), view);
    heading->setObjectName(QStringLiteral("inheritance-result"));
    layout->addWidget(heading);
    auto *estate = text(s("صافي التركة ") + inheritanceMoney(inheritanceEstateBaisa(answers)) + s(" ر.ع."),
        theme.text[TextRole::titleMedium], view);
    estate->setObjectName(QStringLiteral("inheritance-estate"));
    layout->addWidget(estate);
    if (actions.reportActions) {
        layout->addWidget(actions.reportActions(view));
    }

    if (const Json *rows = json::find(result, "rows"); rows && rows->is_array()) {
        for (const Json &row : *rows) {
            layout->addWidget(rowCard(row, view));
        }
    }

    auto *details = new Collapsible(s("تفاصيل الحساب والمراجع"), view);
    details->setObjectName(QStringLiteral("inheritance-details"));
    if (const Json *notes = json::find(result, "notes"); notes && notes->is_array()) {
        for (const Json &note : *notes) {
            details->content()->addWidget(
                text(json::asText(note).value_or(QString()), theme.text[TextRole::bodyMedium], details));
        }
    }
    details->content()->addWidget(hint(s("أصل الفروض ") + inheritanceShare(json::find(result, "initial"))
            + s(". قانون الأحوال الشخصية 32/97، المواد 243–271، مع مراعاة 281/ج. إصدار المحرك "
                "inheritance-v7؛ اعتماد "
                "قانوني نهائي لم يصدر بعد."),
        details));
    auto *law = textButton(s("فتح نص القانون"), "inheritance-law-link", details);
    auto *handbook
        = textButton(s("تيسير أحكام الميراث · المرجع الفقهي التكميلي"), "inheritance-handbook-link", details);
    const auto open = actions.openLink;
    QObject::connect(law, &QPushButton::clicked, law,
        [open] { open(QString::fromLatin1(cited_links::personalStatusLaw)); });
    QObject::connect(handbook, &QPushButton::clicked, handbook,
        [open] { open(QString::fromLatin1(cited_links::inheritanceHandbook)); });
    details->content()->addWidget(law, 0, Qt::AlignLeading);
    details->content()->addWidget(handbook, 0, Qt::AlignLeading);
    layout->addWidget(details);

    auto *edit = textButton(s("تعديل البيانات"), "inheritance-edit-answers", view);
    const auto back = actions.editAnswers;
    QObject::connect(edit, &QPushButton::clicked, edit, [back] { back(); });
    layout->addWidget(edit, 0, Qt::AlignLeading);
    return view;
}

} // namespace rarade
