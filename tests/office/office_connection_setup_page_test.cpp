// The network setup assistant against the fake server and an in-memory office LAN.
#include "app/office/office_connection_setup_page.h"

#include "app/office/office_connection_setup_controller.h"
#include "tests/office/office_lan_page_test.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <vector>

namespace rarade {
namespace {

using test::ipv4;
using test::processUntil;

// Drives the network setup page as a user would, by typing and clicking on widgets found by object
// name, and compares what it shows with the requests that reached the fake server. The LAN facts,
// the discovery result, the language and the stopwatch step are set before openSetup, because
// opening the page already starts a scan and a discovery. openSetup stores the page in page_,
// which the other helpers read, so it has to come first. Checks, scans and uploads end later, so
// the tests wait with processUntil on the controller's state before they read a label.
class OfficeConnectionSetup : public test::OfficeLanPageTest {
protected:
    // May be called again within a test, as the tests with rows do; the helpers then look at the
    // page opened last.
    OfficeConnectionSetupPage &openSetup(const QString &host, bool owner)
    {
        page_ = &open<OfficeConnectionSetupPage>(host, owner);
        return *page_;
    }
    // Gives null when the page has no such child, so EXPECT_FALSE(find(...)) says that a widget
    // does not exist, which is stronger than saying that it is hidden.
    template<class T = QWidget> T *find(const char *name) const
    {
        return page_->findChild<T *>(QString::fromLatin1(name));
    }
    // The label has to exist, but it may be hidden: its text is returned all the same.
    QString text(const char *name) const { return find<QLabel>(name)->text(); }
    // Asks whether the widget would be visible if the page were, so the result does not depend on
    // the window being on screen. A missing widget counts as not shown.
    bool shown(const char *name) const
    {
        QWidget *widget = find(name);
        return widget && widget->isVisibleTo(page_);
    }
    void click(const char *name) { QTest::mouseClick(find<QPushButton>(name), Qt::LeftButton); }
    // Clears the field first, since it may hold the host the page was opened with or the one typed
    // before. The keys go through the field's own input handling, unlike a call of setText.
    void checkHost(const QString &host)
    {
        QLineEdit *field = find<QLineEdit>("officeHost");
        field->clear();
        QTest::keyClicks(field, host);
        click("checkOfficeHost");
    }
    // Also true before a first check has begun, so the tests join it with a line that the check
    // must show.
    bool checked() const { return !page_->controller().checking(); }
    QString serverAddress() const { return QString::fromLatin1(server_->baseUrl()); }
    void serveHealth(const char *service)
    {
        server_->route(
            "GET", "/health/live", test::jsonReply(Json { { "status", "alive" }, { "service", service } }));
    }

    OfficeConnectionSetupPage *page_ = nullptr;
};

TEST_F(OfficeConnectionSetup, ABlankOrPlainHttpAddressSendsNothing)
{
    openSetup(QString(), false);
    EXPECT_EQ(page_->windowTitle(), u"Office network setup"_qs);
    // Spaces alone count as no address: no check starts and no error is shown.
    checkHost(u"   "_qs);
    EXPECT_FALSE(page_->controller().checking());
    EXPECT_FALSE(shown("setupMessage"));

    checkHost(u"http://example.com"_qs);
    ASSERT_TRUE(processUntil([&] { return checked() && shown("setupMessage"); }));
    EXPECT_EQ(text("setupMessage"), u"Use the approved HTTPS office host, not a Wi-Fi password."_qs);
    EXPECT_EQ(
        find<QLabel>("setupMessage")->palette().color(QPalette::WindowText), Theme::of(page_).scheme.error);
    EXPECT_FALSE(shown("checkResult"));
    // The plain HTTP address is refused before a request is made, not after a failed one.
    EXPECT_TRUE(requestsTo("/health/live").empty());
}

TEST_F(OfficeConnectionSetup, OnlyTheOfficeServiceAnswersAsReachable)
{
    struct Row {
        const char *service;
        QString line;
        bool green;
    };
    // Both rows answer with the same status text and differ only in the service name, so it is the
    // name that decides whether the host counts as reachable.
    const std::vector<Row> rows = {
        { "ZIRORE VAVOZ", u"Host responds; office identity and device pairing still require approval."_qs,
            true },
        { "ANOTHER SERVICE", u"Cannot reach host. Check its URL and local network."_qs, false },
    };
    openSetup(QString(), false);
    const Theme &theme = Theme::of(page_);
    for (const Row &row : rows) {
        SCOPED_TRACE(row.service);
        serveHealth(row.service);
        // The spaces around the address have to be trimmed for the request to reach the server.
        checkHost(u"  "_qs + serverAddress() + u"  "_qs);
        ASSERT_TRUE(processUntil([&] { return checked() && shown("checkResult"); }));
        EXPECT_EQ(text("checkResult"), row.line);
        EXPECT_EQ(find<QLabel>("checkResult")->palette().color(QPalette::WindowText),
            row.green ? theme.scheme.secondary : theme.actions.ignored);
        // Only a user coming from sign-in is told how pairing goes on.
        EXPECT_EQ(shown("pairingHint"), row.green);
        EXPECT_FALSE(shown("setupMessage"));
    }
    // The last row has hidden the hint, but its label is still there and keeps its text.
    EXPECT_EQ(text("pairingHint"),
        u"Complete pairing using the office owner’s invitation. Never enter your password based on discovery alone."_qs);
    // One GET for each of the two rows: a check is not repeated when the service is the wrong one.
    EXPECT_EQ(requestsTo("/health/live", "GET").size(), 2u);
}

TEST_F(OfficeConnectionSetup, WithoutTheOwnerFlagThereIsNoUploadCard)
{
    openSetup(serverAddress(), false);
    // The card is not created at all here, so find is used and not shown.
    EXPECT_FALSE(find("uploadCard"));
    EXPECT_FALSE(find("measureUpload"));
    EXPECT_EQ(find<QLineEdit>("officeHost")->text(), serverAddress());
}

TEST_F(OfficeConnectionSetup, TappingACandidateFillsTheFieldAndChecksIt)
{
    serveHealth("ZIRORE VAVOZ");
    // Discovery starts when the page opens, so it must be held before that; otherwise it could end
    // before the lines for a running discovery are read.
    holdDiscovery();
    openSetup(u"https://typed.example"_qs, true);
    EXPECT_EQ(discoveryModes_, QStringList { u"auto"_qs });
    EXPECT_TRUE(shown("discovering"));
    EXPECT_FALSE(shown("noCandidate")) << "not while discovering";
    EXPECT_FALSE(find<QPushButton>("findOfficeHost")->isEnabled());

    releaseDiscovery({ serverAddress() });
    ASSERT_TRUE(processUntil([&] { return shown("candidate-0"); }));
    EXPECT_FALSE(shown("discovering"));
    EXPECT_FALSE(shown("noCandidate"));
    EXPECT_EQ(find<QLabel>("candidateUnverified")->text(), u"Unverified candidate"_qs);
    // A single click has to replace the typed address and start the check; the check button is not
    // pressed in this test.
    QTest::mouseClick(find("candidate-0"), Qt::LeftButton);
    EXPECT_EQ(find<QLineEdit>("officeHost")->text(), serverAddress());
    ASSERT_TRUE(processUntil([&] { return checked() && shown("checkResult"); }));
    EXPECT_EQ(requestsTo("/health/live").size(), 1u);
    // The owner is not sent to an invitation.
    EXPECT_FALSE(shown("pairingHint"));
}

TEST_F(OfficeConnectionSetup, NoCandidateAfterDiscoveryPointsToTheInvitation)
{
    openSetup(QString(), false);
    // The hint depends on discovery having ended, since an empty list means nothing while the
    // search still runs.
    ASSERT_TRUE(processUntil([&] { return !page_->controller().discovering(); }));
    EXPECT_TRUE(shown("noCandidate"));
    EXPECT_EQ(text("noCandidate"), u"If nothing appears, use the owner invitation or approved address."_qs);
    EXPECT_FALSE(find("candidate-0"));
}

TEST_F(OfficeConnectionSetup, TheDeviceNetworkLinesFollowTheFacts)
{
    struct Row {
        const char *name;
        QList<native::ListedInterface> interfaces;
        QString line, kind;
        bool connected;
    };
    // A single kind leaves the connection type uncertain, two kinds are joined in one line, and
    // without an interface only the uncertainty remains.
    const std::vector<Row> rows = {
        { "wired only", { { u"enp3s0"_qs, true } }, u"Network interface detected"_qs,
            u"Ethernet possible · Connection type uncertain"_qs, true },
        { "wired and wireless", { { u"eth0"_qs, true }, { u"wlp2s0"_qs, true } },
            u"Network interface detected"_qs, u"Ethernet possible · Wi-Fi possible"_qs, true },
        { "nothing", {}, u"No confirmed network interface"_qs, u"Connection type uncertain"_qs, false },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        lan_->listed = row.interfaces;
        openSetup(QString(), false);
        ASSERT_TRUE(processUntil([&] { return !page_->controller().scanning(); }));
        EXPECT_EQ(text("networkLine"), row.line);
        EXPECT_EQ(text("networkKind"), row.kind);
        EXPECT_EQ(shown("networkIcon"), row.connected);
        EXPECT_EQ(shown("noNetworkIcon"), !row.connected);
        EXPECT_TRUE(find<QPushButton>("refreshNetwork")->isEnabled());
    }
}

TEST_F(OfficeConnectionSetup, TheLansDevicesShowUnderTheDeviceNetwork)
{
    lan_->listed = { { u"eth0"_qs, true } };
    lan_->adapterList = { { u"eth0"_qs, ipv4("192.168.1.2"), 30, {} } };
    lan_->answering = { ipv4("192.168.1.1") };
    openSetup(QString(), false);
    ASSERT_TRUE(processUntil([&] { return shown("network-peer-192.168.1.1"); }));
    // Refreshing replaces the list with the new inventory.
    lan_->adapterList.clear();
    click("refreshNetwork");
    ASSERT_TRUE(processUntil([&] { return !page_->controller().scanning() && shown("noDevices"); }));
    EXPECT_FALSE(find("network-peer-192.168.1.1"));
}

TEST_F(OfficeConnectionSetup, TheUploadIsMeasuredOnlyWithConsent)
{
    struct Row {
        const char *name;
        std::chrono::microseconds step;
        int status;
        QString median, advice;
        bool slow;
    };
    // The steps are chosen around the limit of 8 Mbps. At 8.0 Mbps, 262,144 microseconds carry
    // 2,097,152 bits, which is 262,144 bytes; the same amount in 265,463 microseconds gives about
    // 7.9 Mbps and counts as slow.
    const std::vector<Row> rows = {
        { "exactly 8.0 is acceptable", std::chrono::microseconds(262144), 200, u"8.0 Mbps"_qs,
            u"Initial result is acceptable, but this small sample does not guarantee full archive speed."_qs,
            false },
        { "7.9 is slow", std::chrono::microseconds(265463), 200, u"7.9 Mbps"_qs,
            u"Large transfers may be slow. Prefer Ethernet or closer Wi-Fi and staged uploads."_qs, true },
        { "a refused upload", std::chrono::microseconds(262144), 403, QString(), QString(), false },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        stopwatchStep_ = row.step;
        server_->route("POST", "/api/v1/diagnostics/upload",
            test::jsonReply(
                row.status == 200 ? Json::object() : Json { { "detail", "forbidden" } }, row.status));
        openSetup(serverAddress(), true);
        auto *measure = find<QPushButton>("measureUpload");
        // Each row opens a new page, so consent given in the row before does not carry over and
        // the button is disabled again.
        EXPECT_FALSE(measure->isEnabled());
        find<QCheckBox>("uploadConsent")->click();
        ASSERT_TRUE(measure->isEnabled());
        QTest::mouseClick(measure, Qt::LeftButton);
        ASSERT_TRUE(processUntil([&] { return !page_->controller().measuring(); }));
        // An empty median marks the row whose upload is refused: it must end with a message and
        // without a figure.
        if (row.median.isEmpty()) {
            EXPECT_EQ(
                text("setupMessage"), u"Upload probe failed. Check the office host and permissions."_qs);
            EXPECT_FALSE(shown("uploadMedian"));
            continue;
        }
        // U+2066 and U+2069 are invisible marks that keep the figure left to right inside other
        // text. They are removed so that the visible characters can be compared.
        EXPECT_EQ(text("uploadMedian").remove(QChar(0x2066)).remove(QChar(0x2069)), row.median);
        EXPECT_EQ(text("uploadAdvice"), row.advice);
        // Compares the colour test with the flag, so the acceptable advice must also not have the
        // warning colour.
        EXPECT_EQ(find<QLabel>("uploadAdvice")->palette().color(QPalette::WindowText)
                == Theme::of(page_).actions.ignored,
            row.slow);
        EXPECT_FALSE(shown("setupMessage"));
        // Uploads come in threes, and the server keeps those of earlier rows, so the total is
        // checked as a multiple of three: 3 after the first row, 6 after the second.
        EXPECT_EQ(requestsTo("/api/v1/diagnostics/upload", "POST").size() % 3, 0u);
    }
}

TEST_F(OfficeConnectionSetup, InArabicThePageAndItsDevicesReadRightToLeft)
{
    language_ = "ar";
    lan_->listed = { { u"Wi-Fi"_qs, true } };
    lan_->adapterList = { { u"Wi-Fi"_qs, ipv4("192.168.1.2"), 30, {} } };
    lan_->answering = { ipv4("192.168.1.1") };
    found_ = { u"https://rarade-0123.local:8443"_qs };
    openSetup(u"https://office.example"_qs, true);
    ASSERT_TRUE(processUntil([&] { return shown("network-peer-192.168.1.1") && shown("candidate-0"); }));
    EXPECT_EQ(page_->windowTitle(), QString::fromUtf8("مساعد اتصال المكتب"));
    EXPECT_EQ(text("networkKind"), QString::fromUtf8("Wi-Fi محتمل"));
    EXPECT_TRUE(test::laidOutRightToLeft(page_));
    // An address is written left to right in Arabic too, so this field must not follow the page's
    // direction.
    EXPECT_EQ(find<QLineEdit>("officeHost")->layoutDirection(), Qt::LeftToRight);
    QWidget *intro = find("setupIntro");
    // The right edge of the intro has to lie in the right half of the page, which shows that the
    // text block itself has moved and not only its direction flag.
    EXPECT_GT(intro->mapTo(page_, QPoint(intro->width(), 0)).x(), page_->width() / 2);
}

} // namespace
} // namespace rarade
