#pragma once

#include "app/ui/fonts.h"
#include "app/ui/theme.h"

#include <gtest/gtest.h>

// Every kit test runs with the bundled fonts and a fresh application theme.
class KitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(rarade::registerApplicationFonts());
        rarade::Theme::setApplication(
            rarade::withOfficeDepth(rarade::Theme::plain(rarade::DesktopPalette {})));
    }
};
