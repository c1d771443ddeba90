#pragma once

#include "app/core/clock.h"
#include "app/core/json.h"
#include "app/core/task.h"
#include "app/templates/template_preview_handover_server.h"

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

// The preview of a filled template in a second process of the program. The first process serves
// the record once over loopback and waits for the answer; the second, started with the preview
// switch alone, fetches the record, shows the preview window as its whole interface and posts the
// decision back. The record is the only data that crosses, "approve" or "back" the only answer.
namespace rarade::templates {

inline constexpr char previewSwitch[] = "--template-preview=";
// The largest record the preview process reads.
inline constexpr qint64 previewSizeLimit = 1'048'576;
// How long the first process waits for a decision.
inline constexpr Milliseconds previewWaitLimit { 1'200'000 };
// Each network step of the preview process.
inline constexpr Milliseconds previewStepLimit { 10'000 };

struct IndependentPreviewOptions {
    // The program to start; empty: this program's own executable.
    QString executable;
    // Null: the system's.
    TimerSource *timers = nullptr;
    // Null: the kernel's table.
    TemplatePreviewServer::PeerOwner peerOwner;
};

// Serves record and starts the preview process; true only when the user approved there. Back, the
// end of the process and 1,200 s of silence give false; the server is closed and the process
// killed after the first of them. A server that cannot listen or a process that cannot start fails
// the call, with the server closed.
Task<bool> openIndependentTemplatePreview(Json record, IndependentPreviewOptions options = {});

struct TemplatePreviewLaunchOptions {
    // Places the window as the process's only page; empty: the window shown on its own.
    std::function<void(QWidget *window)> show;
    // Ends the process's event loop with the code; empty: QCoreApplication::exit.
    std::function<void(int code)> exit;
    // Null: the system's.
    TimerSource *timers = nullptr;
};

// The preview process's start: false without the preview switch; true once the window is shown.
// Fails with FormatError "Invalid preview" (more than one switch), "Invalid local preview" (an
// address that is not http://127.0.0.1[:port]/<64 lower-case hex>), the URL parser's own text,
// "Preview expired" (not 200), "Preview too large"; and with a time-out, a refused connection or
// an answer that is not a UTF-8 JSON object.
Task<bool> launchTemplatePreview(QStringList arguments, TemplatePreviewLaunchOptions options = {});

// Posts the decision to address and then ends the event loop with 0, whatever the answer or the
// failure.
Task<> postTemplatePreviewDecision(QByteArray address, bool approve, TemplatePreviewLaunchOptions options);

// The theme of the preview process: the application's own in Noto Sans Arabic.
void installTemplatePreviewTheme();

} // namespace rarade::templates
