#pragma once

#include <functional>

class QWidget;

// What the developer workbench is given to make the application it previews: a layer above it (the
// shell's root and main shell) makes it, so the workbench holds only this.
namespace rarade {

class AppSession;
class PageContext;

// Makes the previewed application root for one preview session in Arabic or English. context is
// the workbench's own, for its time and theme; the session outlives what is made.
using PreviewAppMaker
    = std::function<QWidget *(const PageContext &context, AppSession &session, bool arabic, QWidget *parent)>;

} // namespace rarade
