/*
 * Pictures the intercom in English and Arabic: the preview panel, the live page, an incoming call
 * over another page, and an answered call with and without a microphone. Each picture first sets
 * the node's state, then opens a host around the widget, lets it settle and saves it. The page is
 * closed before the next one, since node and log are shared by all of them. There are five
 * pictures for each language.
 */
#include "app/support_desk/intercom_controller.h"
#include "app/support_desk/intercom_host.h"
#include "app/support_desk/intercom_page.h"
#include "app/support_desk/intercom_panel.h"
#include "app/ui/kit/reference_widgets.h"
#include "tests/support/screenshot_test.h"
#include "tests/support_desk/intercom_fakes.h"

#include <QLabel>
#include <QVBoxLayout>

namespace rarade::test {
namespace {

// Pictures of the intercom over a scripted node with the fake audio.
class IntercomScreenshots : public ScreenshotTest {
protected:
    void SetUp() override
    {
        ScreenshotTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        // Puts a session whose node is scripted in place of the base fixture's, so colleagues()
        // has to run before host() opens and polls.
        session_ = sessionWithNode(*server_, officeUser(), time_, node_);
    }

    OfficeIntercomHost &host(QWidget *child)
    {
        OfficeIntercomHost &made
            = open<OfficeIntercomHost>(fakeMediaMaker(log_), QLatin1String(language_) == u"ar");
        made.window()->resize(1280, 720);
        made.setChild(child);
        settleWidgets();
        return made;
    }
    // Two contacts are online and one is not, so both kinds of row show. The accept reply is set
    // each time, though only the answered calls use it.
    void colleagues(Json calls = Json::array())
    {
        node_->state(stateOf(Json::array({ contact("12", "Salim Al-Harthy — Partner", true),
                                 contact("13", "Huda Al-Balushi — Lawyer", true),
                                 contact("14", "Maryam Al-Rawahi — Secretary", false) }),
            std::move(calls)));
        node_->reply(QStringLiteral("POST"), callPathOf(firstCallId, "accept"),
            json::compact(callRecord(firstCallId, "active", true, "Salim Al-Harthy")));
    }

    IntercomNode *node_ = nullptr;
    FakeMediaLog log_;
};

TEST_F(IntercomScreenshots, ThePagePreviewLiveAndCalls)
{
    for (const char *language : { "en", "ar" }) {
        language_ = language;
        const QString suffix = QString::fromLatin1(language);

        // The panel as the dashboards show it in preview, on a card.
        colleagues();
        auto *board = new QWidget;
        auto *column = new QVBoxLayout(board);
        // The last panel argument is true for the preview, which is pictured on a card of fixed
        // size in the middle of the board.
        auto *card
            = new ReferenceCard(new OfficeIntercomPanel(context(), language_ == std::string("ar"), true),
                false, true, {}, QMargins(20, 16, 20, 16));
        card->setFixedSize(460, 190);
        column->addWidget(card, 0, Qt::AlignCenter);
        save(host(board), u"intercom-panel-preview-"_qs + suffix);
        closePage();

        colleagues();
        OfficeIntercomHost &live = host(new OfficeIntercomPage(context()));
        save(live, u"intercom-page-live-"_qs + suffix);
        closePage();

        // An incoming call over another page.
        colleagues(Json::array({ callRecord(firstCallId, "ringing", true, "Salim Al-Harthy") }));
        auto *other = new QLabel(language_ == std::string("ar") ? u"صفحة القضايا"_qs : u"The cases page"_qs);
        other->setAlignment(Qt::AlignCenter);
        save(host(other), u"intercom-incoming-card-"_qs + suffix);
        closePage();

        for (const bool microphone : { true, false }) {
            // A clean log for each round, set before the host opens, because the microphone choice
            // is read when the call is answered.
            log_ = FakeMediaLog();
            log_.microphoneAllowed = microphone;
            colleagues(Json::array({ callRecord(firstCallId, "ringing", true, "Salim Al-Harthy") }));
            OfficeIntercomHost &call = host(new OfficeIntercomPage(context()));
            call.controller()->accept();
            // Answering has to finish first: the media hands over its event callbacks during
            // set-up, and the connected event is fired through them.
            settleWidgets();
            log_.fireState(QStringLiteral("connected"));
            settleWidgets();
            save(call, (microphone ? u"intercom-connected-"_qs : u"intercom-listen-only-"_qs) + suffix);
            closePage();
        }
    }
}

} // namespace
} // namespace rarade::test
