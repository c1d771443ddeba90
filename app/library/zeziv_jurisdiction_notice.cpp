#include "app/library/zeziv_jurisdiction_notice.h"

#include "app/library/library_anchor.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/theme.h"
#include "app/ui/theme_library.h"

#include <nlohmann/json.hpp>

namespace rarade::library {

JurisdictionNoticeText jurisdictionNotice(const Json &entry, bool arabic)
{
    const QString country = idText(json::find(entry, "country"));
    if (!country.isEmpty() && country != u"OM") {
        return { arabic ? QStringLiteral("مرجع مقارن من ") + country
                    + QStringLiteral(" — ليس تشريعًا عُمانيًا. تُراجع ملاءمته للمسألة والنص العُماني النافذ.")
                        : QStringLiteral("Comparative reference from ") + country
                    + QStringLiteral(
                        "; not Omani legislation. Check applicability against current Omani law."),
            true };
    }
    const QString kind = json::textOr(entry, "kind");
    if (kind == u"book" || kind == u"reference" || kind == u"journal_article") {
        return { inlineText(arabic, "مرجع فقهي أو قضائي — يُرجع إلى التشريع العُماني النافذ عند التطبيق.",
                     "Zeziv reference; application requires checking current Omani legislation."),
            false };
    }
    return { inlineText(arabic, "حالة نفاذ النص وتعديلاته تحتاج تحققًا مستقلًا من المصدر الرسمي.",
                 "Verify legal currency and amendments against the official source."),
        false };
}

ZezivJurisdictionNotice::ZezivJurisdictionNotice(const Json &entry, bool arabic, QWidget *parent)
    : QLabel(parent)
{
    const JurisdictionNoticeText notice = jurisdictionNotice(entry, arabic);
    comparative_ = notice.comparative;
    setObjectName(QStringLiteral("jurisdiction-notice"));
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setText(notice.text);
    QFont small = font();
    small.setPixelSize(12);
    setFont(small);
    const LibraryColours colours = libraryColours(Theme::of(parent));
    QPalette shades = palette();
    shades.setColor(QPalette::WindowText, comparative_ ? colours.warning : colours.muted);
    setPalette(shades);
    alignAtReadingStart(this);
}

} // namespace rarade::library

#include "moc_zeziv_jurisdiction_notice.cpp"
