/*
 * Serves canned answers to the panel's reads and gives tests the means to open the panel, work its
 * controls and count what it does to its surroundings. SetUp installs a default set of answers; a
 * test replaces them through serve() or a single route before calling openPanel(), which reads
 * them in its first load. The panel's callbacks write to counters and lists in the fixture, and
 * tests compare those with the requests the server recorded. Whatever seams() reads, such as
 * query_, has to be set before the panel opens.
 */
#pragma once

// The workflow's tests read and write whole records.
#include <nlohmann/json.hpp>

#include "app/net/session/app_session.h"
#include "app/whatsapp/sending_workflow_panel.h"
#include "tests/support/page_test.h"
#include "tests/support/run_to_end.h"
#include "tests/support/signed_in_session.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

// What the sending workflow's tests share: the four reads served, the panel opened with a recording
// link opener, a scripted password check and a counted host reload, and its controls by key.
namespace rarade::test {

// This must stay above the paths built from it, since these variables are initialised in the order
// of their definition.
inline const QByteArray workflowApi = "/api/v1/channels/whatsapp/assistant/workflow";
inline const QByteArray policyPath = workflowApi + "/policy";
inline const QByteArray libraryPath = workflowApi + "/template-library";
inline const QByteArray connectionPath = "/api/v1/channels/whatsapp/assistant/connection";
inline const QByteArray availabilityPath = "/api/v1/channels/whatsapp/signup/availability";
inline const QByteArray signupPath = "/api/v1/channels/whatsapp/signup/start";

// Builds a draft record as the office's library holds it. A null name leaves display_name out
// altogether, for records without a label.
inline Json officeTemplate(
    const char *key, const char *name, const char *category, const char *language = "ar", int revision = 1)
{
    Json record { { "template_key", key }, { "language", language }, { "category", category },
        { "revision", revision }, { "status", "draft" }, { "body", "نص" } };
    if (name) {
        record["display_name"] = name;
    }
    return record;
}

class WorkflowTest : public PageTest {
protected:
    void SetUp() override
    {
        // The base goes first because serve() needs its server_.
        PageTest::SetUp();
        serve();
    }
    // Replaces all four reads together, so a failing or held GET set earlier is gone afterwards;
    // PUT and POST routes stay. The defaults are an owner's policy, an empty library, a connection
    // that is not ready and an available signup.
    void serve(Json policy = Json { { "version", 3 }, { "can_manage_budget", true } },
        Json library = Json::object(), Json connection = Json { { "ready", false } }, bool available = true)
    {
        server_->route("GET", policyPath, jsonReply(policy));
        server_->route("GET", libraryPath, jsonReply(library));
        server_->route("GET", connectionPath, jsonReply(connection));
        server_->route("GET", availabilityPath, jsonReply(Json { { "available", available } }));
    }
    WhatsAppWorkflowSeams seams()
    {
        WhatsAppWorkflowSeams seams;
        // The answer is read when the question is asked, so a test can change passwordAnswer_
        // after the panel has opened.
        seams.confirmPassword = [this](QWidget *, PageContext) -> Task<bool> {
            ++passwordAsked_;
            co_return passwordAnswer_;
        };
        seams.opener = [this](const QUrl &url) {
            opened_ << url.toString();
            return true;
        };
        // Both ways of opening a link end in opened_, and no real program is started.
        seams.launch.opener = seams.opener;
        seams.launch.xdgMime = query_;
        return seams;
    }
    // Opens the panel and waits for its first load to apply.
    WhatsAppWorkflowPanel &openPanel(bool settle = true)
    {
        auto &panel = open<WhatsAppWorkflowPanel>(
            [this]() -> Task<> {
                ++hostReloads_;
                co_return;
            },
            [this] { ++platformSetups_; }, seams());
        panel.window()->resize(1280, 900);
        if (settle) {
            // EXPECT and not ASSERT, because a fatal assertion can only return from a void
            // function and this one returns the panel.
            EXPECT_TRUE(processUntil([&] { return !panel.controller().loading(); }));
            settleWidgets();
        }
        return panel;
    }
    template<class W = QWidget> static W *find(QWidget &panel, const QString &name)
    {
        return panel.findChild<W *>(name);
    }
    // Taps the chip of this name as a user does.
    static void choose(QWidget &panel, const char *name)
    {
        QWidget *chip = panel.findChild<QWidget *>(QLatin1String(name));
        ASSERT_TRUE(chip) << name;
        QTest::mouseClick(chip, Qt::LeftButton);
        settleWidgets();
    }
    static QPushButton *button(QWidget &panel, const char *name)
    {
        return panel.findChild<QPushButton *>(QLatin1String(name));
    }
    static bool showing(QWidget &panel, const char *name)
    {
        QWidget *widget = panel.findChild<QWidget *>(QLatin1String(name));
        // Visibility is judged relative to the panel, so a hidden parent inside it counts. A
        // missing widget also reads as not showing, so a misspelt name would satisfy an
        // EXPECT_FALSE.
        return widget && widget->isVisibleTo(&panel);
    }
    static QString label(QWidget &panel, const char *name)
    {
        QLabel *found = panel.findChild<QLabel *>(QLatin1String(name));
        return found ? found->text() : QString();
    }
    // The top-level dialog of this name once it shows.
    static QDialog *dialogNamed(const char *name)
    {
        QDialog *found = nullptr;
        // The dialog opens some time after the click and is a window of its own, so the top-level
        // windows are polled. Hidden ones of the same name are passed over, and null comes back if
        // none shows in time.
        processUntil([&] {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                if (widget->objectName() == QLatin1String(name) && widget->isVisible()) {
                    found = qobject_cast<QDialog *>(widget);
                }
            }
            return found != nullptr;
        });
        return found;
    }
    static void press(const char *dialog, const char *name)
    {
        QDialog *asked = dialogNamed(dialog);
        ASSERT_TRUE(asked) << dialog;
        asked->findChild<QPushButton *>(QLatin1String(name))->click();
    }
    // The session restores as user 8, a lawyer.
    void anotherUserSignsIn()
    {
        server_->route("GET", "/api/v1/auth/me", jsonReply(userPrincipal(8, "LAWYER")));
        runToEnd(session_->restore());
        ASSERT_EQ(session_->userId(), u"8"_qs);
    }
    // One load asks for the policy once, so these requests stand for the number of loads.
    size_t loads() const { return requestsTo(policyPath, "GET").size(); }
    // A desktop where a program handles WhatsApp's scheme.
    void handleWhatsAppScheme()
    {
        // Call this before openPanel(), which hands query_ to the panel.
        query_ = dir_.filePath(QStringLiteral("xdg-mime"));
        QFile file(query_);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\necho whatsapp.desktop\n");
        file.close();
        // The panel's lookup runs the script as a program, so it needs the execute permission.
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    QStringList opened_;
    bool passwordAnswer_ = true;
    int passwordAsked_ = 0;
    int hostReloads_ = 0;
    int platformSetups_ = 0;
    QTemporaryDir dir_;
    // The default names a program that should not exist, so no handler is found unless
    // handleWhatsAppScheme() has run.
    QString query_ = QStringLiteral("xdg-mime-missing-for-tests");
};

} // namespace rarade::test
