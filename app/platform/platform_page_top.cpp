/*
 * Builds the parts that console pages have in common, so that their titles, refresh buttons and
 * scrolling bodies look and are named alike. The functions keep no state: each creates widgets
 * under the parent it is given and returns pointers for the caller to connect and update.
 * pageTop() is put together from line() and refreshButton() and also fills the caller's layout,
 * while the others leave the placing to the caller.
 */
#include "app/platform/platform_page_top.h"

#include "app/ui/kit/bidi_text.h"
#include "app/ui/kit/busy_bar.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/kit/text_cut.h"
#include "app/ui/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace rarade::platform_page {

QLabel *line(const QString &text, QWidget *parent, const char *name, std::optional<TextRole> role)
{
    PlainLabelOptions options;
    options.name = name;
    options.role = role;
    // The label starts empty because showLine() sets the text, cut to the line.
    QLabel *label = plainLabel(QString(), parent, options);
    text_cut::showLine(label, text);
    return label;
}

QPushButton *refreshButton(QWidget *parent, const char *name, bool arabic)
{
    auto *button = new QPushButton(parent);
    // pageTop() passes null here and sets the name itself, since its names are joined from a
    // prefix at run time.
    if (name) {
        button->setObjectName(QLatin1String(name));
    }
    button->setIcon(glyphIcon(filledIcon("refresh"), 22, Theme::of(parent).scheme.primary));
    button->setToolTip(inlineText(arabic, u"تحديث", u"Refresh"));
    // The button shows an icon without text, so a screen reader needs the name from here.
    button->setAccessibleName(button->toolTip());
    return button;
}

PageTop pageTop(QWidget *page, QVBoxLayout *layout, const QString &title, const QString &prefix, bool arabic)
{
    auto *heading = new QHBoxLayout;
    QLabel *label = line(title, page, nullptr, TextRole::headlineSmall);
    label->setObjectName(prefix + QStringLiteral("-title"));
    heading->addWidget(label, 1);
    QPushButton *refresh = refreshButton(page, nullptr, arabic);
    refresh->setObjectName(prefix + QStringLiteral("-refresh"));
    heading->addWidget(refresh);
    layout->addLayout(heading);
    BusyBarOptions options;
    options.thin = true;
    QProgressBar *busy = busyBar(page, options);
    busy->setObjectName(prefix + QStringLiteral("-loading"));
    layout->addWidget(busy);
    return { refresh, busy };
}

ScrollingPart body(QWidget *page, const char *name)
{
    ScrollingOptions scrolling;
    scrolling.name = name;
    scrolling.sideways = false;
    scrolling.margins = QMargins(0, 0, 0, 20);
    return scrollingPart(page, scrolling);
}

QString leftToRight(const QString &value, bool arabic)
{
    return arabic ? isolatedLeftToRight(value) : value;
}

} // namespace rarade::platform_page
