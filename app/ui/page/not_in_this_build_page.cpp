/*
 * Shows one centred, wrapped text taken from the strings it is given; the context constructor only
 * delegates, so both ways of making the page share one setup.
 */
#include "app/ui/page/not_in_this_build_page.h"

#include "app/ui/page/page_context.h"
#include "app/ui/strings.h"
#include "app/ui/theme.h"

#include <QGuiApplication>
#include <QLabel>
#include <QVBoxLayout>

namespace rarade {

NotInThisBuildPage::NotInThisBuildPage(const PageContext &context, QWidget *parent)
    : NotInThisBuildPage(context.strings(), parent)
{
}

NotInThisBuildPage::NotInThisBuildPage(const Strings &strings, QWidget *parent)
    : QWidget(parent)
    , text_(new QLabel(strings(QStringLiteral("notInThisBuild")), this))
{
    setObjectName(QStringLiteral("notInThisBuildPage"));
    // The direction set here holds for the whole application, so a page made inside a parent
    // leaves it alone.
    if (!parent) {
        // The program's root in a mode not built: its windows read in its language.
        QGuiApplication::setLayoutDirection(strings.direction());
    }
    text_->setAlignment(Qt::AlignCenter);
    text_->setWordWrap(true);
    text_->setFont(Theme::of(this).font(TextRole::titleMedium));
    auto *layout = new QVBoxLayout(this);
    // The equal stretches above and below keep the text in the vertical middle.
    layout->addStretch();
    layout->addWidget(text_);
    layout->addStretch();
}

QString NotInThisBuildPage::text() const
{
    return text_->text();
}

} // namespace rarade

#include "moc_not_in_this_build_page.cpp"
