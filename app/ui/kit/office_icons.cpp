/*
 * Resolves an icon to a colour picture or a font glyph and paints it. A look's own artwork comes
 * first, then the picture listed for its glyph name and style; with neither, a glyph from the icon
 * fonts is drawn. OfficeIcon holds such a look and takes a missing size or colour from the theme,
 * JourneyIcon fills the look from a journey key, and GlyphIcon draws the font glyph alone. The
 * lookup tables and loaded pictures are built on first use and then kept. A glyph name without a
 * code, or a picture that does not load, paints nothing.
 */
#include "app/ui/kit/office_icons.h"

#include "app/ui/fonts.h"

#include <QAccessible>
#include <QHash>
#include <QPainter>

#include <map>

namespace rarade {

namespace {

struct GlyphCode {
    const char16_t *name;
    char32_t code;
};

// A name needs a row here before paintGlyph can draw it, and its code must exist in the icon font
// of the style asked for. Names must stay unique: when the table is loaded, a later row replaces
// an earlier one of the same name.
const GlyphCode glyphCodes[] = {
    // Work handed out from a case.
    { u"swap_horiz", 0xE8D4 }, { u"group_add", 0xE7F0 },
    // The main shell's destinations and bars.
    { u"space_dashboard", 0xE66B }, { u"code", 0xE86F }, { u"system_update_alt", 0xE8D7 }, { u"dns", 0xE875 },
    { u"forum", 0xE0BF }, { u"auto_awesome", 0xE65F }, { u"language", 0xE894 }, { u"campaign", 0xEF49 },
    { u"account_tree", 0xE97A }, { u"travel_explore", 0xE2DB }, { u"lock_outline", 0xE899 },
    { u"home", 0xE88A }, { u"folder_shared", 0xE2C9 }, { u"archive", 0xE149 }, { u"badge", 0xEA67 },
    { u"calculate", 0xEA5F }, { u"devices", 0xE1B1 }, { u"manage_accounts", 0xF02E },
    { u"admin_panel_settings", 0xEF3D }, { u"engineering", 0xEA3D }, { u"cloud_done", 0xE2BF },
    { u"support_agent", 0xF0E2 }, { u"help_outline", 0xE8FD }, { u"alternate_email", 0xE0E6 },
    { u"grid_view", 0xE9B0 }, { u"account_circle", 0xE853 }, { u"text_fields", 0xE262 }, { u"menu", 0xE5D2 },
    { u"logout", 0xE9BA }, { u"account_balance", 0xE84F }, { u"account_balance_wallet", 0xE850 },
    { u"add_task", 0xF23A }, { u"arrow_back", 0xE5C4 }, { u"arrow_forward", 0xE5C8 },
    { u"assessment", 0xE85C }, { u"assignment", 0xE85D }, { u"assignment_ind", 0xE85E },
    { u"assignment_late", 0xE85F }, { u"backup", 0xE864 }, { u"balance", 0xEAF6 }, { u"bar_chart", 0xE26B },
    { u"business", 0xE0AF }, { u"calendar_month", 0xEBCC }, { u"calendar_today", 0xE935 },
    { u"calendar_view_week", 0xEFE8 }, { u"call", 0xE0B0 }, { u"camera_alt", 0xE3B0 }, { u"check", 0xE5CA },
    { u"chevron_left", 0xE5CB }, { u"check_circle", 0xE86C }, { u"chevron_right", 0xE5CC },
    { u"close", 0xE5CD }, { u"cloud_off", 0xE2C1 }, { u"delete_outline", 0xE92E }, { u"description", 0xE873 },
    { u"done_all", 0xE877 }, { u"date_range", 0xE916 }, { u"download", 0xF090 }, { u"edit", 0xE3C9 },
    { u"email", 0xE0BE }, { u"error_outline", 0xE001 }, { u"event", 0xE878 }, { u"event_available", 0xE614 },
    { u"event_busy", 0xE615 }, { u"event_note", 0xE616 }, { u"folder", 0xE2C7 }, { u"folder_copy", 0xEBBD },
    { u"folder_open", 0xE2C8 }, { u"gavel", 0xE90E }, { u"groups", 0xF233 }, { u"history", 0xE889 },
    { u"inbox", 0xE156 }, { u"info", 0xE88E }, { u"key", 0xE73C }, { u"lock", 0xE897 }, { u"label", 0xE892 },
    { u"library_add", 0xE02E }, { u"library_books", 0xE02F }, { u"mail_outline", 0xE0E1 },
    { u"manage_search", 0xF02F }, { u"menu_book", 0xEA19 }, { u"notifications", 0xE7F4 },
    { u"notifications_active", 0xE7F7 }, { u"notifications_none", 0xE7F5 }, { u"pending_actions", 0xF1BB },
    { u"people_outline", 0xE7FC }, { u"person", 0xE7FD }, { u"person_add", 0xE7FE }, { u"phone", 0xE0CD },
    { u"phone_in_talk", 0xE61D }, { u"print", 0xE8AD }, { u"priority_high", 0xE645 }, { u"refresh", 0xE5D5 },
    { u"restore", 0xE8B3 }, { u"rule_folder", 0xF1C9 }, { u"save", 0xE161 }, { u"schedule", 0xE8B5 },
    { u"search", 0xE8B6 }, { u"security", 0xE32A }, { u"sell", 0xF05B }, { u"send", 0xE163 },
    { u"settings", 0xE8B8 }, { u"shield", 0xE9E0 }, { u"sort", 0xE164 }, { u"storage", 0xE1DB },
    { u"tag", 0xE9EF }, { u"task_alt", 0xE2E6 }, { u"today", 0xE8DF }, { u"upload_file", 0xE9FC },
    { u"verified", 0xEF76 }, { u"visibility", 0xE8F4 }, { u"visibility_off", 0xE8F5 }, { u"warning", 0xE002 },
    { u"work", 0xE8F9 }, { u"work_outline", 0xE943 },
    // The finance module, the module acts and the settings hub.
    { u"add_business", 0xE729 }, { u"add_card", 0xEB86 }, { u"auto_stories", 0xE666 },
    { u"contact_phone", 0xE0CF }, { u"contrast", 0xEB37 }, { u"draw", 0xE746 }, { u"edit_note", 0xE745 },
    { u"font_download", 0xE167 }, { u"how_to_reg", 0xE174 }, { u"inventory_2", 0xE1A1 },
    { u"person_add_alt_1", 0xEF65 }, { u"public", 0xE80B }, { u"qr_code_2", 0xE00A }, { u"timer", 0xE425 },
    { u"translate", 0xE8E2 }, { u"trending_up", 0xE8E5 }, { u"wifi_tethering", 0xE1E2 },
    // Required actions.
    { u"block", 0xE14B }, { u"expand_more", 0xE5CF }, { u"expand_less", 0xE5CE }, { u"open_in_full", 0xF1CE },
    // A document's action menu.
    { u"more_vert", 0xE5D4 },
    // The approved dashboard.
    { u"add_box", 0xE146 }, { u"lightbulb", 0xE0F0 }, { u"mic", 0xE029 }, { u"science", 0xEA4B },
    // The manual Word templates.
    { u"open_in_new", 0xE89E }, { u"chat_bubble_outline", 0xE0CB },
    // The case print packet.
    { u"arrow_upward", 0xE5D8 }, { u"arrow_downward", 0xE5DB }, { u"palette", 0xE40A },
    // The owner's device invitations.
    { u"link", 0xE157 }, { u"link_off", 0xE16F },
    // The authenticator of the governance panels.
    { u"phonelink_lock", 0xE0DC },
    // The office intercom's call card.
    { u"call_end", 0xE0B1 }, { u"mic_off", 0xE02B }, { u"call_received", 0xE0B5 },
    // The device transfers.
    { u"move_up", 0xEB64 }, { u"cancel", 0xE5C9 },
    // The maintenance page's immediate cancel.
    { u"stop", 0xE047 },
    // The library's PDF reader.
    { u"zoom_in", 0xE8FF }, { u"zoom_out", 0xE900 },
    // The connected mail reader's and a support request's attachments.
    { u"attach_file", 0xE226 },
    // A source PDF's button (the legal unit page, the library's readers).
    { u"picture_as_pdf", 0xE415 },
    // The WhatsApp assistant's destination, view chooser and cards.
    { u"chat", 0xE0B7 }, { u"dashboard", 0xE871 }
};

} // namespace

char32_t iconCodepoint(const QString &name)
{
    // Built on the first call and only read afterwards; C++ runs the build once even if several
    // threads arrive together.
    static const QHash<QString, char32_t> codes = [] {
        QHash<QString, char32_t> out;
        for (const GlyphCode &g : glyphCodes) {
            out.insert(QString::fromUtf16(g.name), g.code);
        }
        return out;
    }();
    // 0 stands for an unknown name, so no row may use it as its code. Matching is case-sensitive.
    return codes.value(name, 0);
}

QFont iconFont(IconStyle style, double pixelSize)
{
    // Qt can match an application font only once it is registered, so this comes before the QFont
    // is made.
    registerApplicationFonts();
    const IconFontFamilies &families = iconFontFamilies();
    QFont font(style == IconStyle::outlined ? families.outlined
            : style == IconStyle::rounded   ? families.rounded
                                            : families.filled);
    // Qt does not accept a pixel size of 0 or less, so a size of 0.4, which rounds to 0, is raised
    // to 1.
    font.setPixelSize(std::max(1, int(std::lround(pixelSize))));
    // Without this Qt may take a code that the icon font lacks from some other font and show an
    // unrelated sign.
    font.setStyleStrategy(QFont::NoFontMerging);
    return font;
}

// A light copy up and to the left and a soft dark one down and to the right make the glyph look
// raised. The alpha comes first in the colours: white at 0x70, about 44 percent, and black at
// 0x98, about 60. The offsets are fixed and do not grow with the icon.
std::vector<IconShadow> officeIconShadows()
{
    return { { QColor::fromRgba(0x70FFFFFF), QPointF(-0.45, -0.55), 0 },
        { QColor::fromRgba(0x98000000), QPointF(0.8, 1.2), 1.3 } };
}

// Draws the shadows in list order and the glyph last, on top of them. The text is centred in rect,
// but its height comes from size alone. An unknown name returns before the painter is touched.
void paintGlyph(QPainter &painter, const QRectF &rect, const IconGlyph &glyph, double size,
    const QColor &color, const std::vector<IconShadow> &shadows)
{
    const char32_t code = iconCodepoint(glyph.name);
    if (code == 0) {
        return;
    }
    const QString text = QString::fromUcs4(&code, 1);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(iconFont(glyph.style, size));
    for (const IconShadow &shadow : shadows) {
        QColor c = shadow.color;
        if (shadow.blur > 0) {
            // A soft shade: the glyph spread a little round its offset.
            c.setAlphaF(c.alphaF() / 3);
            painter.setPen(c);
            // A blur of 1.3 puts the second copy 0.65 to the right and the third 0.65 down. Each
            // has a third of the alpha, so 0.6 becomes 0.2, and where all three overlap they reach
            // 1 - 0.8^3, about 0.49.
            for (const QPointF d :
                { QPointF(0, 0), QPointF(shadow.blur / 2, 0), QPointF(0, shadow.blur / 2) }) {
                painter.drawText(rect.translated(shadow.offset + d), Qt::AlignCenter, text);
            }
        } else {
            painter.setPen(c);
            painter.drawText(rect.translated(shadow.offset), Qt::AlignCenter, text);
        }
    }
    painter.setPen(color);
    painter.drawText(rect, Qt::AlignCenter, text);
    painter.restore();
}

// Renders at twice the logical size to stay sharp on dense screens: a size of 18.5 gives a side of
// 19 and a pixmap of 38 by 38. The pixel ratio is set before the painter opens, so painting still
// runs from 0 to 19.
QIcon glyphIcon(const IconGlyph &glyph, double size, const QColor &color)
{
    const int side = int(std::ceil(size));
    QPixmap pixmap(QSize(side, side) * 2);
    pixmap.setDevicePixelRatio(2);
    // A new pixmap holds undefined content, so it has to be cleared before the glyph is drawn.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    paintGlyph(painter, QRectF(0, 0, side, side), glyph, size, color);
    painter.end();
    return QIcon(pixmap);
}

// Looks a picture up by name and style together, with no fallback between styles: search has one
// when filled or rounded, but outlined gives nullopt and the font glyph is drawn instead.
std::optional<QString> officeIconArtwork(const IconGlyph &glyph)
{
    using S = IconStyle;
    static const std::map<std::pair<QString, S>, QString> table = [] {
        std::map<std::pair<QString, S>, QString> out;
        auto add = [&out](const char *artwork, std::initializer_list<std::pair<const char *, S>> glyphs) {
            for (const auto &[name, style] : glyphs) {
                out[{ QString::fromLatin1(name), style }] = QString::fromLatin1(artwork);
            }
        };
        add("balance_scale", { { "balance", S::filled }, { "gavel", S::filled }, { "balance", S::rounded } });
        add("clipboard",
            { { "assignment_ind", S::outlined }, { "add_task", S::filled }, { "task_alt", S::outlined },
                { "assignment", S::outlined } });
        add("spiral_calendar",
            { { "calendar_view_week", S::filled }, { "calendar_month", S::filled },
                { "calendar_month", S::outlined }, { "event", S::outlined },
                { "event_available", S::rounded }, { "calendar_today", S::outlined },
                { "event_note", S::filled } });
        add("books",
            { { "library_books", S::filled }, { "library_add", S::outlined }, { "menu_book", S::rounded } });
        add("file_folder",
            { { "rule_folder", S::outlined }, { "download", S::outlined }, { "folder_open", S::outlined },
                { "folder", S::outlined }, { "folder_copy", S::outlined } });
        add("cloud", { { "upload_file", S::filled }, { "backup", S::outlined }, { "storage", S::filled } });
        add("incoming_envelope",
            { { "send", S::outlined }, { "mail_outline", S::rounded }, { "mail_outline", S::filled },
                { "email", S::outlined } });
        add("magnifying_glass_tilted_left",
            { { "manage_search", S::filled }, { "search", S::filled }, { "search", S::rounded } });
        add("shield", { { "security", S::filled } });
        add("briefcase", { { "work_outline", S::filled } });
        add("telephone_receiver", { { "call", S::filled }, { "phone_in_talk", S::outlined } });
        add("bell",
            { { "notifications", S::outlined }, { "notifications_none", S::outlined },
                { "notifications_none", S::rounded }, { "notifications", S::filled } });
        add("bar_chart", { { "bar_chart", S::rounded }, { "assessment", S::outlined } });
        add("busts_in_silhouette",
            { { "groups", S::outlined }, { "people_outline", S::rounded }, { "person_add", S::outlined } });
        add("page_facing_up", { { "description", S::outlined } });
        add("gear", { { "settings", S::outlined } });
        add("floppy_disk", { { "save", S::outlined } });
        add("pencil", { { "edit", S::outlined } });
        add("wastebasket", { { "delete_outline", S::filled } });
        add("camera", { { "camera_alt", S::outlined } });
        add("printer", { { "print", S::outlined } });
        add("alarm_clock", { { "schedule", S::filled } });
        add("key", { { "key", S::outlined } });
        return out;
    }();
    const auto it = table.find({ glyph.name, glyph.style });
    if (it == table.end()) {
        return std::nullopt;
    }
    return it->second;
}

// Finds the picture for a journey key, matched exactly. An unknown key gives nullopt, which lets
// OfficeIcon fall back to the picture of the glyph and then to the glyph itself.
std::optional<QString> journeyArtwork(const QString &key)
{
    static const QHash<QString, QString> table = [] {
        QHash<QString, QString> out;
        auto add = [&out](const char *artwork, std::initializer_list<const char *> keys) {
            for (const char *k : keys) {
                out.insert(QString::fromLatin1(k), QString::fromLatin1(artwork));
            }
        };
        add("balance_scale", { "newCase", "unifiedCases", "cases", "addCase" });
        add("busts_in_silhouette",
            { "newClient", "addEmployee", "newUser", "clients", "addClient", "users", "hr", "owner" });
        add("clipboard", { "newTask", "tasks", "today" });
        add("spiral_calendar", { "weekly", "sessions", "addSession" });
        add("cloud", { "upload", "manualBackup", "backup", "platformStorage" });
        add("chart_increasing", { "addClaim", "finance" });
        add("bar_chart", { "financeReport", "reports", "reportTile", "statsTile", "platformActivity" });
        add("calendar", { "leaveRequest" });
        add("incoming_envelope", { "send", "inbox", "connectedMail", "platformComms" });
        add("bell", { "broadcast", "platformAds", "notifications", "platformAlerts" });
        add("magnifying_glass_tilted_left", { "research" });
        add("house", { "newOffice", "dashboard", "platformHome" });
        add("memo", { "newTemplate" });
        add("page_facing_up", { "generateDocument", "documents", "templateTile", "templates" });
        add("shield", { "devicePolicy", "audit" });
        add("globe_with_meridians", { "platformSources", "zezivSources", "platformWebsite" });
        add("telephone_receiver", { "supportAdmin", "intercom" });
        add("desktop_computer", { "platformChat", "platformServers", "devices" });
        add("books", { "legal", "libraryTile", "platformLibrary" });
        add("gear", { "settings" });
        add("briefcase", { "dailyBag" });
        add("toolbox", { "maintenance", "developer" });
        add("card_index_dividers", { "archive" });
        add("hammer_and_wrench", { "executionFiles" });
        add("locked_with_key", { "authSessions" });
        return out;
    }();
    const auto it = table.find(key);
    if (it == table.end()) {
        return std::nullopt;
    }
    return *it;
}

QString artworkPath(const QString &name)
{
    return QStringLiteral(":/assets/office_3d/") + name + QStringLiteral(".webp");
}

// Decodes each picture once and keeps it. QImage shares its pixels between copies, so returning by
// value is cheap. The cache is a plain hash without a lock, so callers have to stay on one thread.
QImage artworkImage(const QString &name)
{
    static QHash<QString, QImage> cache;
    const auto it = cache.constFind(name);
    if (it != cache.constEnd()) {
        return *it;
    }
    QImage image(artworkPath(name));
    // A picture that failed to load is kept too, as a null image, so it is not tried again on
    // later paints.
    cache.insert(name, image);
    return image;
}

void paintArtwork(QPainter &painter, const QRectF &square, const QString &name, double opacity)
{
    const QImage image = artworkImage(name);
    if (image.isNull()) {
        return;
    }
    // The picture is fitted into square without stretching and then centred: 512 by 256 in a
    // square of 24 becomes 24 by 12, with 6 free above and below.
    QSizeF fitted = QSizeF(image.size()).scaled(square.size(), Qt::KeepAspectRatio);
    const QRectF target(square.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted);
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // setOpacity replaces the current value, so the two are multiplied to respect a fade already
    // set: 0.5 with 0.8 paints at 0.4.
    painter.setOpacity(painter.opacity() * opacity);
    painter.drawImage(target, image);
    painter.restore();
}

OfficeIcon::OfficeIcon(OfficeIconLook look, QWidget *parent)
    : QWidget(parent)
    , look_(std::move(look))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // look has been moved from by now, so the label is read from look_. Without a label no
    // accessible name is set here.
    if (!look_.semanticsLabel.isEmpty()) {
        setAccessibleName(look_.semanticsLabel);
    }
}

// Shows only while the icon is drawn as a font glyph, since pictures keep their own colours.
void OfficeIcon::setColor(const QColor &color)
{
    look_.color = color;
    update();
}

// The look's own artwork wins over the table, and nullopt means a font glyph. paint applies the
// same order by itself, so the two must change together.
std::optional<QString> OfficeIcon::resolvedArtwork() const
{
    return look_.artwork ? look_.artwork : officeIconArtwork(look_.glyph);
}

// Falls back from the look's size to the theme's and then to 24. paint repeats this chain, and
// both must agree for the size hint to fit.
double OfficeIcon::drawnSize() const
{
    return look_.size.value_or(Theme::of(this).icons.size.value_or(24));
}

// The theme's opacity applies to pictures only; for a font glyph the answer is 1.
double OfficeIcon::drawnOpacity() const
{
    return resolvedArtwork() ? Theme::of(this).icons.opacity.value_or(1) : 1;
}

QSize OfficeIcon::sizeHint() const
{
    // Halves round up, so 22.5 asks for 23, while painting keeps the exact 22.5.
    const int s = int(std::lround(drawnSize()));
    return { s, s };
}

void OfficeIcon::paint(QPainter &painter, const QRectF &rect, const OfficeIconLook &look, const Theme &theme)
{
    const double size = look.size.value_or(theme.icons.size.value_or(24));
    // The icon keeps its size whatever the size of rect: 24 in a 40 by 40 rect starts 8 in from
    // the left and top.
    const QRectF square(rect.center() - QPointF(size / 2, size / 2), QSizeF(size, size));
    const std::optional<QString> artwork = look.artwork ? look.artwork : officeIconArtwork(look.glyph);
    if (!artwork) {
        // A colour never set is invalid and turns into the theme's onSurface. Shadows left unset
        // get the standard pair, whereas an empty list means none.
        paintGlyph(painter, square, look.glyph, size,
            look.color.isValid() ? look.color : theme.scheme.onSurface,
            look.shadows.value_or(officeIconShadows()));
        return;
    }
    // The artwork keeps its own colours: the icon's colour and shadows do not apply.
    paintArtwork(painter, square, *artwork, theme.icons.opacity.value_or(1));
}

void OfficeIcon::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paint(painter, rect(), look_, Theme::of(this));
}

// specFor runs before the OfficeIcon part is constructed, so it may use only its arguments.
JourneyIcon::JourneyIcon(const QString &journey, IconGlyph icon, QColor color, double size, QWidget *parent)
    : OfficeIcon(specFor(journey, std::move(icon), color, size), parent)
{
}

OfficeIconLook JourneyIcon::specFor(const QString &journey, IconGlyph icon, QColor color, double size)
{
    // An unknown journey leaves artwork empty, and the glyph then decides what is drawn. The size
    // is always set, so the theme's icon size does not apply here.
    return { .glyph = std::move(icon),
        .size = size,
        .color = color,
        .shadows = officeIconShadows(),
        .artwork = journeyArtwork(journey) };
}

GlyphIcon::GlyphIcon(IconGlyph glyph, double size, QColor color, QWidget *parent)
    : QWidget(parent)
    , glyph_(std::move(glyph))
    , size_(size)
    , color_(color)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Clicks pass through to the parent, so a glyph placed on a clickable widget does not swallow
    // them.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void GlyphIcon::setColor(const QColor &color)
{
    color_ = color;
    update();
}

QSize GlyphIcon::sizeHint() const
{
    // Rounded up rather than to the nearest, so the widget does not ask for less than the glyph
    // size: 18.2 asks for 19.
    const int s = int(std::ceil(size_));
    return { s, s };
}

void GlyphIcon::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Goes straight to paintGlyph, so even a name that has a picture is drawn as a font glyph in
    // color_.
    paintGlyph(painter, rect(), glyph_, size_, color_);
}

} // namespace rarade

#include "moc_office_icons.cpp"
