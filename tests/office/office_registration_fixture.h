/*
 * Drives the registration page as a user would and records what leaves it. A session over the
 * sign-in offices is built with replacements for discovery, the serial number and the office
 * machine, and these read the fixture's members when they are called, so a test can change most
 * answers while the page is open. The helpers fill the inputs, submit, pass the consent dialog and
 * wait for a status, while the recorded requests, discovery modes and final answer are there to be
 * compared.
 */
#pragma once

// The office registration page's fixture over the sign-in offices: the platform, the office 12345
// and another, all on loopback TLS with signed identities; LAN discovery and the installed office
// machine are the test's own.
#include "app/native/office_device_backend.h"
#include "app/net/api/api_client.h"
#include "app/net/api/api_failure.h"
#include "app/net/session/app_session.h"
#include "app/office/office_registration_page.h"
#include "tests/support/check_box_click.h"
#include "tests/support/page_test.h"
#include "tests/support/sign_in_offices.h"

#include <nlohmann/json.hpp>

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace rarade::test {

inline const QByteArray termsPath = "/api/v1/office-server/terms";
inline const QByteArray officeTermsPath = "/api/v1/registration/terms";
inline const QByteArray requestsPath = "/api/v1/registration/requests";
// 64 characters, the length of a SHA-256 digest in hex. It is not the digest of the texts served
// with it.
inline const std::string digest(64, 'b');

// Without privacy the privacy_text key is left out altogether, not sent empty.
inline Json publishedTerms(bool privacy)
{
    Json terms { { "published", true }, { "text_ar", "نص الاتفاقية" }, { "text_en", "The agreement" },
        { "version", "v7" }, { "sha256", digest } };
    if (privacy) {
        terms["privacy_text"] = "The privacy policy";
    }
    return terms;
}

inline const Json unpublishedButOpen { { "published", false },
    { "registration_available_without_operator_identity", true } };

// Gives the keys in the object's own iteration order, so comparing the result also checks the
// order of the fields.
inline std::vector<std::string> keysOf(const Json &object)
{
    std::vector<std::string> keys;
    for (auto it = object.begin(); it != object.end(); ++it) {
        keys.push_back(it.key());
    }
    return keys;
}

// The base is a template parameter, so its members are reached through this->; without it the
// compiler would not look for them there.
template<class Base> class OfficeRegistrationFixture : public Base {
protected:
    void SetUp() override
    {
        Base::SetUp();
        useSession(true);
    }
    void TearDown() override
    {
        // The page goes before the session it uses, and pending events get 20 ms in between, so
        // that work still under way can end before the session is disposed.
        this->closePage();
        offices_.office.releaseAll();
        processUntil([] { return false; }, std::chrono::milliseconds(20));
        this->session_->dispose();
        Base::TearDown();
    }

    // A session over the sign-in offices, with the scripted office machine when provisioner is set.
    void useSession(bool provisioner)
    {
        // Called again by a test, this first disposes of the session that SetUp made. A page open
        // at that moment would be left with a disposed session, so it belongs before openPage.
        if (this->session_) {
            this->session_->dispose();
        }
        this->session_ = offices_.session(
            offices_.installation(), false, [this, provisioner](AppSession::Options &options) {
                options.signIn.hardwareSerial
                    = []() -> Task<std::optional<QString>> { co_return u"SN-77"_qs; };
                // Copied when the session is built. SetUp has already built one, so a test that
                // sets devices_ has to call useSession again.
                options.officeNetwork.devices = devices_;
                options.officeNetwork.discover = [this](QString mode) -> Task<QStringList> {
                    discoveryModes_ << mode;
                    if (holdDiscovery_) {
                        held_.emplace_back();
                        // The completion is passed by value, because a reference into held_ would
                        // dangle as soon as a later discovery made the vector grow.
                        return heldUntilAnswered(held_.back());
                    }
                    return found(discovered_);
                };
                // Without provisioner the option keeps its default, which stands for a computer
                // without the scripted machine.
                if (provisioner) {
                    options.provisionInstalledOffice = [this](Json request) {
                        provisioned_.push_back(request);
                        return machineAnswer(machine_);
                    };
                }
            });
    }
    static Task<QStringList> found(QStringList servers) { co_return servers; }
    static Task<QStringList> heldUntilAnswered(Completion<QStringList> answer) { co_return co_await answer; }
    // The machine's answer: the made office, or the failure of that code.
    static Task<Json> machineAnswer(std::optional<QString> failure)
    {
        // The throw happens inside the coroutine, so the failure reaches whoever awaits the task.
        if (failure) {
            throw ApiFailure(*failure);
        }
        co_return Json { { "host", json::toStd(SignInOffices::publicHost()) }, { "serial", "12345" },
            { "office_id", json::toStd(SignInOffices::officeId) } };
    }

    // The page opened last, or null once it is closed.
    QWidget *pageWidget() const { return this->openedPage(); }
    OfficeRegistrationPage &openPage(bool allowNewOffice)
    {
        OfficeRegistrationPage &page = this->template open<OfficeRegistrationPage>(allowNewOffice);
        // The page is also the connection's context object, so the connection ends with it and the
        // captured reference is not used afterwards.
        QObject::connect(&page, &OfficeRegistrationPage::completed, &page, [this, &page](const Json &answer) {
            answer_ = answer;
            // Both password fields are read at the moment of completion and joined, so an empty
            // string means that both had been cleared by then.
            passwordsAtTheEnd_ = page.findChild<QLineEdit *>(u"password"_qs)->text()
                + page.findChild<QLineEdit *>(u"confirmPassword"_qs)->text();
        });
        return page;
    }
    QLineEdit *edit(const char *name) const
    {
        return static_cast<QWidget *>(pageWidget())->findChild<QLineEdit *>(QLatin1String(name));
    }
    void type(const char *name, const QString &text) const
    {
        QLineEdit *field = edit(name);
        ASSERT_TRUE(field) << name;
        // setText replaces the whole text and sends textChanged but not textEdited, unlike real
        // typing.
        field->setText(text);
    }
    // Types each input's text, in order.
    void fill(std::initializer_list<std::pair<const char *, QString>> inputs) const
    {
        for (const auto &[name, text] : inputs) {
            type(name, text);
        }
    }
    void fillJoin() const
    {
        fill({ { "officeSerial", u"12345"_qs }, { "recoveryEmail", u"salma@example.om"_qs },
            { "userName", u"salma"_qs }, { "personName", u"سلمى الهنائي"_qs },
            { "password", u"correct horse 12"_qs }, { "confirmPassword", u"correct horse 12"_qs } });
    }
    // The office name and the user name have a blank at each end, so the request shows whether
    // they were trimmed.
    void fillNewOffice() const
    {
        fill({ { "officeName", u" Al Noor Law "_qs }, { "userName", u" owner "_qs },
            { "personName", u"Ahmed"_qs }, { "recoveryEmail", u"owner@example.om"_qs },
            { "password", u"correct horse 12"_qs }, { "confirmPassword", u"correct horse 12"_qs } });
    }
    QPushButton *submitButton() const
    {
        return static_cast<QWidget *>(pageWidget())->findChild<QPushButton *>(u"registrationSubmit"_qs);
    }
    void submit() const { QTest::mouseClick(submitButton(), Qt::LeftButton); }
    // A hidden label reads as empty, so text left over from an earlier status is not taken for a
    // current one.
    QString status() const
    {
        auto *label = static_cast<QWidget *>(pageWidget())->findChild<QLabel *>(u"registrationStatus"_qs);
        return label->isHidden() ? QString() : label->text();
    }
    QString errorOf(const char *name) const
    {
        // The label's name is the input's name with "Error" added: "userName" gives
        // "userNameError".
        auto *label
            = static_cast<QWidget *>(pageWidget())->findChild<QLabel *>(QLatin1String(name) + u"Error"_qs);
        return label->isHidden() ? QString() : label->text();
    }
    bool waitForStatus(const QString &text)
    {
        // The text alone is not enough, since the same status may still be there from the attempt
        // before. The button must also have stopped saying that it is verifying. A closed page
        // makes the wait fail without being touched.
        return processUntil([&] {
            return this->openedPage() && status() == text && submitButton()->text() != u"Verifying…"_qs;
        });
    }
    QDialog *consentDialog() const
    {
        QDialog *dialog = nullptr;
        processUntil([&] {
            // The page is looked up at each try, because it may close while this waits. Then the
            // result is null.
            dialog = this->openedPage()
                ? static_cast<QWidget *>(pageWidget())->findChild<QDialog *>(u"registrationConsentDialog"_qs)
                : nullptr;
            return dialog && dialog->isVisible();
        });
        return dialog;
    }
    void agree(bool tickBoth)
    {
        QDialog *dialog = consentDialog();
        ASSERT_TRUE(dialog);
        // With false the button is pressed with both boxes left as they are, which lets a test see
        // what happens without consent.
        if (tickBoth) {
            test::clickIndicator(dialog->findChild<QCheckBox *>(u"registration-accept-usage"_qs));
            test::clickIndicator(dialog->findChild<QCheckBox *>(u"registration-accept-privacy"_qs));
        }
        QTest::mouseClick(dialog->findChild<QPushButton *>(u"consentAgree"_qs), Qt::LeftButton);
    }
    void serveOfficeTerms()
    {
        offices_.office.route("GET", officeTermsPath, test::jsonReply(publishedTerms(true)));
    }
    int passwordsSeenByOffices() const
    {
        int seen = 0;
        for (const test::FakeOfficeServer *server :
            { &offices_.office, &offices_.other, &offices_.platform }) {
            for (const test::FakeRequest &request : server->requests()) {
                // Adds 1 for each request whose body contains the password, however often it
                // occurs there. The text must match the one used by fillJoin and fillNewOffice, or
                // this would count 0 whatever was sent.
                seen += request.body.contains("correct horse 12");
            }
        }
        return seen;
    }

    SignInOffices offices_;
    QStringList discovered_;
    QStringList discoveryModes_;
    // This computer's network as the inventory sees it; null: the silent one. Set before useSession.
    std::shared_ptr<native::OfficeDeviceBackend> devices_;
    // While set, each discovery waits for the test to answer its completion.
    bool holdDiscovery_ = false;
    // One entry for each held discovery, in the order they were asked for.
    std::vector<Completion<QStringList>> held_;
    std::vector<Json> provisioned_;
    // Empty means that the machine makes the office; a value is the code of the failure it reports
    // instead.
    std::optional<QString> machine_;
    // Stays empty until the page reports completion, which tells an unfinished registration from
    // one with an empty answer.
    std::optional<Json> answer_;
    QString passwordsAtTheEnd_;
};

} // namespace rarade::test
