/*
 * Builds the widget tree that shows one division, either as a lone message or as the full result.
 * The full view stacks the heading, the estate, optional report actions, the rows, a collapsible
 * section with notes and sources, and an edit button. Nothing here computes shares or updates
 * itself: the view is a snapshot, and user actions leave through the callbacks in the actions
 * argument. The widgets are parented under the returned view, which belongs to the given parent.
 */
#include "app/calculators/pages/inheritance_result_view.h"

#include "app/calculators/inheritance/cited_links.h"
#include "app/calculators/pages/calculator_widgets.h"
#include "app/calculators/pages/inheritance_rows.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/theme.h"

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

QPushButton *textButton(const QString &label, const char *name, QWidget *parent)
{
    auto *button = new QPushButton(label, parent);
    button->setObjectName(QString::fromLatin1(name));
    setButtonVariant(button, "text");
    return button;
}

} // namespace

// Reads the record into a division first, so both overloads draw through the same code.
QWidget *inheritanceResultView(
    const Json &result, const Json &answers, const InheritanceResultActions &actions, QWidget *parent)
{
    return inheritanceResultView(InheritanceDivision::of(result, answers), actions, parent);
}

QWidget *inheritanceResultView(
    const InheritanceDivision &division, const InheritanceResultActions &actions, QWidget *parent)
{
    const Theme &theme = Theme::of(parent);
    auto *view = new QWidget(parent);
    view->setObjectName(QStringLiteral("inheritance-result-view"));
    auto *layout = new QVBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);

    // A message ends the view here: no rows, report actions, details or edit button are built, and
    // the remaining fields of the division are not read.
    if (division.message) {
        auto *shown = hint(*division.message, view);
        shown->setObjectName(QStringLiteral("inheritance-result-message"));
        layout->addWidget(shown);
        return view;
    }

    auto *heading
        = text(s("نتيجة المواريث · ") + division.mode, bold(theme.text[TextRole::headlineSmall]), view);
    heading->setObjectName(QStringLiteral("inheritance-result"));
    layout->addWidget(heading);
    auto *estate = text(s("صافي التركة ") + inheritanceMoney(division.estateBaisa) + s(" ر.ع."),
        theme.text[TextRole::titleMedium], view);
    estate->setObjectName(QStringLiteral("inheritance-estate"));
    layout->addWidget(estate);
    // The report actions are optional. When given, the callback receives the view as parent and
    // returns the widget to place between the estate and the rows.
    if (actions.reportActions) {
        layout->addWidget(actions.reportActions(view));
    }

    layout->addWidget(new InheritanceRowsView(division.rows, view));

    auto *details = new Collapsible(s("تفاصيل الحساب والمراجع"), view);
    details->setObjectName(QStringLiteral("inheritance-details"));
    for (const QString &note : division.notes) {
        details->content()->addWidget(text(note, theme.text[TextRole::bodyMedium], details));
    }
    details->content()->addWidget(hint(s("أصل الفروض ") + division.initial
            + s(". قانون الأحوال الشخصية 32/97، المواد 243–271، مع مراعاة 281/ج. إصدار المحرك "
                "inheritance-v7؛ اعتماد "
                "قانوني نهائي لم يصدر بعد."),
        details));
    auto *law = textButton(s("فتح نص القانون"), "inheritance-law-link", details);
    auto *handbook
        = textButton(s("تيسير أحكام الميراث · المرجع الفقهي التكميلي"), "inheritance-handbook-link", details);
    // Copied out of actions because the click comes after this function has returned, when the
    // caller's object may be gone. The lambdas capture the copy by value.
    const auto open = actions.openLink;
    // The button is also the context object, so the connection ends when the button is destroyed.
    QObject::connect(law, &QPushButton::clicked, law,
        [open] { open(QString::fromLatin1(cited_links::personalStatusLaw)); });
    QObject::connect(handbook, &QPushButton::clicked, handbook,
        [open] { open(QString::fromLatin1(cited_links::inheritanceHandbook)); });
    // Leading alignment keeps the buttons at their own width instead of stretching them across the
    // column, and follows the layout direction: the right edge in a right-to-left layout.
    details->content()->addWidget(law, 0, Qt::AlignLeading);
    details->content()->addWidget(handbook, 0, Qt::AlignLeading);
    layout->addWidget(details);

    auto *edit = textButton(s("تعديل البيانات"), "inheritance-edit-answers", view);
    const auto back = actions.editAnswers;
    // The lambda takes no parameters, so the checked flag of the clicked signal is dropped before
    // the callback runs.
    QObject::connect(edit, &QPushButton::clicked, edit, [back] { back(); });
    layout->addWidget(edit, 0, Qt::AlignLeading);
    return view;
}

} // namespace rarade
