/*
 * Draws the setup assistant as a column of numbered cards and keeps it in step with its
 * controller. The constructor builds the fixed widgets once, and from then on each changed signal
 * leads to render(), which copies the controller's whole state into them. User actions go the
 * other way, straight to the controller's slots, and come back as the next changed signal. Two
 * parts vary in size, the devices card and the candidate rows; they are built late into layouts
 * reserved for them, and each remembers what it last showed so that an unrelated change does not
 * rebuild it.
 */
#include "app/office/office_connection_setup_page.h"

#include "app/office/office_connection_setup_controller.h"
#include "app/office/office_devices_summary.h"
#include "app/ui/kit/bidi_text.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/kit/tappable.h"
#include "app/ui/theme.h"

#include <nlohmann/json.hpp>

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace rarade {

namespace {

// The plain text format keeps Qt from reading markup in a text that came from outside, such as a
// discovered address. The parent has to be given, because the theme is looked up through it.
UserText *textLine(const QString &text, TextRole role, const char *name, QWidget *parent)
{
    auto *label = new UserText(text, Theme::of(parent).text[role], parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    alignAtReadingStart(label);
    return label;
}

// Changes only the text colour of the label's own palette, so it can be called again on each
// render when the meaning of the text changes.
void paintText(QWidget *label, const QColor &color)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

QPushButton *button(const QString &text, const char *name, const char *variant, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    setButtonVariant(button, variant);
    return button;
}

// A framed card with its heading; the caller places it and fills its column.
struct Card {
    QWidget *box;
    QVBoxLayout *column;
};

Card card(const QString &heading, const char *name, QWidget *parent)
{
    auto *box = new PlainCard(parent);
    box->setObjectName(QString::fromLatin1(name));
    auto *inner = new QVBoxLayout(box);
    inner->setContentsMargins(16, 14, 16, 14);
    inner->setSpacing(10);
    // The devices card passes an empty heading and so starts directly with its content, without a
    // blank line above it.
    if (!heading.isEmpty()) {
        inner->addWidget(textLine(heading, TextRole::titleMedium, "cardHeading", box));
    }
    return { box, inner };
}

// A discovered address: tapping it checks it.
class CandidateRow : public Tappable<QWidget> {
public:
    CandidateRow(const QString &address, bool arabic, std::function<void()> onTap, QWidget *parent)
        : Tappable<QWidget>(std::move(onTap), parent)
    {
        const Theme &theme = Theme::of(parent);
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(0, 4, 0, 4);
        row->addWidget(new GlyphIcon(filledIcon("dns"), 22, theme.scheme.primary, this), 0, Qt::AlignTop);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        // The address is isolated as left-to-right text, so that its dots, slashes and port keep
        // their order inside an Arabic page.
        texts->addWidget(
            textLine(isolatedLeftToRight(address), TextRole::bodyLarge, "candidateAddress", this));
        // Shown on every row, whatever a later check says: being found on the network proves
        // nothing about whose server it is.
        texts->addWidget(textLine(inlineText(arabic, "مرشح لم يتم التحقق من هويته", "Unverified candidate"),
            TextRole::bodySmall, "candidateUnverified", this));
        row->addLayout(texts, 1);
    }
};

} // namespace

// The order at the end counts: the widgets come first, then the connection to changed, then a
// first render, and the controller's start last. Starting emits changed at once, and render()
// touches nearly all the widgets built here.
OfficeConnectionSetupPage::OfficeConnectionSetupPage(
    const PageContext &context, QString initialHost, bool owner, bool scrolls, QWidget *parent)
    : QWidget(parent)
    , arabic_(context.isArabic())
    , controller_(new OfficeConnectionSetupController(context, std::move(initialHost), owner, this))
{
    setObjectName(QStringLiteral("officeConnectionSetupPage"));
    setLayoutDirection(context.direction());
    setWindowTitle(inlineText(arabic_, "مساعد اتصال المكتب", "Office network setup"));
    const Theme &theme = Theme::of(this);

    QVBoxLayout *column = nullptr;
    // Both branches give a column whose parent widget then becomes the body. Without scrolling the
    // page lays itself out with no margins of its own and leaves the outer spacing to whatever
    // contains it.
    if (scrolls) {
        column = scrollingColumn(this, { .name = "officeConnectionSetupScroll", .sideways = false });
    } else {
        column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(12);
    }
    // The scrolled content, or the page itself.
    body_ = column->parentWidget() ? column->parentWidget() : this;
    QWidget *body = body_;

    column->addWidget(textLine(
        inlineText(arabic_, "يعمل ZIRORE VAVOZ داخل المكتب دون إنترنت. اتبع الإرشادات المبسطة أدناه.",
            "ZIRORE VAVOZ works inside the office without internet. Follow these simple steps."),
        TextRole::bodyLarge, "setupIntro", body));

    // 1. This computer's network.
    const Card networkCard
        = card(inlineText(arabic_, "1. شبكة الجهاز", "1. Device network"), "deviceNetworkCard", body);
    column->addWidget(networkCard.box);
    QVBoxLayout *network = networkCard.column;
    QWidget *networkBox = networkCard.box;
    auto *status = new QHBoxLayout;
    status->setSpacing(10);
    // Both icons are created in the same row and render() shows one of them at a time, which
    // avoids swapping the glyph of a single widget.
    networkIcon_ = new GlyphIcon(filledIcon("check_circle"), 28, theme.scheme.secondary, networkBox);
    networkIcon_->setObjectName(QStringLiteral("networkIcon"));
    status->addWidget(networkIcon_, 0, Qt::AlignTop);
    noNetworkIcon_ = new GlyphIcon(filledIcon("cloud_off"), 28, theme.actions.ignored, networkBox);
    noNetworkIcon_->setObjectName(QStringLiteral("noNetworkIcon"));
    status->addWidget(noNetworkIcon_, 0, Qt::AlignTop);
    auto *lines = new QVBoxLayout;
    lines->setSpacing(2);
    networkLine_ = textLine(QString(), TextRole::bodyLarge, "networkLine", networkBox);
    networkKind_ = textLine(QString(), TextRole::bodyMedium, "networkKind", networkBox);
    lines->addWidget(networkLine_);
    lines->addWidget(networkKind_);
    status->addLayout(lines, 1);
    refresh_ = new QPushButton(networkBox);
    refresh_->setObjectName(QStringLiteral("refreshNetwork"));
    setButtonVariant(refresh_, "text");
    refresh_->setIcon(glyphIcon(filledIcon("refresh"), 22, theme.scheme.primary));
    refresh_->setToolTip(inlineText(arabic_, "تحديث", "Refresh"));
    // The button has an icon and no text, so without this a screen reader would have no name to
    // read out.
    refresh_->setAccessibleName(refresh_->toolTip());
    status->addWidget(refresh_, 0, Qt::AlignTop);
    network->addLayout(status);
    network->addWidget(
        textLine(inlineText(arabic_,
                     "للاتصال بالواي فاي: افتح إعدادات Wi-Fi في جهازك، اختر شبكة المكتب وأدخل كلمة "
                     "المرور هناك. لن يطلبها ZIRORE VAVOZ أو يخزنها.",
                     "To join Wi-Fi, open your device Wi-Fi settings, select the office network and "
                     "enter its password there. ZIRORE VAVOZ never stores it."),
            TextRole::bodySmall, "wifiHint", networkBox));
    connect(refresh_, &QPushButton::clicked, controller_, &OfficeConnectionSetupController::runProbe);

    // An empty layout that holds the place between the first and second cards. The devices card
    // comes only after a probe has finished, and adding it to the main column then would put it
    // below everything else.
    devicesPlace_ = new QVBoxLayout;
    devicesPlace_->setContentsMargins(0, 0, 0, 0);
    column->addLayout(devicesPlace_);

    // 2. The office host.
    const Card hostCard
        = card(inlineText(arabic_, "2. التأكد من خادم المكتب", "2. Office host"), "officeHostCard", body);
    column->addWidget(hostCard.box);
    QVBoxLayout *host = hostCard.column;
    QWidget *hostBox = hostCard.box;
    host->addWidget(
        textLine(inlineText(arabic_,
                     "البحث المحلي يعرض الخوادم المحتملة. لا يُعتمد أي خادم دون HTTPS وربطه بهوية المكتب "
                     "وموافقة المالك.",
                     "Local discovery lists candidates only. HTTPS and office-owner pairing are mandatory."),
            TextRole::bodyMedium, "discoveryNote", hostBox));
    find_ = button(inlineText(arabic_, "البحث عن خادم المكتب تلقائيًا", "Find office host automatically"),
        "findOfficeHost", "outlined", hostBox);
    find_->setIcon(glyphIcon(filledIcon("travel_explore"), 20, theme.scheme.primary));
    host->addWidget(find_, 0, Qt::AlignLeading);
    connect(find_, &QPushButton::clicked, controller_, &OfficeConnectionSetupController::discover);
    discovering_ = new QProgressBar(hostBox);
    discovering_->setObjectName(QStringLiteral("discovering"));
    // An equal minimum and maximum make Qt draw a moving busy bar, as the search reports no
    // progress that could be shown as a share.
    discovering_->setRange(0, 0);
    discovering_->setTextVisible(false);
    discovering_->setMaximumHeight(6);
    host->addWidget(discovering_);
    // Holds the place for the rows under the busy bar, for the same reason as the devices layout:
    // the list is replaced after later searches.
    candidatesPlace_ = new QVBoxLayout;
    candidatesPlace_->setContentsMargins(0, 0, 0, 0);
    host->addLayout(candidatesPlace_);
    noCandidate_ = textLine(inlineText(arabic_, "إن لم يظهر خادم، استخدم دعوة المالك أو عنوانه المعتمد.",
                                "If nothing appears, use the owner invitation or approved address."),
        TextRole::bodyMedium, "noCandidate", hostBox);
    host->addWidget(noCandidate_);
    host->addWidget(textLine(inlineText(arabic_, "عنوان خادم المكتب (HTTPS)", "Office host URL (HTTPS)"),
        TextRole::labelLarge, "hostLabel", hostBox));
    host_ = new QLineEdit(controller_->host(), hostBox);
    host_->setObjectName(QStringLiteral("officeHost"));
    // An address reads left to right in either language.
    host_->setLayoutDirection(Qt::LeftToRight);
    host_->setInputMethodHints(Qt::ImhUrlCharactersOnly | Qt::ImhNoAutoUppercase | Qt::ImhNoPredictiveText);
    host->addWidget(host_);
    // The textEdited signal is raised by the user's typing but not by setText(), so an address
    // written by render() does not travel back to the controller as if it had been typed.
    connect(host_, &QLineEdit::textEdited, controller_, &OfficeConnectionSetupController::setHost);
    check_ = button(inlineText(arabic_, "اختبار الاتصال المحلي", "Check local office host"),
        "checkOfficeHost", "filled", hostBox);
    host->addWidget(check_, 0, Qt::AlignLeading);
    connect(check_, &QPushButton::clicked, controller_, &OfficeConnectionSetupController::check);
    checkResult_ = textLine(QString(), TextRole::bodyMedium, "checkResult", hostBox);
    host->addWidget(checkResult_);
    pairingHint_
        = textLine(inlineText(arabic_,
                       "لإكمال ربط هذا الخادم بأمان، استخدم رابط الدعوة الذي يصدره مالك المكتب. لا تُدخل كلمة "
                       "مرورك بناءً على نتيجة الاكتشاف وحدها.",
                       "Complete pairing using the office owner’s invitation. Never enter your password "
                       "based on discovery alone."),
            TextRole::bodyMedium, "pairingHint", hostBox);
    host->addWidget(pairingHint_);

    // 3. The owner's upload test.
    if (owner) {
        const Card uploadCard
            = card(inlineText(arabic_, "3. سرعة نقل الملفات إلى الخادم", "3. Local file upload quality"),
                "uploadCard", body);
        column->addWidget(uploadCard.box);
        QVBoxLayout *upload = uploadCard.column;
        uploadCard_ = uploadCard.box;
        upload->addWidget(
            textLine(inlineText(arabic_,
                         "اختبار بحزم بيانات اصطناعية صغيرة إلى خادم المكتب، وليس اختبار سرعة الإنترنت. "
                         "لا يتم إرسال أي ملف قضية.",
                         "Small synthetic upload to the authenticated office host. No legal files and no "
                         "internet test."),
                TextRole::bodyMedium, "uploadNote", uploadCard_));
        consent_ = new QCheckBox(
            inlineText(arabic_, "أوافق على اختبار النقل", "I consent to the transfer test"), uploadCard_);
        consent_->setObjectName(QStringLiteral("uploadConsent"));
        upload->addWidget(consent_);
        // The box is the source of the consent and the controller follows it. render() only
        // enables or disables the box and never writes its tick back.
        connect(consent_, &QCheckBox::toggled, controller_, &OfficeConnectionSetupController::setConsent);
        measure_ = button(inlineText(arabic_, "قياس سرعة الرفع", "Measure office upload"), "measureUpload",
            "filled", uploadCard_);
        upload->addWidget(measure_, 0, Qt::AlignLeading);
        connect(measure_, &QPushButton::clicked, controller_, &OfficeConnectionSetupController::measure);
        median_ = textLine(QString(), TextRole::headlineMedium, "uploadMedian", uploadCard_);
        upload->addWidget(median_);
        uploadAdvice_ = textLine(QString(), TextRole::bodyMedium, "uploadAdvice", uploadCard_);
        upload->addWidget(uploadAdvice_);
    }

    // One line serves both the failed check and the failed measurement; the later failure replaces
    // the earlier text. Starting a probe, a check or a measurement clears it.
    message_ = textLine(QString(), TextRole::bodyMedium, "setupMessage", body);
    paintText(message_, theme.scheme.error);
    column->addWidget(message_);
    column->addWidget(
        textLine(inlineText(arabic_,
                     "قد تمنع إعدادات عزل أجهزة Wi-Fi أو الشبكات المقسمة الاتصال المحلي. لا يغيّر ZIRORE "
                     "VAVOZ إعدادات حماية الراوتر دون تصريح.",
                     "Guest Wi-Fi isolation and network segmentation can block local access. Security "
                     "settings are not bypassed."),
            TextRole::bodySmall, "isolationNote", body));
    column->addStretch(1);

    // Connected before the start so that the scanning and searching states it sets are already
    // drawn when the constructor returns.
    connect(controller_, &PageController::changed, this, &OfficeConnectionSetupPage::render);
    render();
    controller_->start();
}

// Safe to repeat at will in the sense that it only reads the controller and sets the widgets to
// match, with no step that depends on which change brought it here. A new piece of controller
// state needs its line here to become visible.
void OfficeConnectionSetupPage::render()
{
    const Theme &theme = Theme::of(this);
    const OfficeConnectionSetupController &state = *controller_;
    const OfficeNetworkHints &hints = state.hints();
    // The hints stay those of the last finished probe while a new one runs. During a refresh the
    // icon therefore keeps its old answer, and only the line beside it says that the networks are
    // being checked.
    const bool connected = hints.localAddress;
    networkIcon_->setVisible(connected);
    noNetworkIcon_->setVisible(!connected);
    networkLine_->setText(state.scanning()
            ? inlineText(arabic_, "جار فحص الشبكة", "Checking networks")
            : (connected
                    ? inlineText(arabic_, "يوجد اتصال شبكة على الجهاز", "Network interface detected")
                    : inlineText(arabic_, "لم يتم اكتشاف اتصال مؤكد", "No confirmed network interface")));
    // The two hints are joined into one line. With both set it reads "Ethernet possible · Wi-Fi
    // possible"; with Ethernet alone it reads "Ethernet possible · Connection type uncertain";
    // with neither only the last part remains.
    QString kind;
    if (hints.ethernetPossible) {
        kind = inlineText(arabic_, "LAN محتمل · ", "Ethernet possible · ");
    }
    kind += hints.wifiPossible
        ? inlineText(arabic_, "Wi-Fi محتمل", "Wi-Fi possible")
        : inlineText(arabic_, "لا يمكن تحديد نوع الاتصال بدقة", "Connection type uncertain");
    networkKind_->setText(kind);
    refresh_->setEnabled(!state.scanning());
    renderDevices();

    find_->setEnabled(!state.discovering());
    discovering_->setVisible(state.discovering());
    renderCandidates();
    // The advice waits for the search to end, so it does not tell the user that nothing was found
    // while servers may still turn up.
    noCandidate_->setVisible(!state.discovering() && state.candidates().isEmpty());
    // While the user types, the two texts are already equal and the field is left alone; setting
    // it anyway would move the cursor to the end and drop the undo history. They differ after a
    // candidate is chosen, and then the field takes the new address.
    if (host_->text() != state.host()) {
        host_->setText(state.host());
    }
    check_->setEnabled(!state.checking());
    const std::optional<bool> &reachable = state.reachable();
    // Empty means that no check has finished since the last one was started or a candidate was
    // chosen, and then the line takes no room in the card.
    checkResult_->setVisible(reachable.has_value());
    if (reachable) {
        checkResult_->setText(*reachable
                ? inlineText(arabic_, "الخادم يستجيب. تبقى خطوة التحقق من هوية المكتب واعتماد الجهاز.",
                    "Host responds; office identity and device pairing still require "
                    "approval.")
                : inlineText(arabic_, "تعذر الوصول إلى الخادم؛ افحص عنوانه والشبكة.",
                    "Cannot reach host. Check its URL and local network."));
        paintText(checkResult_, *reachable ? theme.scheme.secondary : theme.actions.ignored);
    }
    // An empty result compares unequal to true, so the hint waits for a positive answer. The owner
    // does not see it, as it speaks of an invitation that the owner issues.
    pairingHint_->setVisible(reachable == true && !state.owner());

    if (uploadCard_) {
        consent_->setEnabled(!state.measuring());
        // Mirrors the controller's own test, so the button is live only when a click would start
        // something; ownership is already settled by the card's existence.
        measure_->setEnabled(state.consent() && !state.measuring());
        const std::optional<double> &median = state.medianUploadMbps();
        median_->setVisible(median.has_value());
        uploadAdvice_->setVisible(median.has_value());
        if (median) {
            median_->setText(isolatedLeftToRight(QString::number(*median, 'f', 1) + QStringLiteral(" Mbps")));
            // The median is compared as measured, before rounding to one decimal for display. A
            // median of 7.94 is shown as "7.9 Mbps" and counts as slow, while exactly 8.0 gets the
            // acceptable text.
            const bool slow = *median < OfficeConnectionSetupController::slowUploadMbps;
            uploadAdvice_->setText(slow
                    ? inlineText(arabic_,
                        "النقل بطيء للملفات الكثيرة. يفضل كابل LAN أو الاقتراب من نقطة Wi-Fi مع "
                        "رفع الملفات على دفعات.",
                        "Large transfers may be slow. Prefer Ethernet or closer Wi-Fi and staged "
                        "uploads.")
                    : inlineText(arabic_,
                        "المؤشر الأولي جيد، لكن هذه عينة صغيرة لا تضمن سرعة الأرشيف الكامل.",
                        "Initial result is acceptable, but this small sample does not guarantee "
                        "full archive speed."));
            paintText(uploadAdvice_, slow ? theme.actions.ignored : theme.scheme.onSurface);
        }
    }
    // Hidden rather than just emptied, because an empty visible label would still take a line and
    // the spacing around it.
    message_->setVisible(state.message().has_value());
    message_->setText(state.message().value_or(QString()));
}

// Brings the devices card into line with the last finished probe. After the first probe the card
// is built and the number 1 remembered; a refresh sets scanning and removes it; when that probe
// ends the count is 2 and a new card is built. A change from the check or the measurement finds
// the same number and leaves the card as it is.
void OfficeConnectionSetupPage::renderDevices()
{
    const OfficeConnectionSetupController &state = *controller_;
    const bool show = !state.scanning() && state.devices().has_value();
    if (devicesCard_ && (!show || devicesShown_ != state.probesDone())) {
        retire(devicesCard_);
        // Cleared at once, so the next test sees that no card stands and can build the new one in
        // this same call.
        devicesCard_ = nullptr;
    }
    if (!show || devicesCard_) {
        return;
    }
    const Card devices = card(QString(), "devicesCard", body_);
    devicesCard_ = devices.box;
    // The devices may be dereferenced here because the early return above has ruled out an empty
    // value.
    devices.column->addWidget(new OfficeDevicesSummary(*state.devices(), arabic_, devicesCard_));
    devicesPlace_->addWidget(devicesCard_);
    devicesShown_ = state.probesDone();
}

void OfficeConnectionSetupPage::renderCandidates()
{
    const QStringList &found = controller_->candidates();
    // Tapping a row makes the controller emit changed while the tap is still being handled. The
    // list is the same then, so this return also keeps the tapped row from being replaced under
    // its own handler.
    if (candidatesShown_ == found) {
        return;
    }
    if (candidates_) {
        retire(candidates_);
    }
    candidates_ = new QWidget(body_);
    candidates_->setObjectName(QStringLiteral("candidates"));
    auto *list = new QVBoxLayout(candidates_);
    list->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < found.size(); ++i) {
        // Copied out of the list, and again into the tap handler, because the list belongs to the
        // controller and is replaced when another search ends.
        const QString address = found[i];
        auto *row = new CandidateRow(
            address, arabic_, [this, address] { controller_->choose(address); }, candidates_);
        row->setObjectName(QStringLiteral("candidate-%1").arg(i));
        list->addWidget(row);
    }
    candidatesPlace_->addWidget(candidates_);
    // Remembered even when the new list is empty; the old rows are then gone and an empty
    // container stands in their place until a search brings a different result.
    candidatesShown_ = found;
}

} // namespace rarade

#include "moc_office_connection_setup_page.cpp"
