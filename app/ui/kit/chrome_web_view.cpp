#include "app/ui/kit/chrome_web_view.h"

#include "moc_chrome_web_view.cpp"
